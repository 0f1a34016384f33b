#!/usr/bin/env bash
# Plan mode on the real program: three clocks (one without seconds, one on its own rule, two on
# the time-zone database); four wheel notches over one clock move every clock's published text an
# hour forward in its own zone and hold it there; Esc brings every clock back to now; Ctrl+Shift+C
# puts one line per clock on the clipboard, in reading order on the screen. Leaves screenshots of
# the planning clocks (default colours, the information line's colours, a colour pair of the user's)
# beside the other end-to-end screenshots.
# Environment: VELMORA, DISPLAY (Xvfb with a window manager and a tray), E2E_TMP.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The clock windows publish what they show in their icon names, which this check reads.
export VELMORA_PUBLISH_TEXTS=1
export XDG_CONFIG_HOME="$E2E_TMP/config"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
mkdir -p "$XDG_CONFIG_HOME/velmora"
shots="$(dirname "$VELMORA")/e2e-screenshots"
mkdir -p "$shots"

app=""
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_plan: FAILED: $*" >&2
    [ -f "$E2E_TMP/velmora.log" ] && cat "$E2E_TMP/velmora.log" >&2
    command -v import >/dev/null && import -window root "$shots/plan-failure.png" 2>/dev/null
    exit 1
}
for tool in xdotool xprop xclip import; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done

clock() { # index, left, top, zone (hex), caption, colours, Hour24, ShowSeconds, database zone
    cat <<CLOCK

[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\$1]
"Clock.Left"=dword:$2
"Clock.Top"=dword:$3
"TimeZone"=dword:$4
"DST Info"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00
"TimeZoneCaption"="$5"
"CaptionString"="\$DATE, (\$GMT) \$CITY"
"CaptionString2"="\$DATE, ($(sed 's/^(\(.*\)) .*/\1/' <<<"$5")) ${5#*) }"
"Time.Color"=dword:$6
"Time.Font.Color"=dword:$7
"GMTString"="$(sed 's/^(\(.*\)) .*/\1/' <<<"$5")"
"DateString"=""
"CityString"="${5#*) }"
"Hour24"=dword:$8
"ShowSeconds"=dword:$9
CLOCK
    [ -n "${10:-}" ] && echo "\"TimeZoneName\"=\"${10}\""
}
{
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n'
    printf '"Number of Clocks"=dword:00000003\n"Hiden"=dword:00000000\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks]\n'
    # London on its own rule in the default colours; Bombay on the database in the colours of the
    # information line, without seconds; New York on the database, 12-hour, navy and yellow.
    clock 0 000001f4 00000064 0000002c "(GMT) London" 80000015 80000009 00000001 00000001
    clock 1 00000064 00000068 00000055 "(GMT +05:30) Bombay" 8000000f 80000008 00000001 00000000 Asia/Kolkata
    clock 2 00000064 0000012c 0000001a "(GMT -05:00) New York" 00800000 0000ffff 00000000 00000001 America/New_York
} >"$XDG_CONFIG_HOME/velmora/registry.reg"

declare -A zone=([London]=Europe/London [Bombay]=Asia/Kolkata [New York]=America/New_York)
declare -A seconds=([London]=1 [Bombay]=0 [New York]=1)
declare -A window=()

text_of() { # window id: "time<TAB>information line"
    xprop -id "$1" -notype _NET_WM_ICON_NAME 2>/dev/null |
        sed -n 's/^_NET_WM_ICON_NAME = "\(.*\)"$/\1/p' | sed 's/\\t/\t/g; s/\\"/"/g; s/\\\\/\\/g'
}
time_of() { text_of "${window[$1]}" | cut -f1; }
info_of() { text_of "${window[$1]}" | cut -f2; }
# "09:05:07 PM", "21:05" -> seconds of the day.
seconds_of() {
    awk -v t="$1" 'BEGIN {
        n = split(t, p, /[: ]/); h = p[1] + 0; m = p[2] + 0; s = (n >= 3 && p[3] ~ /^[0-9]+$/) ? p[3] + 0 : 0
        if (t ~ /PM$/ && h < 12) h += 12
        if (t ~ /AM$/ && h == 12) h = 0
        print h * 3600 + m * 60 + s }'
}
now_in() { # zone -> seconds of the day there now
    local hms
    hms=$(TZ=":$1" date +%H:%M:%S)
    seconds_of "$hms"
}
# (b - a) mod one day.
ahead() { echo $(((($2 - $1) % 86400 + 86400) % 86400)); }

"$VELMORA" >"$E2E_TMP/velmora.log" 2>&1 &
app=$!
for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
        info=$(text_of "$id" | cut -s -f2)
        for city in London Bombay "New York"; do
            [[ "$info" == *") $city" ]] && window[$city]=$id
        done
    done
    [ "${#window[@]}" -eq 3 ] && break
    kill -0 "$app" 2>/dev/null || fail "the program ended at start-up"
    sleep 0.2
done
[ "${#window[@]}" -eq 3 ] || fail "only ${#window[@]} of 3 clocks publish their texts"

# --- Four notches over one clock: an hour later everywhere --------------------------------------
declare -A before=() after=()
for city in "${!window[@]}"; do before[$city]=$(time_of "$city"); done
eval "$(xdotool getwindowgeometry --shell "${window[London]}")"
xdotool mousemove $((X + 40)) $((Y + 10))
sleep 0.3
xdotool click --repeat 4 --delay 150 4
planned() { for city in "${!window[@]}"; do [[ "$(info_of "$city")" == "+1:00  "* ]] || return 1; done; }
for _ in $(seq 50); do planned && break; sleep 0.1; done
planned || fail "after 4 notches the clocks show no \"+1:00\" mark: $(for c in "${!window[@]}"; do info_of "$c"; done)"
for city in "${!window[@]}"; do
    after[$city]=$(time_of "$city")
    moved=$(ahead "$(seconds_of "${before[$city]}")" "$(seconds_of "${after[$city]}")")
    if [ "${seconds[$city]}" = 1 ]; then
        # The plan starts at the first notch, a moment after the first reading.
        [ "$moved" -ge 3600 ] && [ "$moved" -le 3630 ] ||
            fail "$city moved from ${before[$city]} to ${after[$city]}, not an hour"
    else
        [ "$moved" -eq 3600 ] || [ "$moved" -eq 3660 ] ||
            fail "$city moved from ${before[$city]} to ${after[$city]}, not an hour"
    fi
    echo "check_plan: $city ${before[$city]} -> ${after[$city]} ($(info_of "$city" | cut -c1-24)...)"
done
# The clocks no longer follow the machine's clock.
sleep 1.5
for city in "${!window[@]}"; do
    [ "$(time_of "$city")" = "${after[$city]}" ] || fail "$city went on from ${after[$city]} to $(time_of "$city")"
done
import -window root "$shots/plan-mode.png"
for city in London Bombay "New York"; do
    eval "$(xdotool getwindowgeometry --shell "${window[$city]}")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shots/plan-mode-${city// /-}.png"
done

# --- Esc on a clock: back to now ---------------------------------------------------------------
xdotool windowactivate --sync "${window[Bombay]}" 2>/dev/null || xdotool windowfocus --sync "${window[Bombay]}"
xdotool key Escape
unplanned() {
    local info
    for city in "${!window[@]}"; do
        info=$(info_of "$city")
        [[ "$info" != "+"* && "$info" != "−"* ]] || return 1
    done
}
for _ in $(seq 50); do unplanned && break; sleep 0.1; done
unplanned || fail "Esc left the clocks planning"
for city in "${!window[@]}"; do
    shown=$(seconds_of "$(time_of "$city")")
    off=$(ahead "$shown" "$(now_in "${zone[$city]}")")
    limit=5
    [ "${seconds[$city]}" = 0 ] && limit=65
    [ "$off" -le "$limit" ] || fail "$city shows $(time_of "$city") after Esc, not the time there now"
done
echo "check_plan: Esc brought every clock back to now"
import -window root "$shots/plan-ended.png"

# --- Ctrl+Shift+C: one line per clock, in reading order ----------------------------------------
printf 'nothing yet' | xclip -selection primary
copied=""
for attempt in 1 2 3; do
    xdotool key ctrl+shift+c
    for _ in $(seq 30); do
        copied=$(xclip -o 2>/dev/null)
        [ "$(printf '%s\n' "$copied" | grep -c .)" -eq 3 ] && break
        sleep 0.1
    done
    declare -A now=()
    for city in "${!window[@]}"; do now[$city]=$(time_of "$city"); done
    ok=1
    i=0
    for city in Bombay London "New York"; do
        i=$((i + 1))
        line=$(printf '%s\n' "$copied" | sed -n "${i}p")
        hm=${now[$city]:0:5}
        suffix=""
        [[ "${now[$city]}" == *M ]] && suffix=" ${now[$city]: -2}"
        [[ "$line" =~ ^(Sun|Mon|Tue|Wed|Thu|Fri|Sat)\ [0-9]{1,2}\ [A-Z][a-z]{2}\ $hm$suffix\ \ $city\ \(GMT[^\)]*\)$ ]] ||
            ok=""
    done
    [ -n "$ok" ] && break
done
[ -n "$ok" ] || fail "the clipboard does not hold the three clocks' times in reading order:
$copied"
[ "$(xclip -o -selection clipboard)" = "$copied" ] || fail "the clipboard and the selection differ"
echo "check_plan: Ctrl+Shift+C copied:"
printf '%s\n' "$copied" | sed 's/^/    /'
