#!/usr/bin/env bash
# A clock stored off every screen is shown inside the screen, and its off-screen place is not
# saved again.
source "$(dirname "$0")/lib.sh"

fresh_config offscreen
sed -e 's/"Clock.Left"=dword:00000064/"Clock.Left"=dword:00001388/' \
    -e 's/"Clock.Top"=dword:00000050/"Clock.Top"=dword:00001388/' \
    "$DATA/two_clocks.reg" >"$(settings_file)"
start_app
wait_for 100 clock_count_is 2 || fail "the clocks of the off-screen set did not appear"
for id in $(clock_ids); do
    read -r x y w h < <(geometry_of "$id")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 800 ] ||
        fail "a clock stored at (5000, 5000) is shown at $x,$y ${w}x$h, not inside the 1280x800 screen"
done
screenshot brought-back
echo "$CHECK: a clock stored at (5000, 5000) is shown inside the screen"
kill -TERM "$app"
ends_within 3000 || fail "the program did not end on SIGTERM"
grep -q '"Clock.Left"=dword:00001388' "$(settings_file)" && fail "the off-screen place was saved again"
echo "$CHECK: the off-screen place was not saved again"
