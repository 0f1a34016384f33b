#!/usr/bin/env bash
# Custom daylight-saving rules survive a restart of the real program byte for byte: forms other
# than the zone's default (Auckland, Santiago, Rio) and forms the Clock Adjust page cannot show
# (a Sunday-on-or-after start in New York, day 40 in Cairo).
source "$(dirname "$0")/lib.sh"

mkdir -p "$(settings_dir)"
file=$(settings_file)

clock() { # index, left, zone (hex), caption, DST Info
    cat <<CLOCK

[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\$1]
"Clock.Left"=dword:$2
"Clock.Top"=dword:00000064
"TimeZone"=dword:$3
"DST Info"=hex:$5
"TimeZoneCaption"="$4"
"CaptionString"="\$CITY"
"CaptionString2"="x"
"Time.Color"=dword:00800000
"Time.Font.Color"=dword:0000ffff
"GMTString"=""
"DateString"=""
"CityString"=""
"Hour24"=dword:00000001
"ShowSeconds"=dword:00000000
CLOCK
}

{
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n'
    printf '"Number of Clocks"=dword:00000005\n"Hiden"=dword:00000000\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks]\n'
    clock 0 00000010 0000007c "(GMT +12:00) Auckland" 01,00,ff,ff,00,0a,00,00,3c,00,fe,ff,00,04,03,00
    clock 1 000000c8 0000001e "(GMT -04:00) Santiago" 01,00,ff,ff,00,0a,00,00,3c,00,fe,ff,00,03,00,00
    clock 2 00000180 00000023 "(GMT -03:00) Rio De Janeiro" 01,00,03,00,02,0a,00,00,3c,00,14,00,13,02,00,00
    clock 3 00000240 0000001a "(GMT -05:00) New York" 01,00,fd,ff,00,03,02,08,3c,00,ff,ff,00,0b,02,00
    clock 4 00000300 0000003c "(GMT +02:00) Cairo" 01,00,28,00,27,05,00,00,3c,00,01,00,00,0a,00,00
} >"$file"
grep '"DST Info"' "$file" >"$E2E_TMP/before.txt"

start_app
wait_for 200 clock_count_at_least 5 || fail "$(clock_ids | wc -l) of 5 clock windows appeared"

kill -TERM "$app"
ends_within 10000 || fail "the program did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"

grep '"DST Info"' "$file" >"$E2E_TMP/after.txt"
diff "$E2E_TMP/before.txt" "$E2E_TMP/after.txt" >&2 || fail "daylight-saving rules changed across a restart"
echo "check_custom_rules: 5 custom rules kept across a restart"
