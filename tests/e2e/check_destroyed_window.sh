#!/usr/bin/env bash
# A clock window destroyed by another program ends the program with the whole set saved.
source "$(dirname "$0")/lib.sh"

fresh_config destroyed "$DATA/two_clocks.reg"
start_app
wait_for 100 clock_count_is 2 || fail "the clocks did not appear"
xdotool windowclose "$(clock_ids | head -n 1)"
ends_within 3000 || fail "the program went on with a clock window destroyed from outside"
[ "$status" -eq 0 ] || fail "a destroyed clock window ended the program with status $status"
grep -q '"Number of Clocks"=dword:00000002' "$(settings_file)" &&
    grep -Eq '"DateString"="[A-Z][a-z]+day, ' "$(settings_file)" ||
    fail "the set was not saved when a clock window was destroyed from outside"
echo "$CHECK: a clock window destroyed from outside ends the program with the whole set saved"
