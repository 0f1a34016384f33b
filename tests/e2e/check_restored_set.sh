#!/usr/bin/env bash
# A restored clock set: the clocks at their stored places, out of the taskbar and the pager and on
# every workspace, also after a hide and show from the tray; they tick; SIGTERM ends the program at
# once with the set saved.
source "$(dirname "$0")/lib.sh"

fresh_config restore "$DATA/two_clocks.reg"
start_app
positions=""
read_positions() {
    positions=$(for id in $(clock_ids); do geometry_of "$id" | awk '{print $1","$2}'; done | sort | tr '\n' ' ')
    [ "$positions" = "100,80 400,300 " ]
}
wait_for 100 read_positions || fail "clock windows at '$positions', expected '100,80 400,300 '"
echo "$CHECK: clocks restored at $positions"
screenshot restored

# The window manager may not know _NET_WM_STATE_STICKY (openbox does not); it then keeps a
# window on every workspace through _NET_WM_DESKTOP 0xFFFFFFFF alone and drops the state.
wm_knows_sticky() { xprop -root _NET_SUPPORTED | grep -q '_NET_WM_STATE_STICKY'; }
check_desktop_hints() {
    local id state desktop want
    for id in $(clock_ids); do
        state=$(xprop -id "$id" _NET_WM_STATE)
        desktop=$(xprop -id "$id" _NET_WM_DESKTOP)
        for want in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
            grep -q "$want" <<<"$state" || fail "$1: clock window $id lacks $want ($state)"
        done
        if wm_knows_sticky; then
            grep -q _NET_WM_STATE_STICKY <<<"$state" || fail "$1: clock window $id is not sticky ($state)"
        fi
        grep -q '= 4294967295$' <<<"$desktop" || fail "$1: clock window $id is not on every workspace ($desktop)"
    done
}
check_desktop_hints "after start"
echo "$CHECK: every clock window skips the taskbar and the pager and is on every workspace"

# A later tick: the London clock shows seconds; its time strip changes between two reads.
strip() { import -window root -crop 100x20+110+82 "$E2E_TMP/strip$1.png" 2>/dev/null; }
strip 1 || fail "could not read the screen"
changed() { strip 2 && ! cmp -s "$E2E_TMP/strip1.png" "$E2E_TMP/strip2.png"; }
wait_for 30 changed || fail "the seconds shown did not change within 3 s"
echo "$CHECK: the clocks keep ticking (the seconds changed between two reads)"

# On another workspace the clocks are still there, and Show does not switch workspaces.
workspaces=$(xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{print $NF}')
if [ "$workspaces" -gt 1 ]; then
    xdotool set_desktop 1
    wait_for 30 sh -c '[ "$(xdotool get_desktop)" = 1 ]' || fail "could not switch to the second workspace"
    wait_for 30 clock_count_is 2 || fail "the clocks are not shown on the second workspace"
    screenshot second-workspace
fi

icon=""
find_icon() { icon=$(tray_icon); }
wait_for 50 find_icon || fail "no tray icon in trayer"
click_icon() { xdotool mousemove --window "$icon" 8 8 click "$1"; }
click_icon 1
wait_for 50 clock_count_is 0 || fail "a click on the tray icon did not hide the clocks"
click_icon 1
wait_for 50 clock_count_is 2 || fail "a second click on the tray icon did not show the clocks"
if [ "$workspaces" -gt 1 ]; then
    [ "$(xdotool get_desktop)" = 1 ] || fail "Show switched the workspace to $(xdotool get_desktop)"
    xdotool set_desktop 0
fi
check_desktop_hints "after hide and show"
echo "$CHECK: hide and show from the tray keep the clocks out of the taskbar and the pager"

kill -TERM "$app"
ends_within 3000 || fail "the program did not end within 3 s of SIGTERM"
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"
echo "$CHECK: SIGTERM ended the program in $took ms"
saved=$(settings_file)
grep -q '"Number of Clocks"=dword:00000002' "$saved" || fail "saved file lacks the two clocks"
grep -q '"Clock.Left"=dword:00000064' "$saved" || fail "first clock's position not saved"
grep -q '"Clock.Left"=dword:00000190' "$saved" || fail "second clock's position not saved"
grep -q '"CityString"="New York"' "$saved" || fail "second clock's settings not saved"
echo "$CHECK: the clock set was saved on SIGTERM"
