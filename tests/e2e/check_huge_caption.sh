#!/usr/bin/env bash
# A settings file of 64 MiB whose information template is nearly all of it: the program starts,
# shows its clock, stays responsive, ends on SIGTERM within a bounded time, and saves the template
# back whole. Start-up time and peak memory are printed for the record.
source "$(dirname "$0")/lib.sh"

folder=$(settings_dir)
file=$(settings_file)
mkdir -p "$folder"
chmod 700 "$folder"

# The file: one clock whose "CaptionString2" holds words up to 64 MiB in all.
# The keys above the version key are written as a save writes them, and a little room is left for
# the date text that the save fills in: the file saved back stays within what a start reads (a save
# that would pass it fails and keeps the old file).
header='REGEDIT4

[HKEY_CURRENT_USER\Software]

[HKEY_CURRENT_USER\Software\Orvanti]

[HKEY_CURRENT_USER\Software\Orvanti\Velmora]

[HKEY_CURRENT_USER\Software\Orvanti\Velmora\2.4]
"Number of Clocks"=dword:00000001
"Hiden"=dword:00000000

[HKEY_CURRENT_USER\Software\Orvanti\Velmora\2.4\Clocks]

[HKEY_CURRENT_USER\Software\Orvanti\Velmora\2.4\Clocks\0]
"Clock.Left"=dword:00000064
"Clock.Top"=dword:00000050
"TimeZone"=dword:0000002c
"DST Info"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00
"TimeZoneCaption"="(GMT) London"
"CaptionString"="$WEEKDAY in $CITY"
'
footer='
"Time.Color"=dword:80000015
"Time.Font.Color"=dword:80000009
"GMTString"="GMT"
"DateString"=""
"CityString"="London"
"Hour24"=dword:00000001
"ShowSeconds"=dword:00000001
'
limit=$((64 * 1024 * 1024))
prefix='"CaptionString2"="$WEEKDAY in London, '
room=$((limit - ${#header} - ${#footer} - ${#prefix} - 1 - 128))
{
    printf '%s' "$header" "$prefix"
    yes 'a long line of words ' | tr -d '\n' | head -c "$room"
    printf '"'
    printf '%s' "$footer"
} >"$file"
size=$(stat -c %s "$file")
[ "$size" -le "$limit" ] && [ "$size" -gt $((limit - 1024)) ] || fail "the prepared file has $size bytes"
grep -a '^"CaptionString2"=' "$file" >"$E2E_TMP/template.before"

start=$(date +%s%N)
start_app

# The clock must show (bounded: 60 s even on a loaded machine with sanitizers).
window=""
find_clock() {
    app_runs || return 0
    window=$(clock_ids | head -n 1)
    [ -n "$window" ]
}
wait_for 600 find_clock
app_runs || fail "the program ended during start-up"
[ -n "$window" ] || fail "no clock window within 60 s"
shown=$(date +%s%N)
echo "check_huge_caption: clock shown $(((shown - start) / 1000000)) ms after the start"

# Its width is that of what a screen can show, not of the whole line.
width=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH=/{print $2}')
[ -n "$width" ] && [ "$width" -le $((1280 + 64)) ] || fail "the clock is $width pixels wide"

# The GUI thread answers: the seconds text changes between two looks at the window.
first=$(import -window "$window" rgb:- 2>/dev/null | md5sum)
ticked() { [ "$(import -window "$window" rgb:- 2>/dev/null | md5sum)" != "$first" ]; }
wait_for 100 ticked || fail "the clock did not tick within 10 s"

peak=$(awk '/^VmHWM:/{print $2}' "/proc/$app/status" 2>/dev/null)
echo "check_huge_caption: peak resident memory ${peak:-?} kB"

kill -TERM "$app"
ends_within 30000 || fail "the program did not end within 30 s of SIGTERM"
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"

grep -a '^"CaptionString2"=' "$file" >"$E2E_TMP/template.after"
cmp -s "$E2E_TMP/template.before" "$E2E_TMP/template.after" ||
    fail "the template was not saved back whole ($(stat -c %s "$E2E_TMP/template.after") bytes)"
echo "check_huge_caption: the 64 MiB template was saved back whole"
exit 0
