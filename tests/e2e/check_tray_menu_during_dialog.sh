#!/usr/bin/env bash
# While a Configure dialog runs: the dialog has no taskbar entry and its frame is centred; minimised,
# it comes back when its clock is clicked; the tray menu still opens, and its Exit saves the set and
# ends the program.
source "$(dirname "$0")/lib.sh"

fresh_config dialog "$DATA/two_clocks.reg"
start_app
wait_for 100 clock_count_is 2 || fail "the clocks did not appear"
icon=""
find_icon() { icon=$(tray_icon); }
wait_for 50 find_icon || fail "no tray icon in trayer"
# The clock's menu (right button on its time text), then its Configure... item by its accelerator.
before=$(program_windows)
xdotool mousemove 160 92 click 3
wait_for 50 new_window "$before" || fail "a right click on the clock opened no menu"
xdotool key c
wait_for 100 visible_window '^Configure Clock$' || fail "the Configure dialog did not open"
dialog=$(visible_window '^Configure Clock$')
xprop -id "$dialog" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the Configure dialog has a taskbar entry of its own"
# Its client area is centred under the window manager's frame, as the About box's.
read -r dx dy dw dh < <(geometry_of "$dialog")
frame_extents=$(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r fl fr ft fb <<<"$frame_extents"
centre_x=$((dx - fl + (fl + dw + fr) / 2))
centre_y=$((dy - ft + (ft + dh + fb) / 2))
[ $((centre_x - 640)) -ge -2 ] && [ $((centre_x - 640)) -le 2 ] && [ $((centre_y - 400)) -ge -2 ] &&
    [ $((centre_y - 400)) -le 2 ] || fail "the Configure dialog's frame is centred at $centre_x,$centre_y, not 640,400"
echo "$CHECK: the Configure dialog has no taskbar entry and its frame is centred"
screenshot configure-dialog
# Minimised (it has no taskbar entry to come back from), it comes back when its clock is clicked.
xdotool windowminimize "$dialog"
wait_for 50 window_gone "$dialog" || fail "the Configure dialog could not be minimised"
xdotool mousemove 160 92 click 3
wait_for 50 sh -c "xwininfo -id $dialog | grep -q IsViewable" ||
    fail "a minimised Configure dialog did not come back when its clock was clicked"
echo "$CHECK: a minimised Configure dialog comes back when its clock is clicked"
before=$(program_windows)
xdotool mousemove --window "$icon" 8 8 click 3
menu=""
find_menu() { menu=$(new_window "$before"); }
wait_for 30 find_menu || fail "a right click on the tray icon opened no menu while the Configure dialog runs"
screenshot tray-menu-over-dialog
read -r mx my mw mh < <(geometry_of "$menu")
# Two items, Hide (greyed) above Exit: the lower quarter is Exit.
start_exit=$(now_ms)
xdotool mousemove $((mx + mw / 2)) $((my + mh * 3 / 4)) click 1
ends_within 3000 || fail "Exit from the tray menu did not end the program while the dialog ran"
took=$(($(now_ms) - start_exit))
[ "$status" -eq 0 ] || fail "Exit from the tray menu ended the program with status $status"
grep -Eq '"DateString"="[A-Z][a-z]+day, ' "$(settings_file)" ||
    fail "Exit from the tray menu during the dialog did not save the set"
echo "$CHECK: the tray menu opens while the dialog runs; its Exit saved and ended the program in $took ms"
