#!/usr/bin/env bash
# "Start at login" in the tray menu writes the XDG autostart entry, and chosen again removes it.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$XDG_CONFIG_HOME/velmora"
cp "$E2E_ROOT/tests/e2e/two_clocks.reg" "$XDG_CONFIG_HOME/velmora/registry.reg"
entry="$XDG_CONFIG_HOME/autostart/velmora.desktop"

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_start_at_login: FAILED: $*" >&2
    [ -f "$E2E_TMP/velmora.log" ] && cat "$E2E_TMP/velmora.log" >&2
    exit 1
}

# The tray icon: the "Velmora" window that the tray host holds. Prints "x y" of its centre.
tray_icon_centre() {
    local host line
    for host in $(xdotool search --class trayer 2>/dev/null) $(xdotool search --class tint2 2>/dev/null); do
        line=$(xwininfo -tree -id "$host" 2>/dev/null | grep '"Velmora"' | head -n 1)
        [ -n "$line" ] || continue
        echo "$line" | sed -E 's/.* ([0-9]+)x([0-9]+)[+-][0-9]+[+-][0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\3 \4 \1 \2/' |
            awk '{print $1 + int($3 / 2), $2 + int($4 / 2)}'
        return 0
    done
    return 1
}

# True once a window of the program that was not there before ($1: the sorted ids before) is mapped.
menu_opened() {
    [ -n "$(comm -13 <(printf '%s\n' "$1") <(xdotool search --onlyvisible --classname '^velmora$' 2>/dev/null | sort))" ]
}

# Opens the tray menu with a right click and chooses its second item, "Start at login"
# (Hide/Show, Start at login, Exit).
choose_start_at_login() {
    local centre
    centre=$(tray_icon_centre) || fail "no tray icon found"
    local before
    before=$(xdotool search --onlyvisible --classname '^velmora$' 2>/dev/null | sort)
    # shellcheck disable=SC2086
    xdotool mousemove $centre click 3
    # The keys go to the menu only once it is mapped, which takes a while on a loaded machine.
    wait_for menu_opened "$before" || fail "a right click on the tray icon opened no menu"
    sleep 0.2
    xdotool key Down
    sleep 0.2
    xdotool key Down
    sleep 0.2
    xdotool key Return
}

wait_for() { # condition as a command; up to 20 s
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
entry_present() { [ -f "$entry" ]; }
entry_absent() { [ ! -e "$entry" ]; }

"$VELMORA" >"$E2E_TMP/velmora.log" 2>&1 &
app=$!
pids+=("$app")
wait_for tray_icon_centre >/dev/null || fail "the tray icon did not appear"
wait_for test "$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | wc -l)" -ge 2 ||
    fail "the clocks did not appear"
entry_absent || fail "an autostart entry exists before the test"

choose_start_at_login
wait_for entry_present || fail "Start at login did not write $entry"
grep -qx "Exec=$VELMORA" "$entry" || grep -q '^Exec=.*velmora' "$entry" ||
    fail "the autostart entry does not start the program: $(grep '^Exec=' "$entry")"
grep -qx "Type=Application" "$entry" || fail "the autostart entry is no application entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the autostart entry is not a valid desktop entry"
fi
echo "check_start_at_login: Start at login wrote the autostart entry"

choose_start_at_login
wait_for entry_absent || fail "Start at login chosen again did not remove $entry"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "check_start_at_login: Start at login chosen again removed it"
exit 0
