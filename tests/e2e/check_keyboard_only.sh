#!/usr/bin/env bash
# The whole path with the keyboard alone (xdotool key, no pointer): on the active clock,
# Shift+F10 opens its menu and C its Configure dialog; Alt+F goes to Find, a place typed there is
# chosen with Down and Enter, Enter presses OK. The clock then shows the place and is the active
# window again, so that Ctrl+N makes a copy, Ctrl+F4 closes that copy, and the menu's E&xit ends
# the program, which saves the two clocks with the new zone.
source "$(dirname "$0")/lib.sh"

fresh_config keyboard "$DATA/two_clocks.reg"
start_app
wait_for 200 clock_count_is 2 || fail "the two clocks did not show"
# A start leaves the last clock it showed active.
clock=""
active_clock() { clock=$(clock_ids | while read -r id; do active_window_is "$id" && echo "$id"; done); [ -n "$clock" ]; }
wait_for 100 active_clock || fail "no clock is active after the start (active: $(xdotool getactivewindow 2>&1))"

# menu_then KEY: Shift+F10 opens the clock's menu, KEY runs one of its items.
menu_then() {
    local before menu
    before=$(program_windows)
    xdotool key --clearmodifiers shift+F10
    menu_up() { menu=$(new_window "$before"); }
    wait_for 100 menu_up || fail "Shift+F10 opened no menu on the clock"
    xdotool key --clearmodifiers "$1"
    wait_for 100 window_gone "$menu" || fail "'$1' left the clock's menu open"
}

menu_then c
dialog=""
dialog_up() { dialog=$(visible_window '^Configure Clock$'); }
wait_for 100 dialog_up || fail "C in the clock's menu did not open the Configure dialog"
# Whichever page the dialog shows, Alt+F goes to Find.
xdotool key --clearmodifiers ctrl+Next
xdotool key --clearmodifiers alt+f
xdotool key --clearmodifiers shift+t o k y o
list=""
list_up() { list=$(place_list "$dialog"); }
wait_for 300 list_up || fail "typing after Alt+F listed no places under Find"
xdotool key --clearmodifiers Down Return
wait_for 100 window_gone "$list" || fail "Enter on the first place left the list open"
xdotool key --clearmodifiers Return
wait_for 100 window_gone "$dialog" || fail "Enter did not press OK"
wait_for 50 active_window_is "$clock" || fail "after OK the clock is not the active window"
shows_tokyo() { env -u DISPLAY timeout 20 "$VELMORA" --print | grep -q 'Tokyo'; }
wait_for 50 shows_tokyo || fail "the clock does not show Tokyo: $(env -u DISPLAY "$VELMORA" --print 2>&1)"
echo "$CHECK: Shift+F10, C, Alt+F, Tokyo, Down, Enter, Enter: the clock shows Tokyo and is active again"

xdotool key --clearmodifiers ctrl+n
wait_for 100 clock_count_is 3 || fail "Ctrl+N made no third clock"
copy=""
copy_active() { copy=$(clock_ids | while read -r id; do active_window_is "$id" && echo "$id"; done); [ -n "$copy" ] && [ "$copy" != "$clock" ]; }
wait_for 100 copy_active || fail "the new clock is not the active window"
xdotool key --clearmodifiers ctrl+F4
wait_for 100 clock_count_is 2 || fail "Ctrl+F4 did not close the new clock"
[ "$(env -u DISPLAY timeout 20 "$VELMORA" --print | grep -c Tokyo)" -eq 1 ] ||
    fail "after New and Close the clocks show: $(env -u DISPLAY "$VELMORA" --print 2>&1)"
echo "$CHECK: Ctrl+N made a copy, Ctrl+F4 closed it"

# The window manager hands the focus back to a clock: X, the Exit item's access key, ends it all.
wait_for 100 active_clock || fail "no clock is active after the copy closed"
menu_then x
ends_within 10000 || fail "Exit from the menu did not end the program"
[ "$status" -eq 0 ] || fail "Exit ended the program with status $status"
settings=$(settings_file)
grep -q '^"Number of Clocks"=dword:00000002$' "$settings" || fail "the saved set is not two clocks: $(grep Number "$settings")"
grep -q '^"TimeZoneName"="Asia/Tokyo"$' "$settings" || fail "the saved clock does not follow Asia/Tokyo: $(grep TimeZone "$settings")"
grep -q '^"CityString"="Tokyo"$' "$settings" || fail "the saved city is not Tokyo: $(grep CityString "$settings")"
echo "$CHECK: Shift+F10, X saved the two clocks, one of them in Tokyo, and ended the program"
exit 0
