#!/usr/bin/env bash
# The status bar snippets of README.md ("Status bars"), taken from the README itself and run:
#  - i3blocks (persist) prints an updated block with the clock's time each second;
#  - the waybar module is valid JSON and its exec gives waybar's JSON lines (waybar itself needs
#    a Wayland compositor);
#  - polybar runs the module's command and shows its bar.
# Environment: VELMORA, DISPLAY (with a window manager), E2E_TMP, E2E_ROOT.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
for tool in i3blocks polybar jq xdotool; do
    command -v "$tool" >/dev/null || { echo "check_status_bars: FAILED: $tool is not installed (scripts/test installs it)" >&2; exit 1; }
done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$XDG_CONFIG_HOME/velmora"
# London (showing seconds) and New York, saved; no copy runs.
cp "$E2E_ROOT/tests/data/two_clocks.reg" "$XDG_CONFIG_HOME/velmora/registry.reg"
# The snippets call `velmora` from the PATH.
mkdir -p "$E2E_TMP/bin"
ln -sf "$VELMORA" "$E2E_TMP/bin/velmora"
export PATH="$E2E_TMP/bin:$PATH"

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_status_bars: FAILED: $*" >&2
    for log in "$E2E_TMP"/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
    done
    exit 1
}
retry() {
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The first fenced block after the README line that starts with "$1 (".
snippet() {
    awk -v bar="$1 (" 'index($0, bar) == 1 { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$E2E_ROOT/README.md"
}

# --- i3blocks ------------------------------------------------------------------------------------
snippet i3blocks >"$E2E_TMP/i3blocks.conf"
grep -q 'interval=persist' "$E2E_TMP/i3blocks.conf" || fail "no i3blocks snippet in the README"
timeout 3.5 i3blocks -c "$E2E_TMP/i3blocks.conf" >"$E2E_TMP/i3blocks.out" 2>"$E2E_TMP/i3blocks.log"
# The i3bar protocol: a header, "[", then one array of blocks per update.
updates=$(grep -c '"full_text":"[0-9][0-9]:[0-9][0-9]:[0-9][0-9]","name":"velmora"' "$E2E_TMP/i3blocks.out")
[ "$updates" -ge 2 ] || fail "i3blocks showed $updates updates of the London clock in 3.5 s: $(head -c 600 "$E2E_TMP/i3blocks.out")"
echo "check_status_bars: i3blocks (persist) showed $updates updates of the clock in 3.5 s"

# --- waybar ----------------------------------------------------------------------------------------
module=$( { echo '{'; snippet waybar; echo '}'; } | jq -c '."custom/velmora"') || fail "the waybar snippet is not JSON"
[ "$(jq -r '."return-type"' <<<"$module")" = json ] || fail "the waybar module does not read JSON: $module"
exec_line=$(jq -r '.exec' <<<"$module")
timeout 2.5 sh -c "$exec_line" >"$E2E_TMP/waybar.out" 2>"$E2E_TMP/waybar.log"
[ "$(wc -l <"$E2E_TMP/waybar.out")" -ge 2 ] || fail "the waybar module's exec gave $(wc -l <"$E2E_TMP/waybar.out") lines in 2.5 s"
jq -e -s 'all(.[]; keys == ["alt", "class", "text", "tooltip"])' "$E2E_TMP/waybar.out" >/dev/null ||
    fail "the waybar module's exec gave lines waybar cannot read: $(head -n 2 "$E2E_TMP/waybar.out")"
echo "check_status_bars: the waybar module's exec gives waybar's JSON: $(head -n 1 "$E2E_TMP/waybar.out")"

# --- polybar ---------------------------------------------------------------------------------------
{
    printf '[bar/e2e]\nwidth = 400\nheight = 24\nbackground = #222222\nforeground = #eeeeee\n'
    printf 'font-0 = DejaVu Sans:size=10\nmodules-left = velmora\n\n'
    snippet polybar
} >"$E2E_TMP/polybar.ini"
grep -q '^\[module/velmora\]' "$E2E_TMP/polybar.ini" || fail "no polybar snippet in the README"
polybar -q -c "$E2E_TMP/polybar.ini" e2e >"$E2E_TMP/polybar.log" 2>&1 &
polybar=$!
pids+=("$polybar")
follower() { pgrep -f "^velmora --follow --clock 1" >/dev/null; }
retry 100 follower || fail "polybar did not start the module's command"
retry 100 xdotool search --class polybar || fail "polybar shows no bar"
sleep 2
kill -0 "$polybar" 2>/dev/null || fail "polybar ended"
command -v import >/dev/null && import -window root -crop 400x24+0+0 "$E2E_TMP/../polybar.png" 2>/dev/null
echo "check_status_bars: polybar runs the module's command and shows its bar"
exit 0
