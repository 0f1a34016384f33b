#!/usr/bin/env bash
# Live clocks for status bars, on the real program:
#  - a first start, its Configure dialog closed with OK: `--print` prints the new clock, asked of
#    the running copy, while no settings file exists yet;
#  - `--follow --format json` on a clock showing seconds (of a copy running on another settings
#    file) gives at least 3 lines in 3.5 s, each a JSON object with text, tooltip, class and alt;
#  - when the reader of its output goes, `--follow` ends with status 0 and says nothing;
#  - the clock window's tool tip over the information line appears (the next change);
#  - `--clock` without a match ends with status 1 naming what was asked for.
# Environment: VELMORA, DISPLAY (with a window manager and a tray), E2E_TMP, E2E_ROOT.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
for tool in xdotool jq; do
    command -v "$tool" >/dev/null || { echo "check_follow: FAILED: $tool is not installed (scripts/test installs it)" >&2; exit 1; }
done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$E2E_TMP/config"
settings="$XDG_CONFIG_HOME/velmora/registry.reg"

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_follow: FAILED: $*" >&2
    for log in "$E2E_TMP"/*.log "$E2E_TMP"/*.err; do
        [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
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
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }

# --- A first start: the running copy answers --print before anything is saved -------------------
"$VELMORA" >"$E2E_TMP/first.log" 2>&1 &
first=$!
pids+=("$first")
retry 300 visible_window '^Configure Clock$' || fail "no Configure dialog at the first start"
for ((attempt = 0; attempt < 5; attempt++)); do
    dialog=$(visible_window '^Configure Clock$') || break
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || xdotool windowfocus --sync "$dialog" >/dev/null 2>&1
    xdotool key --clearmodifiers Return
    retry 30 bash -c "! xdotool search --onlyvisible --name '^Configure Clock\$'" && break
done
visible_window '^Configure Clock$' >/dev/null && fail "the Configure dialog did not take OK"
[ -e "$settings" ] && fail "a settings file exists before the program ended"

printed=$(env -u DISPLAY timeout 20 "$VELMORA" --print 2>"$E2E_TMP/print.err")
status=$?
[ "$status" -eq 0 ] || fail "--print ended with status $status"
[ -s "$E2E_TMP/print.err" ] && fail "--print wrote to standard error: $(cat "$E2E_TMP/print.err")"
[ "$(printf '%s\n' "$printed" | wc -l)" -eq 1 ] || fail "--print printed '$printed', expected the one new clock"
printf '%s\n' "$printed" | grep -Eq $'^[0-9]{2}:[0-9]{2} [AP]M\t.*\\(GMT \\+05:30\\) Bombay$' ||
    fail "--print printed '$printed', not the new Bombay clock"
[ -e "$settings" ] && fail "--print wrote a settings file"
echo "check_follow: --print shows the first start's new clock, asked of the running copy: $printed"

# --- --follow --format json on a clock showing seconds ------------------------------------------
# A second copy runs on a file of its own with two clocks; the London one shows seconds.
other="$E2E_TMP/other/registry.reg"
mkdir -p "$(dirname "$other")"
cp "$E2E_ROOT/tests/data/two_clocks.reg" "$other"
grep -q '"ShowSeconds"=dword:00000001' "$other" || fail "two_clocks.reg has no clock showing seconds"
"$VELMORA" --settings "$other" >"$E2E_TMP/second.log" 2>&1 &
second=$!
pids+=("$second")
sockets() { [ "$(ls "$XDG_RUNTIME_DIR"/velmora-*.socket 2>/dev/null | wc -l)" -eq 2 ]; }
retry 300 sockets || fail "the copy on $other did not start"
[ "$(env -u DISPLAY timeout 20 "$VELMORA" --print --settings "$other" | wc -l)" -eq 2 ] ||
    fail "the copy on $other does not give its two clocks"

env -u DISPLAY timeout 3.5 "$VELMORA" --follow --format json --clock london --settings "$other" \
    >"$E2E_TMP/follow.out" 2>"$E2E_TMP/follow.err"
lines=$(wc -l <"$E2E_TMP/follow.out")
[ "$lines" -ge 3 ] || fail "--follow gave $lines lines in 3.5 s, expected at least 3"
while IFS= read -r line; do
    printf '%s' "$line" | jq -e 'type == "object" and (keys == ["alt", "class", "text", "tooltip"])
        and (.text | test("^[0-9]{2}:[0-9]{2}:[0-9]{2}")) and (.alt == "London")
        and (.class == "normal" or .class == "dst-soon") and (.tooltip | test("Zone: "))' >/dev/null ||
        fail "not a JSON object with text, tooltip, class and alt: $line"
done <"$E2E_TMP/follow.out"
[ "$(sort -u "$E2E_TMP/follow.out" | wc -l)" -eq "$lines" ] || fail "--follow printed a line twice"
echo "check_follow: --follow --format json gave $lines JSON lines in 3.5 s: $(head -n 1 "$E2E_TMP/follow.out")"

# --- The clock window's tool tip over the information line gives the next change -----------------
# London stands at (100, 80); its information line lies below the time strip.
windows() { xdotool search --onlyvisible --classname '^velmora$' 2>/dev/null | sort; }
before=$(windows)
xdotool mousemove 130 118 sleep 0.3 mousemove 135 120
tip_shown() { [ -n "$(comm -13 <(echo "$before") <(windows))" ]; }
retry 50 tip_shown || fail "no tool tip over the London clock's information line"
command -v import >/dev/null && import -window root -crop 700x120+0+60 "$E2E_TMP/../follow-tooltip.png" 2>/dev/null
xdotool mousemove 640 700
echo "check_follow: the information line of an inactive clock shows its tool tip"

# --- The reader goes: --follow ends quietly with status 0 -----------------------------------------
status_file="$E2E_TMP/follow.status"
rm -f "$status_file"
timeout 20 bash -c "( env -u DISPLAY '$VELMORA' --follow --format json --clock 1 --settings '$other' \
    2>'$E2E_TMP/pipe.err'; echo \$? >'$status_file' ) | head -n 2 >'$E2E_TMP/pipe.out'"
retry 50 test -s "$status_file" || fail "--follow went on after its reader had gone"
[ "$(cat "$status_file")" = 0 ] || fail "--follow ended with status $(cat "$status_file") when its reader went"
[ -s "$E2E_TMP/pipe.err" ] && fail "--follow wrote to standard error when its reader went: $(cat "$E2E_TMP/pipe.err")"
[ "$(wc -l <"$E2E_TMP/pipe.out")" -eq 2 ] || fail "the reader got $(wc -l <"$E2E_TMP/pipe.out") lines, expected 2"
echo "check_follow: --follow ends with status 0 when the reader of its output goes"

# --- --clock without a match ----------------------------------------------------------------------
env -u DISPLAY timeout 20 "$VELMORA" --print --clock Atlantis --settings "$other" >"$E2E_TMP/none.out" 2>"$E2E_TMP/none.err"
status=$?
[ "$status" -eq 1 ] || fail "--clock Atlantis ended with status $status, expected 1"
grep -q '"Atlantis"' "$E2E_TMP/none.err" || fail "--clock without a match does not name it: $(cat "$E2E_TMP/none.err")"
[ -s "$E2E_TMP/none.out" ] && fail "--clock without a match printed something"
rm -f "$E2E_TMP/none.err"
echo "check_follow: --clock without a match ends with status 1 and names what was asked for"
exit 0
