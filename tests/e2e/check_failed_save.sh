#!/usr/bin/env bash
# A save that fails at SIGTERM is reported on standard error, naming the settings file, and ends the
# program with status 1 instead of a box; the old settings file stays as it was.
source "$(dirname "$0")/lib.sh"

fresh_config readonly "$DATA/two_clocks.reg"
start_app
wait_for 100 clock_count_is 2 || fail "the clocks did not appear"
# The settings folder cannot take a new file (root writes into read-only folders, so the folder
# is swapped for a plain file there).
if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$(settings_dir)"
    kept="$(settings_file)"
else
    mv "$(settings_dir)" "$(settings_dir).away"
    : >"$(settings_dir)"
    kept="$(settings_dir).away/registry.reg"
fi
kill -TERM "$app"
ends_within 3000 || fail "a failed save at SIGTERM left the program running (a box?)"
[ "$status" -eq 1 ] || fail "a failed save at SIGTERM ended the program with status $status, expected 1"
grep -q "$(settings_dir)" "$log" || fail "the failed save's message does not name the settings file"
cmp -s "$kept" "$DATA/two_clocks.reg" || fail "the old settings file was changed by the failed save"
echo "$CHECK: a failed save at SIGTERM is reported on standard error and ends the program with status 1"
