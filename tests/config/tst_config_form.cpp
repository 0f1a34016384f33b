// The Configure Clock dialog: zone list, find, modal results, focus, placement and layout.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/config_form.h"
#include "config/win95_color_button.h"
#include "config_form_controls.h"
#include "config_form_fixture.h"
#include "engine/clock_settings.h"
#include "engine/color.h"
#include "engine/dst.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "zones.h"

using velmora::TConfigForm;
using velmora::test::Controls;

namespace {

using namespace velmora::test::zones;

// Runs `action` on the open modal dialog once the event loop is running, then returns what
// ShowModal returned. A dialog still open long after the action (a failed check) is ended with -1,
// so that a failure cannot hang the test.
int RunModal(TConfigForm& form, const std::function<void()>& action) {
    QTimer fallback;
    fallback.setSingleShot(true);
    // QDialog's own results are 1 for Accepted and 0 for Rejected, so -1 cannot be mistaken for
    // either by the caller's comparison.
    QObject::connect(&fallback, &QTimer::timeout, &form, [&form] { form.done(-1); });
    // Started before ShowModal, which blocks until the dialog ends. Twenty seconds leaves room for
    // the wait for exposure and for the action itself.
    fallback.start(20000);
    // A zero timer fires only when an event loop runs, here the one inside ShowModal. A QVERIFY
    // that fails in this lambda returns from the lambda alone: the action is skipped, the dialog
    // stays open and the fallback timer ends it.
    QTimer::singleShot(0, &form, [&form, action] {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        action();
    });
    return form.ShowModal();
}

// Scrolls before measuring, because visualItemRect gives viewport coordinates that depend on the
// scroll position; a row out of sight would give a point outside the viewport. The row must exist,
// since item() returns null for one out of range.
QPoint RowCentre(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

} // namespace

// Drives the real dialog with synthesised keys and clicks or by direct calls, then reads the
// outcome from its controls. Tests of closing go through RunModal, the others show the form
// without blocking or do not show it at all. Each data row gets a new form, so the expected values
// count from the state that createdState pins down.
class ConfigFormTest : public QObject, velmora::test::ConfigFormFixture {
    Q_OBJECT

private:
private slots:
    void init() { StartForm(); }
    void cleanup() {
        // Fetched in a statement of its own so that it is certain to be read before StopForm runs.
        const char* error = FirstError();
        QVERIFY2(StopForm(), error);
    }

    // The state of a dialog that no clock has been loaded into. Other tests lean on it: Bombay as
    // the starting zone, the Time Zone page in front and the daylight saving box clear.
    void createdState() {
        QCOMPARE(Form->windowTitle(), QStringLiteral("Configure Clock"));
        QCOMPARE(Form->size(), QSize(391, 296));
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog, which
        // the fixed coordinates in layout_data depend on.
        QCOMPARE(Form->minimumSize(), QSize(391, 296));
        QCOMPARE(Form->maximumSize(), QSize(391, 296));
        QCOMPARE(Form->font().pixelSize(), velmora::platform::FormFont().pixelSize());

        // Rows run from 0 to 130. A zone's number is its row in this list, so the first, last and
        // selected texts together show that the order has not shifted.
        QCOMPARE(Controls(*Form).TimeZoneListBox->count(), 131);
        QCOMPARE(Controls(*Form).TimeZoneListBox->item(0)->text(), QStringLiteral("(GMT -12:00) Eniwetok"));
        QCOMPARE(Controls(*Form).TimeZoneListBox->item(130)->text(), QStringLiteral("(GMT +12:45) Chatham Island"));
        QCOMPARE(Form->SelectedZone(), Bombay);
        QCOMPARE(Controls(*Form).TimeZoneListBox->item(Bombay)->text(), QStringLiteral("(GMT +05:30) Bombay"));

        QCOMPARE(Controls(*Form).ClockPageControl->count(), 3);
        QCOMPARE(Controls(*Form).ClockPageControl->tabText(0), QStringLiteral("Time Zone"));
        QCOMPARE(Controls(*Form).ClockPageControl->tabText(1), QStringLiteral("Clock Adjust"));
        QCOMPARE(Controls(*Form).ClockPageControl->tabText(2), QStringLiteral("General"));
        QCOMPARE(Controls(*Form).ClockPageControl->currentWidget(), Controls(*Form).TimeZoneTabSheet);

        QVERIFY(Controls(*Form).OKButton->isDefault());
        QVERIFY(Controls(*Form).CancelButton->isEnabled());
        QCOMPARE(Controls(*Form).FindEdit->text(), QString());
        QCOMPARE(Controls(*Form).CaptionEdit->text(), QStringLiteral("$DATE, ($GMT) $CITY"));
        // The buddy links are what carry the access keys of the two labels to their edits.
        QCOMPARE(Controls(*Form).Label1->buddy(), Controls(*Form).FindEdit);
        QCOMPARE(Controls(*Form).Label2->buddy(), Controls(*Form).CaptionEdit);

        QCOMPARE(Controls(*Form).ForeWin95ColorButton->Color(), velmora::engine::clCaptionText);
        QCOMPARE(Controls(*Form).ForeWin95ColorButton->toolTip(), QStringLiteral("Foreground Color"));
        // The two colour buttons differ on purpose in this check: the foreground one has exactly
        // one dialog option, the background one below has none.
        QVERIFY(Controls(*Form).ForeWin95ColorButton->ColorDlgOptions() ==
                QList<velmora::ColorDialogOption>{velmora::ColorDialogOption::cdSolidColor});
        QCOMPARE(Controls(*Form).ForeWin95ColorButton->ButtonCaption(), QStringLiteral("&More..."));
        QCOMPARE(Controls(*Form).BackWin95ColorButton->Color(), velmora::engine::cl3DDkShadow);
        QCOMPARE(Controls(*Form).BackWin95ColorButton->toolTip(), QStringLiteral("Background Color"));
        QVERIFY(Controls(*Form).BackWin95ColorButton->ColorDlgOptions().isEmpty());
        QCOMPARE(Controls(*Form).BackWin95ColorButton->ButtonCaption(), QStringLiteral("&More..."));

        QVERIFY(!Controls(*Form).Hour24CheckBox->isChecked());
        QVERIFY(!Controls(*Form).ShowSecondsCheckBox->isChecked());
        QCOMPARE(Controls(*Form).GeneralGroupBox->title(), QStringLiteral("General Settings"));
        QCOMPARE(Controls(*Form).Hour24CheckBox->text(), QStringLiteral("24 Hour Clock"));
        QCOMPARE(Controls(*Form).ShowSecondsCheckBox->text(), QStringLiteral("Show Seconds"));
    }

    // Each rectangle is relative to the parent named in its row, not to the dialog. A control
    // moved into another container therefore needs both its parent and its coordinates changed
    // here.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        // The control's name doubles as the row's tag, so a failure names the control at once.
        const auto row = [](const char* name, const char* parent, int x, int y, int w, int h) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << QRect(x, y, w, h);
        };
        row("ClockPageControl", "ConfigForm", 8, 8, 377, 249);
        row("OKButton", "ConfigForm", 232, 264, 73, 25);
        row("CancelButton", "ConfigForm", 312, 264, 73, 25);
        row("TimeZoneListBox", "TimeZoneTabSheet", 8, 8, 353, 134);
        row("FindEdit", "TimeZoneTabSheet", 56, 152, 209, 21);
        row("FindNextButton", "TimeZoneTabSheet", 272, 152, 89, 25);
        row("CaptionEdit", "TimeZoneTabSheet", 56, 184, 209, 21);
        row("ForeWin95ColorButton", "TimeZoneTabSheet", 272, 184, 41, 25);
        row("BackWin95ColorButton", "TimeZoneTabSheet", 320, 184, 41, 25);
        row("GeneralGroupBox", "GeneralTabSheet", 8, 8, 353, 57);
        row("Hour24CheckBox", "GeneralGroupBox", 16, 24, 97, 17);
        row("ShowSecondsCheckBox", "GeneralGroupBox", 176, 24, 97, 17);
        row("DSTCheckBox", "ClockAdjustTabSheet", 8, 8, 145, 17);
        row("DSTStartGroupBox", "ClockAdjustTabSheet", 8, 32, 353, 89);
        row("DSTEndGroupBox", "ClockAdjustTabSheet", 8, 128, 353, 89);
        // Both group boxes hold the same arrangement, so one set of coordinates serves the two and
        // only the object names differ.
        for (const char* group : {"DSTStartGroupBox", "DSTEndGroupBox"}) {
            // The fourth character tells the groups apart: "DSTStartGroupBox" has S at index 3,
            // "DSTEndGroupBox" has E.
            const bool start = group[3] == 'S';
            row(start ? "Start1RadioButton" : "RadioButton1", group, 8, 26, 17, 17);
            row(start ? "Start1ComboBox" : "ComboBox1", group, 32, 24, 49, 21);
            row(start ? "Start2ComboBox" : "ComboBox2", group, 144, 24, 81, 21);
            row(start ? "Start3ComboBox" : "ComboBox3", group, 248, 24, 73, 21);
            row(start ? "Start2RadioButton" : "RadioButton2", group, 8, 58, 17, 17);
            row(start ? "Start4ComboBox" : "ComboBox4", group, 32, 56, 49, 21);
            row(start ? "Start5ComboBox" : "ComboBox5", group, 88, 56, 81, 21);
            row(start ? "Start6ComboBox" : "ComboBox6", group, 192, 56, 73, 21);
        }
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        auto* widget = Form->findChild<QWidget*>(name);
        QVERIFY(widget);
        // The parent is compared first because geometry() is measured from it; the same numbers
        // under another parent would be another place on screen.
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), rect);
    }

    // Labels keep their top-left corner, and their text ends before the next control begins.
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<int>("freeUpTo");
        // The last number is the x at which the next control on the line begins, in the same
        // parent's coordinates as the label's position.
        const auto row = [](const char* name, const char* text, int x, int y, int freeUpTo) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << QString::fromLatin1(text) << QPoint(x, y)
                                      << freeUpTo;
        };
        // FindEdit begins at x 56 and this label at 24, which leaves 32 pixels for "Find:". Moving
        // a control in layout_data means changing the matching limit here as well.
        row("Label1", "&Find:", 24, 156, 56);
        row("Label2", "&Caption:", 8, 188, 56);
        // Start2ComboBox begins at x 144, so the text has 144 - 88 = 56 pixels. Label6 to Label8
        // repeat the numbers of Label3 to Label5 because the two group boxes are laid out alike.
        row("Label3", "Sunday in ", 88, 28, 144);
        row("Label4", "at", 232, 28, 248);
        row("Label5", "at", 176, 60, 192);
        row("Label6", "Sunday in ", 88, 28, 144);
        row("Label7", "at", 232, 28, 248);
        row("Label8", "at", 176, 60, 192);
    }

    void labels() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QPoint, topLeft);
        QFETCH(int, freeUpTo);
        auto* label = Form->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), topLeft);
        // Measures what is drawn: the ampersand only marks the access key, and the trailing blank
        // of "Sunday in " leaves no ink. The label's own width is not used, as it may be larger
        // than its text.
        const int inkEnd = label->x() + label->fontMetrics().horizontalAdvance(text.trimmed().remove(QLatin1Char('&')));
        QVERIFY2(inkEnd <= freeUpTo, qPrintable(QString::number(inkEnd)));
    }

    // The laid-out widths hold every text of the form's font, condensed where it is wider.
    void textsFit() {
        for (QComboBox* combo : Form->findChildren<QComboBox*>()) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.rect = combo->rect();
            // Asks the style for the part of the box that shows text, since the frame and the
            // arrow button take up some of the full width.
            const int room = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                                 .width();
            for (int i = 0; i < combo->count(); ++i) {
                const int width = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                // Two pixels are kept spare beyond the text's advance. The message names the box
                // and the item, so the text that is too wide can be found without debugging.
                QVERIFY2(width + 2 <= room, qPrintable(combo->objectName() + QLatin1Char(' ') + combo->itemText(i)));
            }
        }
        for (QCheckBox* box : Form->findChildren<QCheckBox*>()) {
            // The size hint counts the check mark and its spacing as well as the text, so it is
            // compared with the whole width.
            QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->objectName()));
        }
        // Fitting by a different family or a smaller size is ruled out here: the lists must keep
        // the form's font family and pixel height.
        QCOMPARE(Controls(*Form).Start1ComboBox->font().family(), Form->font().family());
        QCOMPARE(Controls(*Form).Start3ComboBox->font().pixelSize(), Form->font().pixelSize());
    }

    void tabOrder() {
        // The order runs through the pages from first to last, whichever page is in front, and
        // ends with the two dialog buttons. A new control in the tab order has to be added here to
        // be checked, as the walk below passes over widgets it does not find in this list.
        const QList<QWidget*> expected = {Controls(*Form).ClockPageControl,
                                          Controls(*Form).TimeZoneListBox,
                                          Controls(*Form).FindEdit,
                                          Controls(*Form).FindNextButton,
                                          Controls(*Form).CaptionEdit,
                                          Controls(*Form).ForeWin95ColorButton,
                                          Controls(*Form).BackWin95ColorButton,
                                          Controls(*Form).DSTCheckBox,
                                          Controls(*Form).Start1RadioButton,
                                          Controls(*Form).Start1ComboBox,
                                          Controls(*Form).Start2ComboBox,
                                          Controls(*Form).Start3ComboBox,
                                          Controls(*Form).Start2RadioButton,
                                          Controls(*Form).Start4ComboBox,
                                          Controls(*Form).Start5ComboBox,
                                          Controls(*Form).Start6ComboBox,
                                          Controls(*Form).RadioButton1,
                                          Controls(*Form).ComboBox1,
                                          Controls(*Form).ComboBox2,
                                          Controls(*Form).ComboBox3,
                                          Controls(*Form).RadioButton2,
                                          Controls(*Form).ComboBox4,
                                          Controls(*Form).ComboBox5,
                                          Controls(*Form).ComboBox6,
                                          Controls(*Form).Hour24CheckBox,
                                          Controls(*Form).ShowSecondsCheckBox,
                                          Controls(*Form).OKButton,
                                          Controls(*Form).CancelButton};
        // One turn of the focus chain from the page control, keeping the controls of the form.
        QList<QWidget*> chain;
        QWidget* widget = Controls(*Form).ClockPageControl;
        // The focus chain is a ring, so the walk ends when it comes back to the page control. A do
        // loop is needed because it also starts there.
        do {
            // Widgets outside the expected list, such as Qt's internal ones, are skipped. A
            // control missing from the ring leaves the chain shorter, and the comparison then
            // fails.
            if (expected.contains(widget) && !chain.contains(widget)) {
                chain << widget;
            }
            widget = widget->nextInFocusChain();
        } while (widget != Controls(*Form).ClockPageControl);
        // Compared as names so that a failure prints a readable control name and not a pointer.
        QList<QString> names;
        for (QWidget* w : chain) {
            names << w->objectName();
        }
        QList<QString> expectedNames;
        for (QWidget* w : expected) {
            expectedNames << w->objectName();
        }
        QCOMPARE(names, expectedNames);
    }

    // Every row starts with Bombay selected, so Bombay as the expected zone means that the text
    // matched nothing and the selection stayed. The rows show that a match must begin at a word:
    // "york" finds New York, while "ork" finds nothing. The offset part is not searched, although
    // "GMT" stands in the list's texts.
    void find_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selected");
        QTest::addRow("first word starting with s") << "s" << Samoa;
        QTest::addRow("typing on keeps the match") << "sa" << Samoa;
        QTest::addRow("blanks around the text") << " Paris " << Paris;
        QTest::addRow("capitals") << "PARIS" << Paris;
        QTest::addRow("tab and newline trimmed") << "\tparis\n" << Paris;
        QTest::addRow("parenthesis of the city part") << "(us" << PacificTime;
        QTest::addRow("word start") << "york" << NewYork;
        QTest::addRow("inside a word") << "ork" << Bombay;
        QTest::addRow("offset part gmt") << "gmt" << Bombay;
        QTest::addRow("offset part +05") << "+05" << Bombay;
        QTest::addRow("empty") << "" << Bombay;
        QTest::addRow("blanks only") << "   " << Bombay;
        // The Kelvin sign lowers to "k" in Unicode, but only A-Z are lowered here.
        QTest::addRow("only A-Z lowered") << QString::fromUtf8("\u212Aabul") << Bombay;
        QTest::addRow("ASCII K") << "Kabul" << 80;
    }

    void find() {
        QFETCH(QString, text);
        QFETCH(int, selected);
        // Setting the text is enough to start the search; no button or key press is involved.
        Controls(*Form).FindEdit->setText(text);
        QCOMPARE(Form->SelectedZone(), selected);
    }

    void findAsYouTypeAndFindNext() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QTest::keyClicks(Controls(*Form).FindEdit, QStringLiteral("s"));
        QCOMPARE(Form->SelectedZone(), Samoa);
        // Typing on searches from a point that still includes the current match. Samoa also fits
        // "sa", so the selection must not move on to the next zone.
        QTest::keyClicks(Controls(*Form).FindEdit, QStringLiteral("a"));
        QCOMPARE(Form->SelectedZone(), Samoa);
        // Find Next, unlike typing, starts after the current match, so the same "sa" now leads to
        // San Francisco.
        QTest::mouseClick(Controls(*Form).FindNextButton, Qt::LeftButton);
        QCOMPARE(Form->SelectedZone(), SanFrancisco);
        QCOMPARE(Controls(*Form).TimeZoneListBox->currentRow(), SanFrancisco);
        // The whole row must lie inside the viewport: a match that is selected but scrolled out of
        // sight would not help the user.
        QVERIFY(Controls(*Form).TimeZoneListBox->viewport()->rect().contains(
            Controls(*Form).TimeZoneListBox->visualItemRect(Controls(*Form).TimeZoneListBox->item(SanFrancisco))));
    }

    // The search does not wrap round. With no further match below Sydney, the selection stays
    // where it is and is not cleared.
    void findNextAfterLastMatchKeepsSelection() {
        Controls(*Form).FindEdit->setText(QStringLiteral("sydney"));
        QCOMPARE(Form->SelectedZone(), Sydney);
        Form->FindNextButtonClick();
        QCOMPARE(Form->SelectedZone(), Sydney);
    }

    void findNextWithoutSelectionStartsAtTheTop() {
        Controls(*Form).FindEdit->setText(QStringLiteral("samoa"));
        // Clears the selection but leaves the find text in place, so the next search has no row to
        // continue from and must begin at row 0.
        Form->SelectZone(-1);
        QCOMPARE(Form->SelectedZone(), -1);
        Form->FindNextButtonClick();
        QCOMPARE(Form->SelectedZone(), Samoa);
    }

    // New York and Paris both have a default daylight saving rule, as doubleClickConfirms and
    // loadThenStore show by the ticked box. The box staying clear here therefore proves that a
    // search moves the selection without loading the zone's rule, which a click on the list does.
    void findDoesNotLoadTheRule() {
        Controls(*Form).FindEdit->setText(QStringLiteral("new york"));
        QCOMPARE(Form->SelectedZone(), NewYork);
        Form->FindNextButtonClick();
        Controls(*Form).FindEdit->setText(QStringLiteral("paris"));
        QCOMPARE(Form->SelectedZone(), Paris);
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
        QVERIFY(!Controls(*Form).DSTStartGroupBox->isEnabled());
        QCOMPARE(Controls(*Form).Start1ComboBox->currentText(), QStringLiteral("First"));
    }

    void selectZoneFromCode() {
        Form->SelectZone(Paris);
        QCOMPARE(Form->SelectedZone(), Paris);
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked()); // no handler ran
        Form->SelectZone(-1);
        QCOMPARE(Form->SelectedZone(), -1);
        // The last row is 130, so 131 is one past the end and selects nothing.
        Form->SelectZone(131);
        QCOMPARE(Form->SelectedZone(), -1);
    }

    // In a plain Qt list with single selection, a Ctrl+click on the selected row deselects it. The
    // dialog must not be left without a zone that way.
    void controlClickKeepsTheSelection() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QListWidget* list = Controls(*Form).TimeZoneListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(list, Bombay));
        QCOMPARE(Form->SelectedZone(), Bombay);
    }

    void doubleClickConfirms() {
        QListWidget* list = Controls(*Form).TimeZoneListBox;
        // Through the window, so that the press, release and double click arrive as a real pair
        // of clicks does.
        const int result = RunModal(*Form, [&] {
            // The position is computed inside the action, when the dialog is exposed and has a
            // window handle. It is mapped from the viewport to the form because the events are
            // sent to the window, which delivers them to the widget under that point.
            const QPoint at = list->viewport()->mapTo(Form.get(), RowCentre(list, Paris));
            QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(Form->SelectedZone(), Paris);
        QVERIFY(Controls(*Form).DSTCheckBox->isChecked()); // the click before the double click loaded Paris
    }

    void enterConfirmsEscapeCancels_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::addRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }

    void enterConfirmsEscapeCancels() {
        QFETCH(int, key);
        QFETCH(int, result);
        // The key goes to the zone list and not to a button, so the test also shows that the list
        // lets Enter and Escape through to the dialog.
        const int shown = RunModal(*Form, [&] { QTest::keyClick(Controls(*Form).TimeZoneListBox, Qt::Key(key)); });
        QCOMPARE(shown, result);
    }

    void buttons_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        QTest::addRow("OK") << true << int(QDialog::Accepted);
        QTest::addRow("Cancel") << false << int(QDialog::Rejected);
    }

    void buttons() {
        QFETCH(bool, ok);
        QFETCH(int, result);
        const int shown = RunModal(*Form, [&] {
            // Clicks the button itself, so the path from button to modal result is covered, and
            // not just accept() or reject().
            QTest::mouseClick(ok ? Controls(*Form).OKButton : Controls(*Form).CancelButton, Qt::LeftButton);
        });
        QCOMPARE(shown, result);
    }

    // With Cancel disabled, Escape must do nothing, whether pressed in the list or in an edit, and
    // nor must a click on the button. The title bar's close box is still a way out and gives
    // Rejected.
    void cancelDisabled() {
        Controls(*Form).CancelButton->setEnabled(false);
        bool stillOpen = false;
        const int result = RunModal(*Form, [&] {
            QTest::keyClick(Controls(*Form).TimeZoneListBox, Qt::Key_Escape);
            QTest::keyClick(Controls(*Form).CaptionEdit, Qt::Key_Escape);
            QTest::mouseClick(Controls(*Form).CancelButton, Qt::LeftButton);
            // Recorded before close(), because an Escape that wrongly ended the dialog would give
            // the same Rejected result; only this flag tells the two apart.
            stillOpen = Form->isVisible();
            Form->close(); // the title bar's close box
        });
        QVERIFY(stillOpen);
        QCOMPARE(result, int(QDialog::Rejected));
    }

    void zoneListHasFocusWhenFirstShown() {
        Form->show();
        // Waits for the window to be active and not merely exposed, since focusWidget() is tied to
        // the active window.
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        QCOMPARE(QApplication::focusWidget(), Controls(*Form).TimeZoneListBox);
    }

    void pageChangeMovesFocus_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focused");
        QTest::addRow("Clock Adjust") << 1 << "DSTCheckBox";
        QTest::addRow("General") << 2 << "Hour24CheckBox";
        // A new form already shows page 0, so the test function has to leave that page before it
        // can come back to it.
        QTest::addRow("back to Time Zone") << 0 << "TimeZoneListBox";
    }

    void pageChangeMovesFocus() {
        QFETCH(int, page);
        QFETCH(QString, focused);
        Form->show();
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        // The tab bar is an internal child of the page control. The clicks need it directly
        // because tabRect is given in its coordinates.
        auto* tabs = Controls(*Form).ClockPageControl->findChild<QTabBar*>();
        if (page == 0) {
            // Goes to the General page first, as a click on the tab already in front would change
            // no page and move no focus.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            Controls(*Form).ShowSecondsCheckBox->setFocus(); // away from the page's first control
        }
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        QCOMPARE(Controls(*Form).ClockPageControl->currentIndex(), page);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void centredFirstThenWhereItStood() {
        const QSize screen = velmora::platform::ScreenSize();
        QPoint first;
        QCOMPARE(RunModal(*Form,
                          [&] {
                              first = Form->pos();
                              // Moves the dialog while it is open, as a user would, so that the
                              // second showing has a position to remember that differs from the
                              // centre.
                              Form->move(first + QPoint(-30, 25));
                              Form->reject();
                          }),
                 int(QDialog::Rejected));
        // The offsets use integer division: on a screen of 1024 by 768 the corner would be at
        // (1024 - 391) / 2 = 316 and (768 - 296) / 2 = 236.
        QCOMPARE(first, QPoint((screen.width() - 391) / 2, (screen.height() - 296) / 2));
        QPoint second;
        RunModal(*Form, [&] {
            second = Form->pos();
            Form->accept();
        });
        // The second showing must keep the moved position; centring again would give the first one
        // back.
        QCOMPARE(second, first + QPoint(-30, 25));
    }

    // The same form object is shown twice. The second showing is cancelled, which must not undo
    // the find text, the zone or the page left by the first.
    void stateKeptBetweenShowings() {
        RunModal(*Form, [&] {
            QTest::keyClicks(Controls(*Form).FindEdit, QStringLiteral("paris"));
            Controls(*Form).ClockPageControl->setCurrentIndex(2);
            Form->accept();
        });
        RunModal(*Form, [&] { Form->reject(); });
        QCOMPARE(Controls(*Form).FindEdit->text(), QStringLiteral("paris"));
        QCOMPARE(Form->SelectedZone(), Paris);
        QCOMPARE(Controls(*Form).ClockPageControl->currentIndex(), 2);
    }

    // Load shows a clock on the dialog's controls; Store takes them back, with the zone's caption
    // and the expanded template, and nothing else of the clock.
    void loadThenStore() {
        velmora::engine::ClockSettings clock;
        clock.TimeZone = NewYork;
        // The accented letters check that text outside ASCII passes unharmed from the UTF-8
        // settings string to the edit and back.
        clock.CaptionString = "$CITY, ($GMT) \u00e9t\u00e9";
        clock.TimeColor = velmora::engine::clRed;
        clock.TimeFontColor = velmora::engine::clLime;
        clock.Hour24 = true;
        clock.ShowSeconds = false;
        clock.DateString = "kept";
        // The controls are first set against the clock's values: seconds ticked where the clock
        // has them off, and Paris selected where it has New York. Load must then overwrite them,
        // and could not pass by leaving them alone.
        Controls(*Form).ShowSecondsCheckBox->setChecked(true);
        Controls(*Form).FindEdit->setText(QStringLiteral("paris")); // selects Paris
        Controls(*Form).ClockPageControl->setCurrentIndex(1);

        Form->Load(clock);
        QCOMPARE(Form->SelectedZone(), NewYork);
        QCOMPARE(Controls(*Form).CaptionEdit->text(), QString::fromUtf8("$CITY, ($GMT) \u00e9t\u00e9"));
        // The colours cross over by name: TimeColor belongs to the background button and
        // TimeFontColor to the foreground one. Two different colours make a swap show up.
        QCOMPARE(Controls(*Form).BackWin95ColorButton->Color(), velmora::engine::clRed);
        QCOMPARE(Controls(*Form).ForeWin95ColorButton->Color(), velmora::engine::clLime);
        QVERIFY(Controls(*Form).Hour24CheckBox->isChecked());
        QVERIFY(!Controls(*Form).ShowSecondsCheckBox->isChecked());
        QVERIFY(Controls(*Form).DSTCheckBox->isChecked()); // never applied: the zone's default rule
        // The find text and the page in front belong to the dialog and not to the clock, so Load
        // leaves both. The text "paris" stays although New York is now selected.
        QCOMPARE(Controls(*Form).FindEdit->text(), QStringLiteral("paris"));
        QCOMPARE(Controls(*Form).ClockPageControl->currentIndex(), 1);

        // A fresh object, so that the values compared below can only have come from Store or from
        // the defaults. DateString is set beforehand to show that Store leaves it alone.
        velmora::engine::ClockSettings back;
        back.DateString = "kept";
        Form->Store(back);
        QCOMPARE(back.TimeZone, NewYork);
        QCOMPARE(back.TimeZoneCaption, std::string("(GMT -05:00) New York"));
        QCOMPARE(back.CaptionString, clock.CaptionString);
        // CaptionString keeps the template as typed, while this one has it filled in: $CITY
        // becomes "New York" and $GMT becomes "GMT -05:00". The parentheses around the offset come
        // from the template, as GMTString has none.
        QCOMPARE(back.CaptionString2, std::string("New York, (GMT -05:00) \u00e9t\u00e9"));
        QCOMPARE(back.GMTString, std::string("GMT -05:00"));
        QCOMPARE(back.CityString, std::string("New York"));
        QCOMPARE(back.TimeColor, velmora::engine::clRed);
        QCOMPARE(back.TimeFontColor, velmora::engine::clLime);
        QVERIFY(back.Hour24);
        QVERIFY(!back.ShowSeconds);
        QCOMPARE(back.DateString, std::string("kept"));
        QVERIFY(back.DstInfo == velmora::engine::DstInfo{}); // the clock's ApplySettings rebuilds it
    }
};

QTEST_MAIN(ConfigFormTest)
#include "tst_config_form.moc"
