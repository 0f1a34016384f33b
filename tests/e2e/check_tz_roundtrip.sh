#!/usr/bin/env bash
# A settings file written by a build that knows nothing of the time-zone database mode loads and
# is saved again (on SIGTERM) byte for byte the same: no "TimeZoneName" value appears and no
# other value changes. A file whose clocks follow the database keeps those names as well, and an
# unknown name is reported in the error box and kept.
source "$(dirname "$0")/lib.sh"

settings=$(settings_file)
mkdir -p "$(settings_dir)"

# Starts the program on the file $1, waits for $2 visible clocks, lets them tick, ends it with
# SIGTERM and compares the saved file with $1. With $3, first waits for the error box whose text
# contains $3 and closes it with Enter.
roundtrip() {
    local original=$1 clocks=$2 text=${3:-} box="" before
    cp "$original" "$settings"
    start_app
    if [ -n "$text" ]; then
        wait_for 200 grep -qF "$text" "$log"
        app_runs || fail "the program ended at start-up on $(basename "$original")"
        grep -qF "$text" "$log" || fail "no message with '$text' for $(basename "$original")"
        find_box() { box=$(error_box); }
        wait_for 100 find_box || fail "no error box for $(basename "$original")"
        dismiss_box "$box" || fail "the error box did not take Enter"
    fi
    wait_for 200 clock_count_at_least "$clocks"
    app_runs || fail "the program ended at start-up on $(basename "$original")"
    clock_count_at_least "$clocks" || fail "$(clock_ids | wc -l) of $clocks clocks shown for $(basename "$original")"
    # A few ticks: the seconds of the first clock change twice.
    for _ in 1 2; do
        before=$(import -window root -crop 100x20+110+82 rgb:- 2>/dev/null | md5sum)
        ticked() { [ "$(import -window root -crop 100x20+110+82 rgb:- 2>/dev/null | md5sum)" != "$before" ]; }
        wait_for 30 ticked || fail "the clocks did not tick"
    done
    kill -TERM "$app"
    ends_within 10000 || fail "the program did not end on SIGTERM"
    [ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"
    if ! cmp -s "$original" "$settings"; then
        diff "$original" "$settings" >&2
        fail "$(basename "$original") was not saved byte for byte as it was loaded"
    fi
    echo "$CHECK: $(basename "$original") saved byte for byte as loaded"
}

roundtrip "$DATA/tz_roundtrip.reg" 3

# The same set with the first two clocks on the database: the names come back verbatim.
sed -e '/^"ShowSeconds"=dword:00000001$/a "TimeZoneName"="Europe/London"' \
    -e '/^"CityString"="New York"$/,/^"ShowSeconds"/{/^"ShowSeconds"/a "TimeZoneName"="America/New_York"
}' "$DATA/tz_roundtrip.reg" >"$E2E_TMP/database.reg"
[ "$(grep -c '^"TimeZoneName"=' "$E2E_TMP/database.reg")" -eq 2 ] || fail "could not prepare database.reg"
roundtrip "$E2E_TMP/database.reg" 3

# A name the database does not have is reported, naming the clock and the name; the clock runs on
# its rule and the name is saved back as it was.
sed -e 's|"TimeZoneName"="America/New_York"|"TimeZoneName"="America/New_Yrok"|' "$E2E_TMP/database.reg" \
    >"$E2E_TMP/unknown.reg"
roundtrip "$E2E_TMP/unknown.reg" 3 'Clock 1 ("(GMT -05:00) New York", key \Software\Orvanti\Velmora\2.4\Clocks\1) names the time zone "America/New_Yrok"'
exit 0
