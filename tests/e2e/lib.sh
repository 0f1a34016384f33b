# Sourced by scripts/e2e and by every tests/e2e/check_*.sh: what each end-to-end check repeats.
#
# In a check (run by scripts/e2e on a desktop of its own, with VELMORA, DISPLAY, E2E_TMP and
# E2E_ROOT set):
#     source "$(dirname "$0")/lib.sh"
# gives the environment (XDG_CONFIG_HOME and XDG_RUNTIME_DIR under E2E_TMP, X11 only, no leak
# report), `fail`, `wait_for`, `screenshot`, `start_app` with clean-up by PID at the exit,
# `ends_within`, and look-ups of the program's windows (`clock_ids`, `tray_icon`, `error_box`...).
# scripts/e2e uses `e2e_require_tools`, `start_desktop` and `stop_desktop` from here as well.

E2E_TOOLS=(Xvfb xdotool xprop xwininfo openbox tint2 trayer import desktop-file-validate dbus-daemon dbus-send)

# e2e_require_tools: a check that cannot run fails; it never passes by skipping.
e2e_require_tools() {
    local tool
    for tool in "${E2E_TOOLS[@]}"; do
        command -v "$tool" >/dev/null || {
            echo "e2e: FAILED: $tool is not installed (scripts/test and scripts/e2e install it)" >&2
            exit 1
        }
    done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for TRIES COMMAND...: runs the command every 0.1 s until it succeeds, at most TRIES times.
wait_for() {
    local tries=$1
    shift
    local i
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# --- The desktop (used by scripts/e2e) -----------------------------------------------------------
# start_desktop DIR: Xvfb (which picks a free display itself and names it once it accepts
# connections), openbox, a tint2 taskbar and trayer as the tray; exports DISPLAY. Exits with a
# failure when any of them does not start. stop_desktop ends them by their PIDs.
desktop_pids=()
start_x_server() {
    local dir=$1 number=""
    rm -f "$dir/displayfd"
    mkfifo "$dir/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dir/displayfd" >"$dir/xvfb.log" 2>&1 &
    desktop_pids+=($!)
    read -r -t 30 number <"$dir/displayfd"
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
    wait_for 50 xwininfo -root
}
start_x_server_and_wm() {
    local dir=$1
    start_x_server "$dir" || return 1
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    desktop_pids+=($!)
    wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}
start_desktop() {
    local dir=$1 attempt
    # On a loaded machine shared with other desktops, an X server may go away right after it has
    # named its display, before the window manager has connected: the X server and the window
    # manager are started again, at most three times.
    for attempt in 1 2 3; do
        start_x_server_and_wm "$dir" && break
        [ "$attempt" -eq 3 ] && desktop_failed "$dir" "Xvfb or openbox did not start"
        echo "e2e: the X server or openbox did not start (attempt $attempt); starting both again" >&2
        stop_desktop
    done

    # A taskbar only (no tray of its own, trayer is the tray), along the top edge.
    cat >"$dir/tint2rc" <<'EOF'
rounded = 0
border_width = 0
background_color = #303030 100
border_color = #000000 0
panel_items = T
panel_position = top center horizontal
panel_size = 100% 28
panel_background_id = 1
taskbar_mode = single_desktop
task_text = 1
task_icon = 1
task_maximum_size = 160 28
EOF
    tint2 -c "$dir/tint2rc" >"$dir/tint2.log" 2>&1 &
    desktop_pids+=($!)
    trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 26 \
        >"$dir/trayer.log" 2>&1 &
    desktop_pids+=($!)
    wait_for 100 xdotool search --class '^tint2$' || desktop_failed "$dir" "tint2 did not start"
    wait_for 100 xdotool search --class '^trayer$' || desktop_failed "$dir" "trayer did not start"
}
desktop_failed() {
    local log
    for log in "$1"/xvfb.log "$1"/openbox.log "$1"/tint2.log "$1"/trayer.log; do
        [ -s "$log" ] && sed "s|^|$(basename "$log"): |" "$log" >&2
    done
    stop_desktop
    echo "e2e: FAILED: $2" >&2
    exit 1
}
stop_desktop() {
    local p
    for p in "${desktop_pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${desktop_pids[@]}"; do wait "$p" 2>/dev/null; done
    desktop_pids=()
}

# --- A check's environment -----------------------------------------------------------------------
# e2e_check_environment: called at the end of this file when a check sources it.
e2e_check_environment() {
    : "${VELMORA:?VELMORA must name the program}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
    CHECK=$(basename "$0" .sh)
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    # The checks find the program's windows and boxes by their English texts, whatever the
    # language of the session that runs them; a check of another language sets its own.
    unset LC_ALL LC_MESSAGES LANGUAGE
    export LANG=C.UTF-8
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
    # The clock windows publish what they show in their icon names (time, tab, information line),
    # for the checks that compare it with other outputs.
    export VELMORA_PUBLISH_TEXTS=1
    export XDG_RUNTIME_DIR="$E2E_TMP/run"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    SHOTS=${E2E_SHOTS:-$E2E_TMP}
    DATA="$E2E_ROOT/tests/data"
    log="$E2E_TMP/velmora.log"
    app=""
    pids=()
    trap e2e_cleanup EXIT
}

settings_dir() { echo "$XDG_CONFIG_HOME/velmora"; }
settings_file() { echo "$XDG_CONFIG_HOME/velmora/registry.reg"; }

# fresh_config NAME [FILE]: a new, empty XDG_CONFIG_HOME; with FILE, that file as the settings.
fresh_config() {
    export XDG_CONFIG_HOME="$E2E_TMP/config-$1"
    mkdir -p "$(settings_dir)"
    [ -n "${2:-}" ] && cp "$2" "$(settings_file)"
    return 0
}

# Every process a check started through start_app (or added to pids) is killed by its PID.
e2e_cleanup() {
    local p
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    chmod -R u+w "$E2E_TMP" 2>/dev/null
    return 0
}

screenshot() { import -window root "$SHOTS/$CHECK-$1.png" 2>/dev/null; }

# fail MESSAGE: reports the failure with the program's log and a screenshot, and ends the check.
fail() {
    echo "$CHECK: FAILED: $*" >&2
    [ -n "$log" ] && [ -f "$log" ] && sed 's/^/  velmora: /' "$log" >&2
    screenshot failure && echo "$CHECK: screen at the failure: $SHOTS/$CHECK-failure.png" >&2
    exit 1
}

# start_app [ARGS...]: the program in the background, its output in $log; sets $app.
start_app() {
    "$VELMORA" "$@" >"$log" 2>&1 &
    app=$!
    pids+=("$app")
}
app_runs() { kill -0 "$app" 2>/dev/null; }

# ends_within MS: the program is gone within MS milliseconds; sets $status and $took.
ends_within() {
    local start
    start=$(now_ms)
    wait_for $(($1 / 100 + 1)) sh -c "! kill -0 $app" || return 1
    took=$(($(now_ms) - start))
    wait "$app"
    status=$?
}

# --- Screen readers ------------------------------------------------------------------------------
# start_accessibility_bus: a session bus of the check's own with the AT-SPI bus on it (the bus
# launcher starts the registry daemon), and Qt's bridge on in every program started afterwards.
# at_spi ARGS...: tests/e2e/atspi_tree.py with Debian's python3, which has pyatspi.
ATSPI_BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher
start_accessibility_bus() {
    [ -x "$ATSPI_BUS_LAUNCHER" ] || fail "$ATSPI_BUS_LAUNCHER is missing (scripts/test installs at-spi2-core)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "/usr/bin/python3 has no pyatspi (scripts/test installs python3-pyatspi)"
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile 2>"$E2E_TMP/dbus.err") ||
        fail "the session bus did not start: $(cat "$E2E_TMP/dbus.err")"
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$address" | head -n 1)
    pids+=("$(echo "$address" | sed -n 2p)")
    "$ATSPI_BUS_LAUNCHER" --launch-immediately >"$E2E_TMP/at-spi.log" 2>&1 &
    pids+=($!)
    bus_up() { dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress; }
    wait_for 100 bus_up || fail "the AT-SPI bus did not start: $(cat "$E2E_TMP/at-spi.log")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
at_spi() { timeout 30 /usr/bin/python3 "$E2E_ROOT/tests/e2e/atspi_tree.py" "$@"; }

# --- The program's windows -----------------------------------------------------------------------
# The clock windows: windows the window manager manages (so no tray icon and no menu), named
# "Velmora" and shown.
clock_ids() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
        xprop -id "$id" WM_NAME 2>/dev/null | grep -q '= "Velmora"$' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || continue
        echo "$id"
    done
}
clock_count_is() { [ "$(clock_ids | wc -l)" -eq "$1" ]; }
clock_count_at_least() { [ "$(clock_ids | wc -l)" -ge "$1" ]; }

# The tray icon: the program's window embedded in trayer's panel.
tray_icon() {
    local panel id
    for panel in $(xdotool search --class '^trayer$' 2>/dev/null); do
        id=$(xwininfo -tree -id "$panel" | awk '/\("velmora" "Velmora"\)/{print $1; exit}')
        [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable' && echo $((id)) && return 0
    done
    return 1
}

geometry_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'; }

# visible_window PATTERN: the first visible window whose name matches.
visible_window() {
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# The program's windows shown now, sorted: a new one after a click is its menu.
program_windows() { xdotool search --onlyvisible --classname '^velmora$' 2>/dev/null | sort; }
# new_window BEFORE: prints a program window that was not among BEFORE.
new_window() {
    local id
    id=$(comm -13 <(printf '%s\n' "$1") <(program_windows) | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# error_box: a message box of the program on show (the standard error box is titled "Velmora",
# the start-up failure's "Application Error").
error_box() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^velmora$' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG || continue
        xprop -id "$id" WM_NAME 2>/dev/null | grep -Eq '= "(Velmora|Application Error)"$' || continue
        echo "$id"
        return 0
    done
    return 1
}
# place_list DIALOG: the drop-down of places under the Configure dialog's Find edit, on show: a
# pop-up window of its own (override-redirect), at least 300 pixels wide, below the dialog's top.
place_list() {
    local dialog=$1 dialog_y id info
    dialog_y=$(xwininfo -id "$dialog" 2>/dev/null | sed -n 's/^ *Absolute upper-left Y: *//p')
    [ -n "$dialog_y" ] || return 1
    for id in $(xdotool search --onlyvisible --class velmora 2>/dev/null); do
        [ "$id" = "$dialog" ] && continue
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        printf '%s\n' "$info" | grep -q 'Override Redirect State: yes' || continue
        [ "$(printf '%s\n' "$info" | sed -n 's/^ *Width: *//p')" -ge 300 ] || continue
        [ "$(printf '%s\n' "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')" -gt "$dialog_y" ] || continue
        echo "$id"
        return 0
    done
    return 1
}
active_window_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# dismiss_box ID: presses Enter in the box until it has gone.
dismiss_box() {
    local attempt
    for ((attempt = 0; attempt < 10; attempt++)); do
        xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
        xdotool key --clearmodifiers Return 2>/dev/null
        wait_for 20 window_gone "$1" && return 0
    done
    return 1
}

if [ "$(basename "$0")" != e2e ]; then
    set -uo pipefail
    e2e_check_environment
fi
