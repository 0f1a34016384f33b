#!/usr/bin/env bash
# A place of the world found in the user's language: under German, the first start's Configure
# dialog (in German, "Uhr konfigurieren") gets "Kiew" typed into Find ("Suche"), the first place
# of the drop-down is chosen with the keyboard and OK pressed; after SIGTERM the saved clock
# follows Kyiv's zone with "Kiew" as its city, and --print shows the time of Kyiv. --find needs no
# display and ends 1 when nothing matches.
# Environment: VELMORA, DISPLAY (Xvfb with a window manager and a tray), E2E_TMP, E2E_ROOT.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY LC_ALL LC_MESSAGES LANGUAGE
export LANG=de_DE.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export XDG_CONFIG_HOME="$E2E_TMP/config"
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/velmora/registry.reg"
shots="${E2E_SHOTS:-$(dirname "$VELMORA")/e2e-screenshots}"
mkdir -p "$shots"

app=""
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_find_place: FAILED: $*" >&2
    [ -f "$E2E_TMP/velmora.log" ] && cat "$E2E_TMP/velmora.log" >&2
    command -v import >/dev/null && import -window root "$shots/find-place-failure.png" 2>/dev/null
    exit 1
}
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' ||
    fail "the locale de_DE.UTF-8 is not generated (scripts/test generates it through scripts/deps.sh)"

# The zone under the name the installed tz database gives it.
kyiv=Europe/Kyiv
[ -e /usr/share/zoneinfo/Europe/Kyiv ] || kyiv=Europe/Kiev

# --find without a display.
found=$(env -u DISPLAY timeout 60 "$VELMORA" --find Kiew 2>"$E2E_TMP/find.err")
status=$?
[ "$status" -eq 0 ] || fail "--find Kiew ended with status $status: $(cat "$E2E_TMP/find.err")"
first=$(printf '%s\n' "$found" | head -n 1)
case "$first" in
"Kiew	Ukraine	$kyiv	"[0-2][0-9]:[0-5][0-9]) ;;
*) fail "--find Kiew printed first '$first'" ;;
esac
env -u DISPLAY timeout 60 "$VELMORA" --find qqxzv >"$E2E_TMP/none.out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "--find with no match ended with status $status"
[ -s "$E2E_TMP/none.out" ] && fail "--find with no match printed: $(cat "$E2E_TMP/none.out")"
echo "check_find_place: --find prints '$first' without a display"

# The first start shows the Configure dialog of the first clock.
"$VELMORA" >"$E2E_TMP/velmora.log" 2>&1 &
app=$!
dialog=""
for _ in $(seq 150); do
    dialog=$(xdotool search --onlyvisible --name '^Uhr konfigurieren$' 2>/dev/null | head -n 1)
    [ -n "$dialog" ] && break
    kill -0 "$app" 2>/dev/null || fail "the program ended at start-up"
    sleep 0.2
done
[ -n "$dialog" ] || fail "no Configure Clock dialog (Uhr konfigurieren) at the first start"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog" 2>/dev/null
sleep 0.5
xdotool key --clearmodifiers alt+s # the access key of "Suche:" (Find)
sleep 0.3
xdotool type --delay 80 Kiew
# The drop-down is a pop-up window of its own (override-redirect), at least 300 pixels wide, under
# the Find edit of the dialog.
dialog_y=$(xwininfo -id "$dialog" | sed -n 's/^ *Absolute upper-left Y: *//p')
is_list() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    printf '%s\n' "$info" | grep -q 'Override Redirect State: yes' || return 1
    [ "$(printf '%s\n' "$info" | sed -n 's/^ *Width: *//p')" -ge 300 ] || return 1
    [ "$(printf '%s\n' "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')" -gt "$dialog_y" ]
}
list=""
for _ in $(seq 300); do
    list=$(xdotool search --onlyvisible --class 'velmora' 2>/dev/null | while read -r id; do
        [ "$id" != "$dialog" ] && is_list "$id" && echo "$id"
    done | head -n 1)
    [ -n "$list" ] && break
    sleep 0.2
done
[ -n "$list" ] || fail "no drop-down of places under Find"
sleep 0.5
import -window root "$shots/find-place-drop-down.png" 2>/dev/null
xdotool key Down
sleep 0.3
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Uhr konfigurieren$' >/dev/null 2>&1 || fail "choosing the place closed the dialog"
import -window root "$shots/find-place-chosen.png" 2>/dev/null
xdotool key Return # OK is the default button
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Uhr konfigurieren$' >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Uhr konfigurieren$' >/dev/null 2>&1 && fail "OK did not close the dialog"
for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | wc -l)" -ge 1 ] && break
    sleep 0.2
done
sleep 1
import -window root "$shots/find-place-clock.png" 2>/dev/null
kill -TERM "$app"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end on SIGTERM"
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"

grep -qx "\"TimeZoneName\"=\"$kyiv\"" "$settings" || fail "the saved clock has no \"TimeZoneName\"=\"$kyiv\": $(grep TimeZone "$settings")"
grep -qx '"TimeZoneCaption"="(GMT +02:00) Kiew"' "$settings" ||
    fail "the saved caption does not end in Kiew: $(grep TimeZoneCaption "$settings")"
echo "check_find_place: the saved clock follows $kyiv as \"(GMT +02:00) Kiew\""

# --print shows the time of Kyiv (read twice around it, so that a minute turning is no failure).
before=$(TZ=$kyiv date +%H:%M)
printed=$(env -u DISPLAY timeout 60 "$VELMORA" --print 2>"$E2E_TMP/print.err")
status=$?
after=$(TZ=$kyiv date +%H:%M)
[ "$status" -eq 0 ] || fail "--print ended with status $status: $(cat "$E2E_TMP/print.err")"
hhmm=$(printf '%s\n' "$printed" | head -n 1 | grep -o '[0-9]\{1,2\}:[0-9][0-9]' | head -n 1)
to24() { # "3:05" with am/pm in the line, or "15:05"
    local t=$1 line=$2 h m
    h=$((10#${t%%:*}))
    m=${t##*:}
    if printf '%s' "$line" | grep -qi 'pm'; then [ "$h" -lt 12 ] && h=$((h + 12)); fi
    if printf '%s' "$line" | grep -qi 'am'; then [ "$h" -eq 12 ] && h=0; fi
    printf '%02d:%s' "$h" "$m"
}
shown=$(to24 "$hhmm" "$(printf '%s\n' "$printed" | head -n 1)")
[ "$shown" = "$before" ] || [ "$shown" = "$after" ] ||
    fail "--print shows $shown ('$printed'), Kyiv's time is $before"
printf '%s\n' "$printed" | grep -q 'Kiew' || fail "--print does not name Kiew: $printed"
echo "check_find_place: --print shows Kyiv's time: $printed"
exit 0
