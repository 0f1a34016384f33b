#!/usr/bin/env bash
# One copy per settings file whatever runtime folder each start has: a second start with another
# XDG_RUNTIME_DIR, and one with none at all, find the first copy, make it show its clocks and end
# with "Velmora is already running."; no second copy runs on the file. Without XDG_RUNTIME_DIR the
# socket lives in a private folder of the temporary one (mode 0700, the user's own).
# Environment: VELMORA, DISPLAY (an X server with a window manager and a tray), E2E_TMP, E2E_ROOT.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The clock windows publish what they show in their icon names, which this check reads.
export VELMORA_PUBLISH_TEXTS=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_runtime_folders: FAILED: $*" >&2
    for log in "$E2E_TMP"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
    exit 1
}
wait_for() {
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
visible_clocks() {
    for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
        xprop -id "$id" -notype _NET_WM_ICON_NAME 2>/dev/null | grep -F '\t'
    done | wc -l
}
wait_visible() {
    for _ in $(seq 100); do
        [ "$(visible_clocks)" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

export XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$XDG_CONFIG_HOME/velmora"
sed 's/"Hiden"=dword:00000000/"Hiden"=dword:00000001/' "$E2E_ROOT/tests/data/two_clocks.reg" \
    >"$XDG_CONFIG_HOME/velmora/registry.reg"
mkdir -p -m 700 "$E2E_TMP/run1" "$E2E_TMP/run2" "$E2E_TMP/tmp"

XDG_RUNTIME_DIR="$E2E_TMP/run1" "$VELMORA" >"$E2E_TMP/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for 100 sh -c "ls '$E2E_TMP'/run1/velmora-*.socket" || fail "the first copy does not listen in its runtime folder"

# Another runtime folder.
XDG_RUNTIME_DIR="$E2E_TMP/run2" timeout 30 "$VELMORA" >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.log"
status=$?
[ "$status" -eq 0 ] && [ "$(cat "$E2E_TMP/second.out")" = "Velmora is already running." ] ||
    fail "a start with another XDG_RUNTIME_DIR ran beside the first (status $status, '$(cat "$E2E_TMP/second.out")')"
wait_visible 2 || fail "the start with another XDG_RUNTIME_DIR did not show the first copy's clocks"
echo "check_runtime_folders: a start with another XDG_RUNTIME_DIR shows the first copy's clocks and ends"

# No runtime folder at all: the temporary folder's private one.
(unset XDG_RUNTIME_DIR && TMPDIR="$E2E_TMP/tmp" timeout 30 "$VELMORA" >"$E2E_TMP/third.out" 2>"$E2E_TMP/third.log")
status=$?
[ "$status" -eq 0 ] && [ "$(cat "$E2E_TMP/third.out")" = "Velmora is already running." ] ||
    fail "a start without XDG_RUNTIME_DIR ran beside the first (status $status, '$(cat "$E2E_TMP/third.out")')"
echo "check_runtime_folders: a start without XDG_RUNTIME_DIR finds the first copy too"

kill -TERM "$first"
wait_for 50 sh -c "! kill -0 $first" || fail "the first copy did not end on SIGTERM"
wait "$first"

# Now the start without a runtime folder is the first copy; it listens in a private folder.
(unset XDG_RUNTIME_DIR && TMPDIR="$E2E_TMP/tmp" exec "$VELMORA" >"$E2E_TMP/fourth.log" 2>&1) &
fourth=$!
pids+=("$fourth")
private="$E2E_TMP/tmp/velmora-$(id -u)"
wait_for 100 sh -c "ls '$private'/velmora-*.socket" || fail "a copy without XDG_RUNTIME_DIR does not listen in $private"
[ "$(stat -c '%a %u' "$private")" = "700 $(id -u)" ] || fail "$private is $(stat -c '%a %u' "$private"), not 700 and ours"
XDG_RUNTIME_DIR="$E2E_TMP/run1" timeout 30 "$VELMORA" >"$E2E_TMP/fifth.out" 2>"$E2E_TMP/fifth.log"
[ "$(cat "$E2E_TMP/fifth.out")" = "Velmora is already running." ] ||
    fail "a start with XDG_RUNTIME_DIR did not find the copy without one ('$(cat "$E2E_TMP/fifth.out")')"
kill -TERM "$fourth"
wait_for 50 sh -c "! kill -0 $fourth" || fail "the copy without XDG_RUNTIME_DIR did not end on SIGTERM"
echo "check_runtime_folders: the copy without XDG_RUNTIME_DIR listens in its private folder ($private, 0700)"
exit 0
