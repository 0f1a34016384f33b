#!/usr/bin/env bash
# One running copy per settings file: a second start shows the hidden clocks of the first and
# exits 0 with "Velmora is already running."; a first copy killed with SIGKILL does not block the
# next start; another XDG_CONFIG_HOME runs side by side.
source "$(dirname "$0")/lib.sh"

# A settings folder with the two prepared clocks, stored hidden.
make_config() {
    mkdir -p "$1/velmora"
    sed 's/"Hiden"=dword:00000000/"Hiden"=dword:00000001/' "$DATA/two_clocks.reg" >"$1/velmora/registry.reg"
}
# Visible clock windows: those that publish their texts (time, tab, information line) in their
# icon name; the tray icon's window has the same title but no such name.
visible_clocks() {
    for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
        xprop -id "$id" -notype _NET_WM_ICON_NAME 2>/dev/null | grep -F '\t'
    done | wc -l
}
# The copy with the given pid has claimed its settings file (its socket is there) and shows its
# tray icon: its start-up is over.
running() { kill -0 "$1" 2>/dev/null && ls "$XDG_RUNTIME_DIR"/velmora-*.socket >/dev/null 2>&1 && tray_icon; }
visible_are() { [ "$(visible_clocks)" -eq "$1" ]; }
tray_icons_are() {
    local panel
    for panel in $(xdotool search --class '^trayer$' 2>/dev/null); do
        xwininfo -tree -id "$panel" | grep -c '("velmora" "Velmora")'
    done | awk -v want="$1" '{n += $1} END {exit n != want}'
}

export XDG_CONFIG_HOME="$E2E_TMP/config"
make_config "$XDG_CONFIG_HOME"

"$VELMORA" >"$E2E_TMP/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for 200 running "$first" || fail "the first copy did not start"
[ "$(visible_clocks)" -eq 0 ] || fail "the hidden clock set is visible before the second start"

timeout 30 "$VELMORA" >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.log"
status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status, expected 0"
[ "$(cat "$E2E_TMP/second.out")" = "Velmora is already running." ] ||
    fail "the second start printed '$(cat "$E2E_TMP/second.out")'"
wait_for 100 visible_are 2 || fail "the second start did not show the first copy's two clocks ($(visible_clocks) visible)"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
echo "check_second_start: a second start shows the hidden clocks and exits 0"

# Another settings folder is another instance: it runs beside the first.
other="$E2E_TMP/other"
make_config "$other"
XDG_CONFIG_HOME="$other" "$VELMORA" >"$E2E_TMP/other.log" 2>&1 &
beside=$!
pids+=("$beside")
# Settled: it ended, took itself for a second start, or shows its tray icon beside the first's.
beside_settled() { ! kill -0 "$beside" 2>/dev/null || grep -q 'already running' "$E2E_TMP/other.log" || tray_icons_are 2; }
wait_for 200 beside_settled
kill -0 "$beside" 2>/dev/null || fail "a copy on another XDG_CONFIG_HOME did not keep running"
grep -q "already running" "$E2E_TMP/other.log" && fail "a copy on another XDG_CONFIG_HOME took itself for a second start"
kill -TERM "$beside"
wait "$beside"
echo "check_second_start: another XDG_CONFIG_HOME runs side by side"

# A first copy that died without cleaning up leaves its lock and socket behind.
kill -9 "$first"
wait "$first" 2>/dev/null
"$VELMORA" >"$E2E_TMP/third.log" 2>&1 &
third=$!
pids+=("$third")
# Settled: it ended, took itself for a second start, or shows its tray icon (the fourth start below
# proves that it is the copy that answers).
third_settled() { ! kill -0 "$third" 2>/dev/null || grep -q 'already running' "$E2E_TMP/third.log" || tray_icon; }
wait_for 200 third_settled
kill -0 "$third" 2>/dev/null || fail "the start after a kill -9 ended: $(cat "$E2E_TMP/third.log")"
grep -q "already running" "$E2E_TMP/third.log" && fail "the start after a kill -9 took itself for a second start"
timeout 30 "$VELMORA" >"$E2E_TMP/fourth.out" 2>>"$E2E_TMP/second.log"
status=$?
[ "$status" -eq 0 ] && [ "$(cat "$E2E_TMP/fourth.out")" = "Velmora is already running." ] ||
    fail "after a kill -9, the new first copy does not answer a second start (status $status)"
echo "check_second_start: a copy killed with SIGKILL does not block the next start"
exit 0
