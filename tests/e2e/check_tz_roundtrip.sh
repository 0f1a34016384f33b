#!/usr/bin/env bash
# A settings file written by a build that knows nothing of the time-zone database mode loads and
# is saved again (on SIGTERM) byte for byte the same: no "TimeZoneName" value appears and no
# other value changes. A file whose clocks follow the database keeps those names as well, and an
# unknown name is reported in the error box and kept.
# Environment: VELMORA, DISPLAY (Xvfb with a window manager and a tray), E2E_TMP, E2E_ROOT.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_CONFIG_HOME="$E2E_TMP/config"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
settings="$XDG_CONFIG_HOME/velmora/registry.reg"
mkdir -p "$XDG_CONFIG_HOME/velmora"

app=""
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_tz_roundtrip: FAILED: $*" >&2
    [ -f "$E2E_TMP/velmora.log" ] && cat "$E2E_TMP/velmora.log" >&2
    exit 1
}

# Starts the program on the file $1, waits for $2 visible clocks, lets them tick, ends it with
# SIGTERM and compares the saved file with $1. With $3, first waits for the error box whose text
# contains $3 and closes it with Enter.
roundtrip() {
    local original=$1 clocks=$2 box=${3:-} shown=0
    cp "$original" "$settings"
    "$VELMORA" >"$E2E_TMP/velmora.log" 2>&1 &
    app=$!
    if [ -n "$box" ]; then
        local reported=""
        for _ in $(seq 100); do
            grep -qF "$box" "$E2E_TMP/velmora.log" && { reported=1; break; }
            kill -0 "$app" 2>/dev/null || fail "the program ended at start-up on $(basename "$original")"
            sleep 0.2
        done
        [ -n "$reported" ] || fail "no message with '$box' for $(basename "$original")"
        sleep 0.5 # the box takes the focus
        xdotool key Return
    fi
    for _ in $(seq 100); do
        shown=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | wc -l)
        [ "$shown" -ge "$clocks" ] && break
        kill -0 "$app" 2>/dev/null || fail "the program ended at start-up on $(basename "$original")"
        sleep 0.2
    done
    [ "$shown" -ge "$clocks" ] || fail "$shown of $clocks clocks shown for $(basename "$original")"
    sleep 1 # a few ticks
    kill -TERM "$app"
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "the program did not end on SIGTERM"
    wait "$app"
    local status=$?
    app=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"
    if ! cmp -s "$original" "$settings"; then
        diff "$original" "$settings" >&2
        fail "$(basename "$original") was not saved byte for byte as it was loaded"
    fi
    echo "check_tz_roundtrip: $(basename "$original") saved byte for byte as loaded"
}

roundtrip "$E2E_ROOT/tests/e2e/tz_roundtrip.reg" 3

# The same set with the first two clocks on the database: the names come back verbatim.
sed -e '/^"ShowSeconds"=dword:00000001$/a "TimeZoneName"="Europe/London"' \
    -e '/^"CityString"="New York"$/,/^"ShowSeconds"/{/^"ShowSeconds"/a "TimeZoneName"="America/New_York"
}' "$E2E_ROOT/tests/e2e/tz_roundtrip.reg" >"$E2E_TMP/database.reg"
[ "$(grep -c '^"TimeZoneName"=' "$E2E_TMP/database.reg")" -eq 2 ] || fail "could not prepare database.reg"
roundtrip "$E2E_TMP/database.reg" 3

# A name the database does not have is reported, naming the clock and the name; the clock runs on
# its rule and the name is saved back as it was.
sed -e 's|"TimeZoneName"="America/New_York"|"TimeZoneName"="America/New_Yrok"|' "$E2E_TMP/database.reg" \
    >"$E2E_TMP/unknown.reg"
roundtrip "$E2E_TMP/unknown.reg" 3 'Clock 1 ("(GMT -05:00) New York", key \Software\Orvanti\Velmora\2.4\Clocks\1) names the time zone "America/New_Yrok"'
exit 0
