#!/usr/bin/env bash
# The program on a headless sway (wlroots) with XWayland and waybar as its StatusNotifierItem tray,
# once for each way the platform is chosen: the default, QT_QPA_PLATFORM=wayland exported for the
# session (the program still takes XWayland and says why) and -platform wayland (native Wayland).
# Each run checks that every clock floats (no tiles, no title bars); that the tray item exports
# its menu over DBusMenu (Hide, Start at login, Exit) and that Activate hides and shows the
# clocks; that a screenshot next to a clock's tab shows the wallpaper, not black; that a start and
# SIGTERM with no move by the user leave the stored positions byte for byte; and that Exit from the
# exported menu ends the program with the set saved. A check that cannot run fails.
#
# Usage: tests/e2e-wayland/check_sway.sh BUILD_DIR
# As root (CI) the session runs as nobody (sway refuses root) in its own mount and network
# namespace with a private /tmp; as another user it runs as that user. Screenshots and logs are
# left in BUILD_DIR/e2e-wayland/.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "e2e-wayland: FAILED: $*" >&2
    exit 1
}

if [ "${1:-}" != "--session" ]; then
    build=$(cd "${1:?usage: check_sway.sh BUILD_DIR}" && pwd)
    binary="$build/velmora"
    [ -x "$binary" ] || fail "$binary is missing; build first"
    for tool in sway swaymsg waybar grim Xwayland dbus-daemon gdbus convert jq setpriv unshare; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
    done
    out="$build/e2e-wayland"
    rm -rf "$out"
    mkdir -p "$out"
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups -- test -x "$binary" -a -r "$here/three_clocks.reg" ||
            fail "the user nobody cannot run $binary or read $here (the session runs as nobody)"
        chown 65534:65534 "$out"
        # A private /tmp (sockets, the X display, the session's files) and no network.
        exec unshare --mount --net --fork -- bash -c '
            mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 1
            exec setpriv --reuid=65534 --regid=65534 --clear-groups -- env -i PATH="$PATH" \
                ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
                bash "$0" --session "$1" "$2" "$3"' "$here/check_sway.sh" "$binary" "$out" "$here"
    fi
    exec env -i PATH="$PATH" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
        bash "$here/check_sway.sh" --session "$binary" "$out" "$here"
fi

# --- The session (as an unprivileged user) -------------------------------------------------------
binary=$2
out=$3
here=$4
work=$(mktemp -d)
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
# The menu is found by its English labels, whatever the language of the session that runs this.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
    cp "$work"/*.log "$out"/ 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
log="$work/velmora.log"
fail() {
    echo "e2e-wayland: FAILED: $*" >&2
    [ -f "$log" ] && sed 's/^/  velmora: /' "$log" >&2
    grim "$out/failure.png" 2>/dev/null && echo "e2e-wayland: screen at the failure: $out/failure.png" >&2
    exit 1
}
wait_for() {
    local tries=$1 i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The bus, the compositor with XWayland and waybar's tray.
bus_pid=$(dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --fork --print-pid=1) ||
    fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
cat >"$work/waybar.json" <<'EOF'
{"layer": "top", "position": "top", "height": 26, "modules-left": [], "modules-center": [],
 "modules-right": ["tray"], "tray": {"spacing": 4, "icon-size": 18}}
EOF
cat >"$work/sway.conf" <<EOF
xwayland enable
output * bg #3a6ea5 solid_color
default_border normal
exec waybar -c $work/waybar.json -s /dev/null >$work/waybar.log 2>&1
EOF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
socket_ready() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock && ls "$XDG_RUNTIME_DIR"/wayland-*; }
wait_for 150 socket_ready || fail "sway did not start: $(tail -5 "$work/sway.log")"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-* | grep -v lock | head -n 1)")
export SWAYSOCK WAYLAND_DISPLAY
watcher_ready() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered |
        grep -q true
}
wait_for 150 watcher_ready || fail "waybar's tray did not register as a StatusNotifierItem host"
# sway's X display (XWayland starts on the first client).
display_ready() { swaymsg -t get_version && ls /tmp/.X11-unix/X*; }
wait_for 100 display_ready || fail "sway offers no X display (XWayland)"
DISPLAY=:$(ls /tmp/.X11-unix | sed -n 's/^X//p' | sort -n | tail -n 1)
export DISPLAY
echo "e2e-wayland: sway $(sway --version | awk '{print $3}') on $WAYLAND_DISPLAY, XWayland on $DISPLAY, waybar tray"

stored="$here/three_clocks.reg"
settings="$XDG_CONFIG_HOME/velmora/registry.reg"
positions_of() { grep -E '^"Clock\.(Left|Top)"=' "$1"; }
app=""
start_app() { # start_app [ARGS...]; the environment is the run's
    mkdir -p "$XDG_CONFIG_HOME/velmora"
    cp "$stored" "$settings"
    "$binary" "$@" >"$log" 2>&1 &
    app=$!
    pids+=($app)
}
ends_within() { # ends_within TRIES: the program is gone; sets $status
    wait_for "$1" sh -c "! kill -0 $app" || return 1
    wait "$app"
    status=$?
}
# The clock windows, one line each: "floating_con|con x y width height", from sway's tree.
clock_lines() {
    swaymsg -t get_tree | jq -r --argjson pid "$app" '.. | objects | select(.pid? == $pid and .name == "Velmora")
        | "\(.type) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"'
}
clock_count_is() { [ "$(clock_lines | wc -l)" -eq "$1" ]; }

# The program's item at the StatusNotifierWatcher: "SERVICE PATH" (service names of either form).
item=""
find_item() {
    local list entry
    list=$(gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems)
    entry=$(echo "$list" | grep -oE "'[^']+'" | tr -d "'" | head -n 1)
    [ -n "$entry" ] || return 1
    case "$entry" in
    */*) item="${entry%%/*} /${entry#*/}" ;;
    *) item="$entry /StatusNotifierItem" ;;
    esac
}
item_call() { # item_call METHOD ARGS...
    gdbus call --session --dest "${item% *}" --object-path "${item#* }" --method "$@"
}
menu_path() {
    item_call org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu | grep -oE "'/[^']*'" | tr -d "'"
}
menu_call() { # menu_call PATH METHOD ARGS...
    local path=$1
    shift
    gdbus call --session --dest "${item% *}" --object-path "$path" --method "$@"
}
# The id of the exported menu item with the given label (its access key's "_" left out).
menu_item_id() { # menu_item_id PATH LABEL
    menu_call "$1" com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' | tr -d _ |
        grep -oE "\(([0-9]+), \{[^}]*'label': <'$2'>" | grep -oE '^\([0-9]+' | tr -d '('
}
# The colour of one screen pixel as "r,g,b".
pixel_at() { # pixel_at PNG X Y
    convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}
wallpaper="58,110,165" # #3a6ea5

# run_case NAME [velmora arguments]: with the environment the caller exported.
run_case() {
    local name=$1 lines line kind x y w h path exit_id inode_before status
    shift
    echo "e2e-wayland: -- $name"

    # A start and SIGTERM without a move by the user keep the stored places byte for byte.
    start_app "$@"
    wait_for 200 clock_count_is 3 || fail "$name: three clock windows did not appear: $(clock_lines)"
    kill -TERM "$app"
    ends_within 100 || fail "$name: SIGTERM did not end the program"
    [ "$status" -eq 0 ] || fail "$name: SIGTERM ended the program with status $status"
    [ "$(positions_of "$settings")" = "$(positions_of "$stored")" ] ||
        fail "$name: the saved places differ from the stored ones: $(positions_of "$settings" | tr '\n' ' ')"
    echo "e2e-wayland: $name: a start and SIGTERM kept the stored places byte for byte"

    start_app "$@"
    wait_for 200 clock_count_is 3 || fail "$name: three clock windows did not appear: $(clock_lines)"
    sleep 1 # the first frames
    lines=$(clock_lines)
    if echo "$lines" | grep -qv '^floating_con '; then
        fail "$name: not every clock floats: $lines"
    fi
    echo "e2e-wayland: $name: every clock floats: $(echo "$lines" | awk '{print $2","$3" "$4"x"$5}' | tr '\n' ' ')"

    # Next to the tab (the top row right of it lies outside the shape) the wallpaper shows.
    grim "$out/$name.png" || fail "$name: grim took no screenshot"
    while read -r kind x y w h; do
        line=$(pixel_at "$out/$name.png" $((x + w - 4)) $((y + 3)))
        [ "$line" = "$wallpaper" ] ||
            fail "$name: at $((x + w - 4)),$((y + 3)), right of a clock's tab, the screen is $line, not the wallpaper"
        convert "$out/$name.png" -crop "$((w > 200 ? 200 : w))x$((h + 8))+$((x + w - (w > 200 ? 200 : w)))+$((y - 4))" \
            "$out/$name-corner.png"
    done <<<"$lines"
    echo "e2e-wayland: $name: right of each tab the wallpaper shows ($wallpaper)"

    # The tray item: its menu over DBusMenu, Activate hides and shows the clocks.
    wait_for 100 find_item || fail "$name: the program registered no StatusNotifierItem"
    path=$(menu_path)
    [ -n "$path" ] && [ "$path" != "/NO_DBUSMENU" ] || fail "$name: the tray item exports no menu (Menu is '$path')"
    for label in Hide "Start at login" Exit; do
        [ -n "$(menu_item_id "$path" "$label")" ] || fail "$name: the exported menu has no item '$label'"
    done
    item_call org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || fail "$name: Activate failed"
    wait_for 50 clock_count_is 0 || fail "$name: Activate did not hide the clocks"
    [ -n "$(menu_item_id "$path" Show)" ] || fail "$name: after the hide the menu does not offer Show"
    item_call org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || fail "$name: Activate failed"
    wait_for 50 clock_count_is 3 || fail "$name: a second Activate did not show the clocks"
    echo "e2e-wayland: $name: the tray item's menu is exported (Hide, Start at login, Exit); Activate hides and shows"

    # Start at login from the exported menu writes the autostart entry.
    menu_call "$path" com.canonical.dbusmenu.AboutToShow 0 >/dev/null
    menu_call "$path" com.canonical.dbusmenu.Event "$(menu_item_id "$path" "Start at login")" clicked '<0>' 0 >/dev/null ||
        fail "$name: the click on Start at login was refused"
    wait_for 50 test -f "$XDG_CONFIG_HOME/autostart/velmora.desktop" ||
        fail "$name: Start at login from the tray menu wrote no autostart entry"
    rm -f "$XDG_CONFIG_HOME/autostart/velmora.desktop"

    # Exit from the exported menu saves and ends the program.
    inode_before=$(stat -c %i "$settings")
    exit_id=$(menu_item_id "$path" Exit)
    menu_call "$path" com.canonical.dbusmenu.Event "$exit_id" clicked '<0>' 0 >/dev/null ||
        fail "$name: the click on Exit was refused"
    ends_within 100 || fail "$name: Exit from the tray menu did not end the program"
    [ "$status" -eq 0 ] || fail "$name: Exit from the tray menu ended the program with status $status"
    [ "$(stat -c %i "$settings")" != "$inode_before" ] || fail "$name: Exit did not save the settings file"
    [ "$(positions_of "$settings")" = "$(positions_of "$stored")" ] ||
        fail "$name: Exit saved other places: $(positions_of "$settings" | tr '\n' ' ')"
    echo "e2e-wayland: $name: Exit from the exported menu saved the set (places unchanged) and ended the program"
}

unset QT_QPA_PLATFORM
run_case default
grep -q "QT_QPA_PLATFORM" "$log" && fail "default: a platform notice was printed without QT_QPA_PLATFORM"
QT_QPA_PLATFORM=wayland run_case env-wayland
grep -q "QT_QPA_PLATFORM=wayland is set, but the clocks run on X11" "$log" ||
    fail "env-wayland: the program did not say why it keeps to X11"
run_case native-wayland -platform wayland

# Without a tray: waybar ends (it was started by sway, in this session), the program starts, and
# a tray that comes a moment later is used at once, with no notice; with none for longer than a
# few seconds the program says once where its commands are.
unset QT_QPA_PLATFORM
stop_tray() {
    local pid
    pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID org.kde.StatusNotifierWatcher | grep -oE '[0-9]+' |
        tail -n 1)
    [ -n "$pid" ] || fail "waybar's process was not found"
    kill "$pid"
    wait_for 100 sh -c '! kill -0 '"$pid" || fail "waybar did not end"
}
start_tray() { swaymsg exec "waybar -c $work/waybar.json -s /dev/null" >/dev/null; }
stop_tray
start_app
wait_for 200 clock_count_is 3 || fail "late-tray: three clock windows did not appear: $(clock_lines)"
start_tray
wait_for 150 watcher_ready || fail "late-tray: waybar did not come back"
wait_for 100 find_item || fail "late-tray: a tray that started after the program was not used"
sleep 7 # past the notice's grace
clock_count_is 3 || fail "late-tray: a window besides the clocks appeared: $(clock_lines)"
grep -q "no system tray" "$log" && fail "late-tray: the no-tray notice came although the tray came"
echo "e2e-wayland: late-tray: a tray that starts after the program is used at once, no notice"
kill -TERM "$app"
ends_within 100 || fail "late-tray: SIGTERM did not end the program"

stop_tray
start_app
wait_for 150 clock_count_is 4 || fail "no-tray: no notice window appeared: $(clock_lines)"
grep -q "no system tray is running" "$log" || fail "no-tray: the notice was not also written on standard error"
grim "$out/no-tray.png"
kill -TERM "$app"
ends_within 100 || fail "no-tray: SIGTERM did not end the program"
[ "$status" -eq 0 ] || fail "no-tray: SIGTERM ended the program with status $status"
echo "e2e-wayland: no-tray: without a tray the notice shows once (a box; no notification server runs)"
echo "e2e-wayland: all checks passed"
