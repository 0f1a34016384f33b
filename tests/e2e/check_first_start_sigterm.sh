#!/usr/bin/env bash
# SIGTERM while the first clock's Configure dialog runs (a first start) saves that clock and ends
# the program at once.
source "$(dirname "$0")/lib.sh"

fresh_config first
start_app
wait_for 100 visible_window '^Configure Clock$' || fail "the first start opened no Configure dialog"
screenshot first-start
kill -TERM "$app"
ends_within 3000 || fail "SIGTERM during the first clock's dialog did not end the program within 3 s"
[ "$status" -eq 0 ] || fail "SIGTERM during the first clock's dialog ended the program with status $status"
grep -q '"Number of Clocks"=dword:00000001' "$(settings_file)" ||
    fail "SIGTERM during the first clock's dialog did not save the clock"
echo "$CHECK: SIGTERM during the first clock's dialog saved and ended the program in $took ms"
