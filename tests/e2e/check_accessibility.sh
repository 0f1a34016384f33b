#!/usr/bin/env bash
# What a screen reader finds, over the real AT-SPI bus: each clock window is named by its city and
# time and described by its information line, as the running copy publishes them (`velmora
# --print`), and its two labels read the same texts. Every control of the Configure dialog, on
# every page, has a name. However the Configure dialog or the About box closes (OK, Esc, the
# window manager's close), the clock it was opened from is the active window again.
source "$(dirname "$0")/lib.sh"
# Screen readers read the clocks as every user runs them, without the published texts of the other checks.
unset VELMORA_PUBLISH_TEXTS

fresh_config accessibility "$DATA/two_clocks.reg"
start_accessibility_bus
start_app
wait_for 200 clock_count_is 2 || fail "the two clocks did not show"
on_bus() { [ "$(at_spi clocks | wc -l)" -eq 2 ]; }
wait_for 100 on_bus || fail "the two clocks are not on the AT-SPI bus: $(at_spi dump 2>&1)"

# The tree read as the printed lines: the time (the name less its city), a tab, the information
# line; checked against the window's two labels. Retried while a second turns between the readings.
city_of() { sed -n "/^\[.*Clocks\\\\$1\]/,/^\[/s/^\"CityString\"=\"\(.*\)\"$/\1/p" "$(settings_file)"; }
cities="$(city_of 0)|$(city_of 1)"
tree_as_print() {
    at_spi clocks | while IFS=$'\t' read -r name description time info; do
        [ "$name" = "$(echo "$name" | sed -E "s/^($cities), //")" ] && { echo "name without city: $name"; continue; }
        [ "${name#*, }" = "$time" ] || echo "name '$name' but time label '$time'"
        [ "$description" = "$info" ] || echo "description '$description' but information label '$info'"
        printf '%s\t%s\n' "$time" "$description"
    done | sort
}
matched=""
for _ in $(seq 40); do
    before=$(tree_as_print)
    printed=$(env -u DISPLAY timeout 20 "$VELMORA" --print 2>"$E2E_TMP/print.err" | sort) ||
        fail "--print failed: $(cat "$E2E_TMP/print.err")"
    after=$(tree_as_print)
    if [ "$before" = "$after" ] && [ "$before" = "$printed" ]; then
        matched=yes
        break
    fi
done
[ -n "$matched" ] || fail "the accessibility tree does not read what --print prints:
tree:
$before
printed:
$printed"
echo "$CHECK: both clocks read over AT-SPI as --print prints them: $(echo "$before" | tr '\t\n' '|;')"

# open_from CLOCK KEYS TITLE: activates the clock, types the keys and waits for the window TITLE.
opened=""
open_from() {
    local clock=$1 keys=$2 title=$3
    xdotool windowactivate --sync "$clock" >/dev/null 2>&1 || fail "could not activate clock $clock"
    xdotool key --clearmodifiers $keys
    shown() { opened=$(visible_window "^$title\$"); }
    wait_for 100 shown || fail "'$keys' on a clock did not open '$title'"
}
# close_and_expect_clock WINDOW KEYS CLOCK HOW: closes the window with the keys; the clock is then
# the active window.
close_and_expect_clock() {
    local window=$1 keys=$2 clock=$3 how=$4
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key --clearmodifiers $keys
    wait_for 100 window_gone "$window" || fail "$how did not close the window"
    clock_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$((clock))" ]; }
    wait_for 50 clock_active ||
        fail "after $how the active window is $(xdotool getactivewindow 2>&1), not the clock $((clock))"
    echo "$CHECK: after $how the clock it was opened from is active"
}

clocks=($(clock_ids))
screenshot clocks
open_from "${clocks[0]}" ctrl+c "Configure Clock"
screenshot configure
missing=$(at_spi unnamed "Configure Clock" 2>"$E2E_TMP/unnamed.err") || fail "the dialog is not on the AT-SPI bus"
[ -z "$missing" ] || fail "controls of the Configure dialog without a name:
$missing"
echo "$CHECK: every control of the Configure dialog has a name ($(cat "$E2E_TMP/unnamed.err"))"
close_and_expect_clock "$opened" Return "${clocks[0]}" "Configure OK"

open_from "${clocks[1]}" ctrl+c "Configure Clock"
close_and_expect_clock "$opened" Escape "${clocks[1]}" "Configure Esc"
open_from "${clocks[0]}" ctrl+c "Configure Clock"
close_and_expect_clock "$opened" alt+F4 "${clocks[0]}" "closing Configure from the window manager"

# The About box from the clock's menu (Shift+F10, the third item).
open_from "${clocks[1]}" "shift+F10 Down Down Down Return" "About Velmora"
screenshot about
close_and_expect_clock "$opened" Return "${clocks[1]}" "About OK"
open_from "${clocks[0]}" "shift+F10 Down Down Down Return" "About Velmora"
close_and_expect_clock "$opened" Escape "${clocks[0]}" "About Esc"
app_runs || fail "the program ended"
exit 0
