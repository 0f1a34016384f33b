#!/usr/bin/env bash
# A settings file that cannot be read: an "Application Error" box, then the start-up ends with
# status 1, the message names the line at fault, and the file stays untouched.
source "$(dirname "$0")/lib.sh"

fresh_config corrupt
saved=$(settings_file)
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n"Number of Clocks"=dwrd:1\n' >"$saved"
cp "$saved" "$E2E_TMP/corrupt.reg"
start_app
box=""
find_box() { box=$(visible_window '^Application Error$'); }
wait_for 100 find_box || fail "no \"Application Error\" box for a corrupt settings file"
screenshot application-error
dismiss_box "$box" || fail "the \"Application Error\" box did not take Enter"
ends_within 10000 || fail "the program did not end after its start-up failure"
[ "$status" -eq 1 ] || fail "a failed start-up ended with status $status, expected 1"
grep -q "line 4" "$log" || fail "the start-up failure does not name the line at fault"
cmp -s "$saved" "$E2E_TMP/corrupt.reg" || fail "the corrupt settings file was changed"
echo "$CHECK: a corrupt settings file ends the start-up with status 1 and stays untouched"
