#!/usr/bin/env bash
# "Start at login" in the tray menu writes the XDG autostart entry, and chosen again removes it.
source "$(dirname "$0")/lib.sh"

mkdir -p "$(settings_dir)"
cp "$DATA/two_clocks.reg" "$(settings_file)"
entry="$XDG_CONFIG_HOME/autostart/velmora.desktop"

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

# Opens the tray menu with a right click and chooses its middle item, "Start at login"
# (Hide/Show, Start at login, Exit).
choose_start_at_login() {
    local centre before menu="" mx my mw mh
    centre=$(tray_icon_centre) || fail "no tray icon found"
    before=$(program_windows)
    # shellcheck disable=SC2086
    xdotool mousemove $centre click 3
    find_menu() { menu=$(new_window "$before"); }
    wait_for 100 find_menu || fail "a right click on the tray icon opened no menu"
    read -r mx my mw mh < <(geometry_of "$menu")
    xdotool mousemove $((mx + mw / 2)) $((my + mh / 2)) click 1
}

entry_present() { [ -f "$entry" ]; }
entry_absent() { [ ! -e "$entry" ]; }

start_app
wait_for 200 tray_icon_centre || fail "the tray icon did not appear"
wait_for 200 clock_count_at_least 2 || fail "the clocks did not appear"
entry_absent || fail "an autostart entry exists before the test"

choose_start_at_login
wait_for 200 entry_present || fail "Start at login did not write $entry"
grep -qx "Exec=$VELMORA" "$entry" || grep -q '^Exec=.*velmora' "$entry" ||
    fail "the autostart entry does not start the program: $(grep '^Exec=' "$entry")"
grep -qx "Type=Application" "$entry" || fail "the autostart entry is no application entry"
desktop-file-validate "$entry" || fail "the autostart entry is not a valid desktop entry"
echo "check_start_at_login: Start at login wrote the autostart entry"

choose_start_at_login
wait_for 200 entry_absent || fail "Start at login chosen again did not remove $entry"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "check_start_at_login: Start at login chosen again removed it"
exit 0
