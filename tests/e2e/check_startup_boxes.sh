#!/usr/bin/env bash
# SIGTERM while a box of the start-up is on the screen. The report of a time zone that the
# database lacks: the set is loaded by then, so the program saves it and ends with status 0, no
# crash, no wait on its own lock. The "could not start" box (a file without "Hiden", a clock with
# a value of the wrong type): the program ends with status 1 and the file stays byte for byte.
# Environment: VELMORA, DISPLAY (an X server with a window manager and a tray), E2E_TMP, E2E_ROOT.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

app=""
log=""
cleanup() { [ -n "$app" ] && kill -KILL "$app" 2>/dev/null; }
trap cleanup EXIT
fail() {
    echo "check_startup_boxes: FAILED: $*" >&2
    [ -n "$log" ] && [ -f "$log" ] && tail -n 20 "$log" >&2
    exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_for() {
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
# A shown window of the program that the window manager takes for a dialog, titled $1.
box_shown() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && return 0
    done
    return 1
}
# start NAME FILE: the program on a settings folder of its own holding FILE.
start() {
    export XDG_CONFIG_HOME="$E2E_TMP/config-$1"
    mkdir -p "$XDG_CONFIG_HOME/velmora"
    settings="$XDG_CONFIG_HOME/velmora/registry.reg"
    cp "$2" "$settings"
    log="$E2E_TMP/$1.log"
    "$VELMORA" >"$log" 2>&1 &
    app=$!
}
# term_and_wait: SIGTERM, then the program must be gone within 5 s; sets $status and $took.
term_and_wait() {
    local start
    start=$(now_ms)
    kill -TERM "$app"
    wait_for 50 sh -c "! kill -0 $app" || fail "$1: the program did not end within 5 s of SIGTERM"
    took=$(($(now_ms) - start))
    wait "$app"
    status=$?
    app=""
}

two="$E2E_ROOT/tests/data/two_clocks.reg"

# --- The report of an unknown zone ---------------------------------------------------------------
unknown="$E2E_TMP/unknown.reg"
awk '{print} /^"ShowSeconds"/ && !done {print "\"TimeZoneName\"=\"Europe/Atlantis\""; done=1}' "$two" >"$unknown"
for round in 1 2 3; do
    start "unknown-$round" "$unknown"
    wait_for 150 box_shown Velmora || fail "no box about the unknown zone (round $round)"
    grep -q "Europe/Atlantis" "$log" || fail "the report does not name the zone"
    [ "$round" -eq 1 ] && command -v import >/dev/null && import -window root "${E2E_SHOTS:-$E2E_TMP}/unknown-zone-box.png" 2>/dev/null
    term_and_wait "unknown zone"
    [ "$status" -eq 0 ] || fail "SIGTERM at the unknown-zone box ended with status $status (round $round)"
    grep -q "not saved" "$log" && fail "SIGTERM at the unknown-zone box did not save (round $round)"
    grep -q '"Number of Clocks"=dword:00000002' "$settings" || fail "the saved set lost clocks (round $round)"
    grep -q '"TimeZoneName"="Europe/Atlantis"' "$settings" || fail "the unknown zone's name was not kept"
    grep -q '"CityString"="New York"' "$settings" || fail "the second clock was not saved"
done
echo "check_startup_boxes: SIGTERM at the unknown-zone box saves the whole set and ends with 0 in $took ms"

# --- The could-not-start box ---------------------------------------------------------------------
nohidden="$E2E_TMP/nohidden.reg"
grep -v '^"Hiden"' "$two" >"$nohidden"
typeerror="$E2E_TMP/typeerror.reg"
sed 's/"Time.Color"=dword:00800000/"Time.Color"="navy"/' "$two" >"$typeerror"
cmp -s "$typeerror" "$two" && fail "the type error was not made"
for case in nohidden typeerror; do
    file="$E2E_TMP/$case.reg"
    start "$case" "$file"
    wait_for 150 box_shown "Application Error" || fail "$case: no \"Application Error\" box"
    term_and_wait "$case"
    [ "$status" -eq 1 ] || fail "$case: SIGTERM at the could-not-start box ended with status $status, expected 1"
    cmp -s "$settings" "$file" || fail "$case: the settings file was changed: $(diff "$file" "$settings" | head -5)"
    echo "check_startup_boxes: $case: SIGTERM at the could-not-start box ended with 1 in $took ms, file untouched"
done
exit 0
