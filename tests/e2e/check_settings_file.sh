#!/usr/bin/env bash
# Settings files that are not plain files, on the real program:
#  - registry.reg as a symbolic link to a missing file (in a missing folder): the first start runs,
#    and at SIGTERM the save creates the target (its folders 0700, the file 0600); the link stays.
#  - registry.reg as a named pipe: the start-up ends with status 1 and a message naming the file,
#    without waiting for a writer.
source "$(dirname "$0")/lib.sh"

settings=$(settings_file)
log=""
trap 'exec 3>&- 2>/dev/null; e2e_cleanup' EXIT

has_ended() { ! kill -0 "$app" 2>/dev/null; }

# Waits (bounded) for the program to end; sets status to its exit status.
wait_for_end() {
    wait_for "$1" has_ended || fail "$2"
    wait "$app"
    status=$?
    app=""
}

# --- a dangling symbolic link ---------------------------------------------------------------------
mkdir -p "$XDG_CONFIG_HOME/velmora"
target="$E2E_TMP/dotfiles/velmora/registry.reg"
ln -s "$target" "$settings"
log="$E2E_TMP/dangling_link.log"
start_app

# The link points nowhere: a first start, with the first clock's Configure dialog open.
dialog=""
wait_for 900 visible_window '^Configure Clock$' >/dev/null || fail "no Configure dialog at a first start through a dangling link"
for ((attempt = 0; attempt < 5; attempt++)); do
    dialog=$(visible_window '^Configure Clock$') || break
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || xdotool windowfocus --sync "$dialog" >/dev/null 2>&1
    xdotool key --clearmodifiers Return
    wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Configure Clock\$' >/dev/null 2>&1" && break
done
visible_window '^Configure Clock$' >/dev/null && fail "the Configure dialog did not take OK"
wait_for 100 visible_window '^Velmora$' >/dev/null || fail "no clock window after the first clock's dialog"
[ -e "$target" ] && fail "the link's target was written before the program ended"

kill -TERM "$app"
wait_for_end 300 "the program did not end within 30 s of SIGTERM"
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"
[ -L "$settings" ] || fail "the settings file is no longer a symbolic link"
[ "$(readlink "$settings")" = "$target" ] || fail "the link now points to '$(readlink "$settings")'"
[ -f "$target" ] || fail "the link's target $target was not created"
grep -q '"Number of Clocks"=dword:00000001' "$target" || fail "the target does not hold the clock set"
[ "$(stat -c %a "$target")" = 600 ] || fail "the target's mode is $(stat -c %a "$target"), expected 600"
for folder in "$E2E_TMP/dotfiles" "$E2E_TMP/dotfiles/velmora"; do
    [ "$(stat -c %a "$folder")" = 700 ] || fail "the folder $folder has mode $(stat -c %a "$folder"), expected 700"
done
echo "check_settings_file: a dangling link's target is created at SIGTERM and the link stays"

# --- a named pipe -------------------------------------------------------------------------------
rm -f "$settings"
mkfifo "$settings" || fail "cannot make a named pipe"
log="$E2E_TMP/named_pipe.log"
start_app

# The refusal comes on standard error without a writer on the pipe.
if ! wait_for 300 grep -q "not a regular file" "$log"; then
    exec 3<>"$settings" # lets a waiting open() go on, so that the program can be ended
    fail "no message within 30 s: the start-up waits on the named pipe"
fi
grep -q "$settings" "$log" || fail "the message does not name the settings file"
# The start-up failure may be shown in a box first; it is dismissed.
box_or_end() { has_ended || error_box; }
wait_for 100 box_or_end
if ! has_ended && box=$(error_box); then
    dismiss_box "$box" || fail "the start-up failure's box did not take Enter"
fi
wait_for_end 100 "the program did not end after refusing the named pipe"
[ "$status" -eq 1 ] || fail "refusing the named pipe ended with status $status, expected 1"
[ -p "$settings" ] || fail "the named pipe was replaced"
echo "check_settings_file: a named pipe ends the start-up with status 1 and a message"
exit 0
