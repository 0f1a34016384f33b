#!/usr/bin/env bash
# The program in German (LANG=de_DE.UTF-8): the clock's menu opens the Configure dialog by the
# access key of "Konfigurieren..." (K; in English it is C), the dialog is titled "Uhr konfigurieren"
# and keeps its fixed size on each of its pages, the colour pop-up's "Weitere..." (W) opens Qt's
# colour dialog under the title Qt's German catalogue gives it, and the tray menu and the About box
# open as well. Screenshots of each are left for a look (the unit test app_tst_translations checks
# that every text fits its control). Then Qt's own options: -reverse and -style Fusion are taken
# by Qt, -platform offscreen runs the program without a window on the display, and an unknown
# single-dash option still prints the usage and exits 2.
source "$(dirname "$0")/lib.sh"

locale -a 2>/dev/null | grep -qix 'de_DE.utf8' ||
    fail "the locale de_DE.UTF-8 is not generated (scripts/test generates it through scripts/deps.sh)"
lconvert=/usr/lib/qt6/bin/lconvert
qt_catalogue=/usr/share/qt6/translations/qtbase_de.qm
[ -x "$lconvert" ] || fail "lconvert is missing (package qt6-l10n-tools, in scripts/deps.sh)"
[ -f "$qt_catalogue" ] || fail "Qt's German catalogue is missing (package qt6-translations-l10n, in scripts/deps.sh)"
# The colour dialog's title as Qt's own German catalogue has it.
colour_title=$("$lconvert" -i "$qt_catalogue" -of ts -o - | python3 -c '
import sys, xml.etree.ElementTree as tree
for context in tree.parse(sys.stdin).getroot():
    if context.findtext("name") == "QColorDialog":
        for message in context.iter("message"):
            if message.findtext("source") == "Select Color":
                print(message.findtext("translation"))
')
[ -n "$colour_title" ] && [ "$colour_title" != "Select Color" ] ||
    fail "Qt's German catalogue has no title for the colour dialog"

focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null; }
# close_with ID KEY WHAT: the window is given KEY and goes.
close_with() {
    focus "$1"
    xdotool key "$2"
    wait_for 50 window_gone "$1" || fail "$2 did not close $3"
}

export LANG=de_DE.UTF-8
fresh_config german "$DATA/two_clocks.reg"
start_app
wait_for 100 clock_count_is 2 || fail "the clocks did not appear"

# The clock's menu (right button on the time text of London, at 100, 80).
before=$(program_windows)
xdotool mousemove 160 92 click 3
menu=""
find_menu() { menu=$(new_window "$before"); }
wait_for 50 find_menu || fail "a right click on the clock opened no menu"
screenshot clock-menu
xdotool key k
wait_for 100 visible_window '^Uhr konfigurieren$' ||
    fail "K in the clock's menu opened no Configure dialog titled \"Uhr konfigurieren\""
dialog=$(visible_window '^Uhr konfigurieren$')
focus "$dialog"
echo "$CHECK: the clock's menu is German: K (Konfigurieren...) opened \"Uhr konfigurieren\""

# Every page, at the dialog's fixed size.
for page in 1 2 3; do
    read -r _ _ dw dh < <(geometry_of "$dialog")
    [ "$dw" -eq 391 ] && [ "$dh" -eq 296 ] || fail "page $page: the dialog is ${dw}x$dh, not 391x296"
    sleep 0.5 # the page is drawn before it is taken
    screenshot "configure-page-$page"
    xdotool key --clearmodifiers ctrl+Tab
done
echo "$CHECK: the German dialog keeps 391x296 on its three pages"

# Back on the first page: the foreground colour button (272, 184 on the page) opens the pop-up.
read -r dx dy _ _ < <(geometry_of "$dialog")
before=$(program_windows)
xdotool mousemove $((dx + 8 + 2 + 272 + 20)) $((dy + 8 + 22 + 184 + 12)) click 1
popup=""
find_popup() { popup=$(new_window "$before"); }
wait_for 50 find_popup || fail "the colour button opened no pop-up"
sleep 0.3
screenshot colour-pop-up
xdotool key w
wait_for 100 visible_window "^$colour_title\$" ||
    fail "W (Weitere...) in the colour pop-up opened no colour dialog titled \"$colour_title\""
colour=$(visible_window "^$colour_title\$")
sleep 0.5
screenshot colour-dialog
close_with "$colour" Escape "the colour dialog"
echo "$CHECK: Qt's colour dialog opened from \"Weitere...\" as \"$colour_title\""
close_with "$dialog" Escape "the Configure dialog"

# The About box from the clock's menu (Über..., the third item), then the tray menu.
before=$(program_windows)
xdotool mousemove 160 92 click 3
wait_for 50 find_menu || fail "a right click on the clock opened no menu the second time"
screenshot clock-menu-again
xdotool key Down Down Down Return
wait_for 100 visible_window '^Über Velmora$' || fail "the third item of the clock's menu opened no \"Über Velmora\""
about=$(visible_window '^Über Velmora$')
sleep 0.5
screenshot about-box
close_with "$about" Return "the About box"
icon=""
find_icon() { icon=$(tray_icon); }
wait_for 50 find_icon || fail "no tray icon in trayer"
before=$(program_windows)
xdotool mousemove --window "$icon" 8 8 click 3
wait_for 30 find_menu || fail "a right click on the tray icon opened no menu"
screenshot tray-menu
xdotool key Escape
kill -TERM "$app"
ends_within 5000 || fail "the program did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "the program ended with status $status on SIGTERM"
echo "$CHECK: the About box (\"Über Velmora\") and the tray menu opened in German"

# Qt's own options, in English again.
export LANG=C.UTF-8
fresh_config qt-options "$DATA/two_clocks.reg"
start_app -reverse -style Fusion
wait_for 100 clock_count_is 2 || fail "with -reverse -style Fusion the clocks did not appear"
before=$(program_windows)
xdotool mousemove 160 92 click 3
wait_for 50 find_menu || fail "with -reverse -style Fusion a right click on the clock opened no menu"
screenshot reverse-fusion-clock-menu
xdotool key Escape
kill -TERM "$app"
ends_within 5000 || fail "the program with -reverse -style Fusion did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "the program with -reverse -style Fusion ended with status $status"
echo "$CHECK: -reverse -style Fusion are taken by Qt"

# -platform offscreen: the program runs without a window on the display; a second start finds it
# running and is answered.
fresh_config offscreen "$DATA/two_clocks.reg"
start_app -platform offscreen
# Asked only once the copy listens (the lock file beside its settings names its socket): a second start made before the first has
# claimed the settings file would become the running copy itself. Each ask is bounded.
listening() {
    local socket
    socket=$(head -n1 "$(settings_dir)/.registry.reg.lock" 2>/dev/null)
    app_runs && [ -n "$socket" ] && [ -S "$socket" ]
}
wait_for 200 listening || fail "the program run with -platform offscreen did not start listening"
answered() { [ "$(timeout 20 "$VELMORA" 2>/dev/null)" = "Velmora is already running." ]; }
wait_for 100 answered || fail "the program run with -platform offscreen did not answer a second start"
app_runs || fail "the program with -platform offscreen ended"
[ -z "$(program_windows)" ] || fail "with -platform offscreen the program put windows on the display"
kill -TERM "$app"
ends_within 5000 || fail "the program with -platform offscreen did not end on SIGTERM"
[ "$status" -eq 0 ] || fail "the program with -platform offscreen ended with status $status"
echo "$CHECK: -platform offscreen runs the program off the display"

"$VELMORA" -bogus >"$E2E_TMP/bogus.out" 2>"$E2E_TMP/bogus.err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with status $status, not 2"
grep -q "Unknown option 'bogus'" "$E2E_TMP/bogus.err" && grep -q '^Usage: velmora' "$E2E_TMP/bogus.err" ||
    fail "an unknown option did not print the usage on standard error: $(cat "$E2E_TMP/bogus.err")"
[ -s "$E2E_TMP/bogus.out" ] && fail "an unknown option printed on standard output"
echo "$CHECK: an unknown option prints the usage on standard error and exits 2"
exit 0
