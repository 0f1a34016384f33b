#!/usr/bin/env bash
# --print gives, for the saved clock set, the texts that the running copy's clock windows show at
# the same second (each window publishes them as its icon name: time text, tab, information line).
# It needs no display, takes no lock and writes nothing.
source "$(dirname "$0")/lib.sh"

mkdir -p "$(settings_dir)"
settings=$(settings_file)
cp "$DATA/two_clocks.reg" "$settings"

# The texts the clock windows show, one line per window, sorted. Once both windows show theirs, the
# windows are not looked up again, so that two readings fit into one second on a loaded machine.
windows=""
window_texts() {
    for id in ${windows:-$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null)}; do
        xprop -id "$id" -notype _NET_WM_ICON_NAME 2>/dev/null |
            sed -n 's/^_NET_WM_ICON_NAME = "\(.*\)"$/\1/p' | sed 's/\\t/\t/g; s/\\"/"/g; s/\\\\/\\/g'
    done | sort
}

start_app
both_show_texts() { [ "$(window_texts | grep -c "$(printf '\t')")" -eq 2 ]; }
wait_for 200 both_show_texts || fail "the two clock windows do not show their texts"
for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
    xprop -id "$id" -notype _NET_WM_ICON_NAME 2>/dev/null | grep -qF '\t' && windows+=" $id"
done
cp "$settings" "$E2E_TMP/before.reg"

# The clocks show seconds: compare when no second turned between the two readings of the windows.
matched=""
for _ in $(seq 40); do
    before=$(window_texts)
    printed=$(env -u DISPLAY timeout 20 "$VELMORA" --print 2>"$E2E_TMP/print.err")
    status=$?
    after=$(window_texts)
    [ "$status" -eq 0 ] || fail "--print ended with status $status: $(cat "$E2E_TMP/print.err")"
    if [ "$before" = "$after" ]; then
        [ "$(printf '%s\n' "$printed" | sort)" = "$before" ] && { matched=yes; break; }
        # A window's tick may lag the second by up to one timer interval: try again.
        last="windows:
$before
--print:
$printed"
    fi
    sleep 0.3
done
[ -n "$matched" ] || fail "--print does not match the windows' texts: ${last:-the texts never stood still}"
echo "check_print: --print equals the texts of the running copy's windows"

[ "$(printf '%s\n' "$printed" | wc -l)" -eq 2 ] || fail "--print printed $(printf '%s\n' "$printed" | wc -l) lines"
cmp -s "$settings" "$E2E_TMP/before.reg" || fail "--print changed the settings file"
[ -s "$E2E_TMP/print.err" ] && fail "--print wrote to standard error: $(cat "$E2E_TMP/print.err")"

# The store's failure text and status 1 for a settings file that cannot be read.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n"Number of Clocks"=dwrd:1\n' >"$E2E_TMP/bad.reg"
env -u DISPLAY timeout 20 "$VELMORA" --print --settings "$E2E_TMP/bad.reg" >"$E2E_TMP/bad.out" 2>"$E2E_TMP/bad.err"
status=$?
[ "$status" -eq 1 ] || fail "--print on an unreadable file ended with status $status, expected 1"
grep -q "line 4" "$E2E_TMP/bad.err" || fail "--print does not name the line at fault: $(cat "$E2E_TMP/bad.err")"
[ -s "$E2E_TMP/bad.out" ] && fail "--print printed clocks for an unreadable file"
echo "check_print: an unreadable settings file gives status 1 and the store's text"
exit 0
