// The Clock Adjust page: loading a zone's rule, the user's mode switches, enabling, and the rebuild
// of a clock's rule from the page.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config_form.h"
#include "config_form_controls.h"
#include "config_form_fixture.h"
#include "engine/dst.h"
#include "platform/errors.h"
#include "zones.h"

using velmora::TConfigForm;
using velmora::engine::DefaultDst;
using velmora::engine::DstInfo;
using velmora::engine::DstRule;
using velmora::test::Controls;

namespace {

using namespace velmora::test::zones;

// Which of a group's two rows of lists is in force, read from its two radio buttons. NoMode is the
// state LoadRule leaves for a half that neither row can express, such as a Sunday-on-or-after
// rule.
enum Mode { FirstLast, DayOfMonth, NoMode };

// Gives the start and end halves one shape, so checks can loop over both although the form names
// their controls differently. FirstRow holds First/Last, month and time; DayRow holds day, month
// and time. The pointers are borrowed from the form, so a Group is valid only while that form
// lives.
struct Group {
    QRadioButton* FirstRadio;
    QComboBox* FirstRow[3];
    QRadioButton* DayRadio;
    QComboBox* DayRow[3];
};

Group StartOf(const TConfigForm& f) {
    return {Controls(f).Start1RadioButton,
            {Controls(f).Start1ComboBox, Controls(f).Start2ComboBox, Controls(f).Start3ComboBox},
            Controls(f).Start2RadioButton,
            {Controls(f).Start4ComboBox, Controls(f).Start5ComboBox, Controls(f).Start6ComboBox}};
}

// The end group's lists are numbered in the same order as the start group's: 1 to 3 form the
// first/last row and 4 to 6 the day row.
Group EndOf(const TConfigForm& f) {
    return {Controls(f).RadioButton1,
            {Controls(f).ComboBox1, Controls(f).ComboBox2, Controls(f).ComboBox3},
            Controls(f).RadioButton2,
            {Controls(f).ComboBox4, Controls(f).ComboBox5, Controls(f).ComboBox6}};
}

// Reads the buttons and not the lists, because both rows keep their texts whichever mode is on.
// Two checked buttons give NoMode too, so such a state fails a comparison with either real mode.
Mode ModeOf(const Group& g) {
    if (g.FirstRadio->isChecked()) {
        return g.DayRadio->isChecked() ? NoMode : FirstLast; // both checked would be a fault
    }
    return g.DayRadio->isChecked() ? DayOfMonth : NoMode;
}

// Taking a reference to an array of three makes the compiler reject a row of another length.
QStringList Texts(QComboBox* const (&row)[3]) {
    return {row[0]->currentText(), row[1]->currentText(), row[2]->currentText()};
}

// The order here fixes the order of the 18 digits after "enabled=" in PageState: start group
// first, each group box ahead of its buttons and lists. The DST check box is left out, because it
// stays usable while the rule is switched off.
std::vector<QWidget*> RuleControls(const TConfigForm& f) {
    return {Controls(f).DSTStartGroupBox, Controls(f).Start1RadioButton, Controls(f).Start2RadioButton,
            Controls(f).Start1ComboBox,   Controls(f).Start2ComboBox,    Controls(f).Start3ComboBox,
            Controls(f).Start4ComboBox,   Controls(f).Start5ComboBox,    Controls(f).Start6ComboBox,
            Controls(f).DSTEndGroupBox,   Controls(f).RadioButton1,      Controls(f).RadioButton2,
            Controls(f).ComboBox1,        Controls(f).ComboBox2,         Controls(f).ComboBox3,
            Controls(f).ComboBox4,        Controls(f).ComboBox5,         Controls(f).ComboBox6};
}

// Everything the page holds, as one readable line.
QString PageState(const TConfigForm& f) {
    // The line has four parts split by single spaces: dst, radios, items, enabled. Tests cut out
    // radios and items with section(' ', 1, 2), so a part must not contain a space and the order
    // must stay.
    QString state = QStringLiteral("dst=%1 radios=").arg(Controls(f).DSTCheckBox->isChecked());
    for (QRadioButton* r : {Controls(f).Start1RadioButton, Controls(f).Start2RadioButton, Controls(f).RadioButton1,
                            Controls(f).RadioButton2}) {
        state += QString::number(r->isChecked());
    }
    state += QStringLiteral(" items=");
    for (const Group& g : {StartOf(f), EndOf(f)}) {
        // Indexes are written and not texts, twelve in all. A group showing First, March, 12:00 am
        // and 2, March, 12:00 am gives "0,2,0,1,2,0,".
        for (QComboBox* c : {g.FirstRow[0], g.FirstRow[1], g.FirstRow[2], g.DayRow[0], g.DayRow[1], g.DayRow[2]}) {
            state += QString::number(c->currentIndex()) + QLatin1Char(',');
        }
    }
    state += QStringLiteral(" enabled=");
    for (QWidget* w : RuleControls(f)) {
        // isEnabled is also false for a control whose parent is disabled, so a digit tells whether
        // the user can reach the control and not just the control's own flag.
        state += QString::number(w->isEnabled());
    }
    return state;
}

// Prints the sixteen stored bytes, eight for each half: the lead byte, one more byte, Selector as
// two bytes with the low one first, then Day, Month, Hour and Minute. "01 00 FE FF 00 03 02 1E" is
// thus a start half with Selector -2, month 3, 02:30. Upper case and single spaces match the
// expected literals.
QString Hex(const DstInfo& rule) {
    const auto bytes = velmora::engine::ToBytes(rule);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()).toHex(' ').toUpper();
}

// Lets a test write both halves as plain braced lists. The values run in the order of the stored
// layout: two lead values, Selector, Day, Month, Hour, Minute.
DstInfo Rule(DstRule start, DstRule end) {
    return {start, end};
}

} // namespace

// QTest columns carry their values in a QVariant, so both types must be known to Qt's meta-type
// system. The macro has to stand at global scope, which is why it follows the unnamed namespace.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(DstInfo)

class ClockAdjustTest : public QObject, velmora::test::ConfigFormFixture {
    Q_OBJECT

private:
    // Needed before a test sends mouse or key events, which should meet a window that is really on
    // screen. Tests that work only through the form's methods and setters leave it out.
    void Show() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    // A mouse click on a zone list entry, as the user makes it.
    void ClickZone(int zone) {
        // The list sits on another tab, so that tab is brought to the front first. The entry is
        // then scrolled into view, because visualItemRect gives its place in viewport coordinates
        // and a click outside the visible part would miss it. A zone number is also its row in the
        // list. The Clock Adjust page is in front afterwards, ready for further input.
        QListWidget* list = Controls(*Form).TimeZoneListBox;
        Controls(*Form).ClockPageControl->setCurrentWidget(Controls(*Form).TimeZoneTabSheet);
        list->scrollToItem(list->item(zone));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(zone)).center());
        QCOMPARE(Form->SelectedZone(), zone);
        Controls(*Form).ClockPageControl->setCurrentWidget(Controls(*Form).ClockAdjustTabSheet);
    }

    // Without a mode the group's lists keep what they held before.
    static void CheckGroup(const Group& g, Mode mode, const QStringList& texts, const QStringList& before) {
        // A failed check returns from this helper only; the calling test runs on but is still
        // marked as failed.
        QCOMPARE(ModeOf(g), mode);
        if (mode == FirstLast) {
            QCOMPARE(Texts(g.FirstRow), texts);
        } else if (mode == DayOfMonth) {
            QCOMPARE(Texts(g.DayRow), texts);
        } else {
            // Here texts is not looked at, so the data rows pass an empty list. All six lists are
            // compared, since a half without a mode must write to neither row.
            QCOMPARE(Texts(g.FirstRow) + Texts(g.DayRow), before);
        }
    }

private slots:
    void init() { StartForm(); }
    void cleanup() {
        // The message is fetched before StopForm runs and is shown only if StopForm reports
        // failure.
        const char* error = FirstError();
        QVERIFY2(StopForm(), error);
    }

    // The state before any rule is loaded. Later tests lean on it: the day row's "2" (index 1) is
    // what a rebuild gives when that row is read without ever having been filled.
    void initialState() {
        QCOMPARE(Controls(*Form).DSTCheckBox->text(), QStringLiteral("Daylight Savings Time"));
        QCOMPARE(Controls(*Form).DSTStartGroupBox->title(), QStringLiteral("Start Time"));
        QCOMPARE(Controls(*Form).DSTEndGroupBox->title(), QStringLiteral("End Time"));
        // Radios 1010 means that the first/last button is on in both groups, even though the
        // controls are disabled.
        QCOMPARE(PageState(*Form),
                 QStringLiteral("dst=0 radios=1010 items=0,2,0,1,2,0,0,2,0,1,2,0, enabled=000000000000000000"));
        for (const Group& g : {StartOf(*Form), EndOf(*Form)}) {
            QCOMPARE(Texts(g.FirstRow), QStringList({"First", "March", "12:00 am"}));
            QCOMPARE(Texts(g.DayRow), QStringList({"2", "March", "12:00 am"}));
            QVERIFY(g.FirstRadio->text().isEmpty() && g.DayRadio->text().isEmpty());
        }
    }

    // The positions matter as much as the texts, because other tests choose items by index: month
    // index 3 is April, day index 30 is "31".
    void itemLists() {
        const QStringList months = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
        for (const Group& g : {StartOf(*Form), EndOf(*Form)}) {
            QComboBox* firstLast = g.FirstRow[0];
            QCOMPARE(firstLast->count(), 2);
            QCOMPARE(firstLast->itemText(0), QStringLiteral("First"));
            QCOMPARE(firstLast->itemText(1), QStringLiteral("Last"));
            QCOMPARE(firstLast->maxVisibleItems(), 2);
            for (QComboBox* month : {g.FirstRow[1], g.DayRow[1]}) {
                QStringList items;
                for (int i = 0; i < month->count(); ++i) {
                    items << month->itemText(i);
                }
                QCOMPARE(items, months);
            }
            QComboBox* day = g.DayRow[0];
            QCOMPARE(day->count(), 31);
            for (int i = 0; i < 31; ++i) {
                QCOMPARE(day->itemText(i), QString::number(i + 1));
            }
            for (QComboBox* time : {g.FirstRow[2], g.DayRow[2]}) {
                // Half-hour steps over one day: item = hour * 2, plus 1 for the half hour. The
                // checked items include both turns of the twelve-hour clock, 0 for midnight and 24
                // for noon, each written as 12:00.
                QCOMPARE(time->count(), 48);
                QCOMPARE(time->itemText(0), QStringLiteral("12:00 am"));
                QCOMPARE(time->itemText(1), QStringLiteral("12:30 am"));
                QCOMPARE(time->itemText(2), QStringLiteral("01:00 am"));
                QCOMPARE(time->itemText(23), QStringLiteral("11:30 am"));
                QCOMPARE(time->itemText(24), QStringLiteral("12:00 pm"));
                QCOMPARE(time->itemText(26), QStringLiteral("01:00 pm"));
                QCOMPARE(time->itemText(47), QStringLiteral("11:30 pm"));
            }
            for (QComboBox* c : {g.FirstRow[0], g.FirstRow[1], g.FirstRow[2], g.DayRow[0], g.DayRow[1], g.DayRow[2]}) {
                // In a list that cannot be edited the text is one of its items, and keys such as
                // Home, End and Down move the selection, which the other tests use.
                QVERIFY(!c->isEditable());
            }
        }
    }

    // An empty text list goes with NoMode, where the group is compared with its own earlier
    // contents. Auckland mixes both cases, so the two halves of a rule must be loaded
    // independently.
    void zoneSelection_data() {
        QTest::addColumn<int>("zone");
        QTest::addColumn<Mode>("startMode");
        QTest::addColumn<QStringList>("startTexts");
        QTest::addColumn<Mode>("endMode");
        QTest::addColumn<QStringList>("endTexts");
        QTest::addRow("New York: first/last both") << NewYork << FirstLast << QStringList{"First", "April", "02:00 am"}
                                                   << FirstLast << QStringList{"Last", "October", "02:00 am"};
        QTest::addRow("Auckland: end SundayOnOrAfter has no mode")
            << Auckland << FirstLast << QStringList{"First", "October", "12:00 am"} << NoMode << QStringList{};
        QTest::addRow("Santiago: no mode in either group")
            << Santiago << NoMode << QStringList{} << NoMode << QStringList{};
        QTest::addRow("Rio De Janeiro: no mode in either group")
            << RioDeJaneiro << NoMode << QStringList{} << NoMode << QStringList{};
        QTest::addRow("Israel: fixed days 29 and 6") << Israel << DayOfMonth << QStringList{"29", "March", "12:00 am"}
                                                     << DayOfMonth << QStringList{"6", "September", "12:00 am"};
        QTest::addRow("Cairo: fixed day 1 both") << Cairo << DayOfMonth << QStringList{"1", "May", "12:00 am"}
                                                 << DayOfMonth << QStringList{"1", "October", "12:00 am"};
        QTest::addRow("London: last Sundays at 01:00")
            << London << FirstLast << QStringList{"Last", "April", "01:00 am"} << FirstLast
            << QStringList{"Last", "October", "01:00 am"};
    }

    // The user's click loads the zone's default rule: check box, enabling, radio buttons, lists.
    void zoneSelection() {
        QFETCH(int, zone);
        QFETCH(Mode, startMode);
        QFETCH(QStringList, startTexts);
        QFETCH(Mode, endMode);
        QFETCH(QStringList, endTexts);
        Show();
        const Group start = StartOf(*Form);
        const Group end = EndOf(*Form);
        // Taken before the click, because a half without a mode has to leave these texts alone.
        // The Group pointers stay the same across the click; only the contents change.
        const QStringList startBefore = Texts(start.FirstRow) + Texts(start.DayRow);
        const QStringList endBefore = Texts(end.FirstRow) + Texts(end.DayRow);
        ClickZone(zone);
        QVERIFY(Controls(*Form).DSTCheckBox->isChecked());
        for (QWidget* w : RuleControls(*Form)) {
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        }
        CheckGroup(start, startMode, startTexts, startBefore);
        CheckGroup(end, endMode, endTexts, endBefore);
    }

    // A zone without DST switches the page off but must not clear or reload its lists. The page is
    // edited first, so the test can tell kept edits from New York's rule being loaded again.
    void zoneWithoutDstKeepsThePage() {
        Show();
        ClickZone(NewYork);
        // The default click point is the widget's centre, which may lie outside the active area of
        // a radio button without text, so the click aims near its indicator.
        QTest::mouseClick(Controls(*Form).Start2RadioButton, Qt::LeftButton, {}, QPoint(8, 8));
        QTest::keyClick(Controls(*Form).ComboBox6, Qt::Key_Down);
        const QString edited = PageState(*Form);
        ClickZone(Bombay);
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
        for (QWidget* w : RuleControls(*Form)) {
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        // Compares radios and items only; the dst and enabled parts are meant to differ, having
        // been checked above.
        QCOMPARE(PageState(*Form).section(QLatin1Char(' '), 1, 2), edited.section(QLatin1Char(' '), 1, 2));
    }

    // The second click does not change the selection, so loading must follow from the click itself
    // and not from a change of row. Both a list and a mode are altered in between, and both have
    // to come back.
    void clickOnTheSelectedZoneLoadsItsRuleAgain() {
        Show();
        ClickZone(NewYork);
        const QString loaded = PageState(*Form);
        QTest::keyClick(Controls(*Form).Start3ComboBox, Qt::Key_Down);
        QTest::mouseClick(Controls(*Form).RadioButton2, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(PageState(*Form) != loaded);
        ClickZone(NewYork);
        QCOMPARE(PageState(*Form), loaded);
    }

    void arrowKeysLoadEachZone() {
        Show();
        ClickZone(Lisbon);
        // ClickZone leaves the Clock Adjust page in front, and the list can take the focus only
        // while its own tab is shown.
        Controls(*Form).ClockPageControl->setCurrentWidget(Controls(*Form).TimeZoneTabSheet);
        Controls(*Form).TimeZoneListBox->setFocus();
        QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"Last", "March", "01:00 am"}));

        // Lisbon and London differ only in the start month, March against April, which shows that
        // the key press loaded a new rule.
        QTest::keyClick(Controls(*Form).TimeZoneListBox, Qt::Key_Down);
        QCOMPARE(Form->SelectedZone(), London);
        QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"Last", "April", "01:00 am"}));

        QTest::keyClick(Controls(*Form).TimeZoneListBox, Qt::Key_Down);
        QCOMPARE(Form->SelectedZone(), Monrovia);
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
        // Monrovia has no DST, so the lists still show London's start.
        QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"Last", "April", "01:00 am"}));

        QTest::keyClick(Controls(*Form).TimeZoneListBox, Qt::Key_Down);
        QCOMPARE(Form->SelectedZone(), Amsterdam);
        QVERIFY(Controls(*Form).DSTCheckBox->isChecked());
        QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"Last", "March", "02:00 am"}));

        // Going back up must switch the page off again, so leaving a DST zone works in both
        // directions.
        QTest::keyClick(Controls(*Form).TimeZoneListBox, Qt::Key_Up);
        QCOMPARE(Form->SelectedZone(), Monrovia);
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
    }

    void loadingWithoutSelectionFails() {
        Form->SelectZone(-1);
        const QString before = PageState(*Form);
        try {
            // The handler is called directly, so its exception reaches this catch without passing
            // through Qt's event delivery.
            Form->TimeZoneListBoxClick();
            QFAIL("no range error");
        } catch (const std::out_of_range& e) {
            // The message must name the rejected index. The state check below then shows that the
            // page was not half loaded before the throw.
            QVERIFY2(std::string(e.what()).find("-1") != std::string::npos, e.what());
        }
        QCOMPARE(PageState(*Form), before);
    }

    // The item is hour * 2, plus 1 for a minute other than 0: 14:30 gives 29 and 09:15 gives 19.
    // The last row therefore does not survive a round trip unchanged; 09:15 comes back as 09:30.
    void timeItems_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addRow("14:30") << 14 << 30 << 29 << "02:30 pm";
        QTest::addRow("14:00") << 14 << 0 << 28 << "02:00 pm";
        QTest::addRow("00:00") << 0 << 0 << 0 << "12:00 am";
        QTest::addRow("00:30") << 0 << 30 << 1 << "12:30 am";
        QTest::addRow("noon") << 12 << 0 << 24 << "12:00 pm";
        QTest::addRow("23:30") << 23 << 30 << 47 << "11:30 pm";
        QTest::addRow("any other minute counts as half past") << 9 << 15 << 19 << "09:30 am";
    }

    // Both rows map a time the same way, and the rebuild maps the item back.
    void timeItems() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, item);
        QFETCH(QString, text);
        const auto h = static_cast<std::uint8_t>(hour);
        const auto m = static_cast<std::uint8_t>(minute);
        // Selector -2 puts the start time into the first/last row and Selector 3 puts the end time
        // into the day row, so one rule covers both kinds of time list.
        Form->LoadRule(Rule({1, 0, -2, 0, 6, h, m}, {60, 0, 3, 0, 7, h, m}));
        QCOMPARE(Controls(*Form).Start3ComboBox->currentIndex(), item);
        QCOMPARE(Controls(*Form).Start3ComboBox->currentText(), text);
        QCOMPARE(Controls(*Form).ComboBox6->currentIndex(), item);
        QCOMPARE(Controls(*Form).ComboBox6->currentText(), text);
        const DstInfo rebuilt = Form->RulePage().RebuildDstInfo(NewYork);
        // The inverse mapping: item 29 gives hour 14 and minute 30, item 28 gives hour 14 and
        // minute 0.
        QCOMPARE(int(rebuilt.Start.Hour), item / 2);
        QCOMPARE(int(rebuilt.Start.Minute), item % 2 * 30);
        QCOMPARE(int(rebuilt.End.Hour), item / 2);
        QCOMPARE(int(rebuilt.End.Minute), item % 2 * 30);
    }

    // Israel is used because both of its halves load in day mode, so a switch to first/last mode
    // can be seen at once.
    void userChangesSwitchTheStartMode() {
        Show();
        ClickZone(Israel);
        const Group start = StartOf(*Form);
        const Group end = EndOf(*Form);
        QCOMPARE(ModeOf(start), DayOfMonth);

        QTest::keyClick(Controls(*Form).Start1ComboBox, Qt::Key_Down);
        QCOMPARE(Controls(*Form).Start1ComboBox->currentText(), QStringLiteral("Last"));
        QCOMPARE(ModeOf(start), FirstLast);

        QTest::keyClick(Controls(*Form).Start5ComboBox, Qt::Key_Up);
        QCOMPARE(Controls(*Form).Start5ComboBox->currentText(), QStringLiteral("February"));
        QCOMPARE(ModeOf(start), DayOfMonth);

        for (QComboBox* c : {Controls(*Form).Start2ComboBox, Controls(*Form).Start3ComboBox}) {
            // Puts the opposite mode back before each key press; otherwise the second list would
            // pass on the switch made by the first.
            Controls(*Form).Start2RadioButton->setChecked(true);
            QTest::keyClick(c, Qt::Key_Down);
            QVERIFY2(ModeOf(start) == FirstLast, qPrintable(c->objectName()));
        }
        for (QComboBox* c : {Controls(*Form).Start4ComboBox, Controls(*Form).Start6ComboBox}) {
            Controls(*Form).Start1RadioButton->setChecked(true);
            QTest::keyClick(c, Qt::Key_Down);
            QVERIFY2(ModeOf(start) == DayOfMonth, qPrintable(c->objectName()));
        }

        // The end group's lists have no such handler; only its radio buttons switch it.
        for (QComboBox* c : {Controls(*Form).ComboBox1, Controls(*Form).ComboBox2, Controls(*Form).ComboBox3}) {
            // The end group is still in day mode from Israel's rule, so these first/last lists
            // would show an unwanted switch. Further down the radio button turns the mode round,
            // and the day lists are tried in the same way.
            QTest::keyClick(c, Qt::Key_Down);
            QVERIFY2(ModeOf(end) == DayOfMonth, qPrintable(c->objectName()));
        }
        QTest::mouseClick(Controls(*Form).RadioButton1, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(ModeOf(end), FirstLast);
        for (QComboBox* c : {Controls(*Form).ComboBox4, Controls(*Form).ComboBox5, Controls(*Form).ComboBox6}) {
            QTest::keyClick(c, Qt::Key_Down);
            QVERIFY2(ModeOf(end) == FirstLast, qPrintable(c->objectName()));
        }
        QTest::mouseClick(Controls(*Form).Start1RadioButton, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(ModeOf(start), FirstLast);
        QTest::mouseClick(Controls(*Form).Start2RadioButton, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(ModeOf(start), DayOfMonth);
    }

    // QComboBox emits activated only for a user's choice but currentIndexChanged for both users
    // and code. A mode switch tied to the latter would fail here, and would also fire while a rule
    // is being filled in.
    void selectionsFromCodeDoNotSwitchTheMode() {
        Form->SetDSTChecked(true);
        QCOMPARE(ModeOf(StartOf(*Form)), FirstLast);
        Controls(*Form).Start4ComboBox->setCurrentIndex(10);
        Controls(*Form).Start5ComboBox->setCurrentIndex(5);
        QCOMPARE(ModeOf(StartOf(*Form)), FirstLast);
        // The same check from the other side: in day mode, a change from code in the first/last
        // row must not switch either.
        Form->LoadRule(DefaultDst(Israel));
        Controls(*Form).Start1ComboBox->setCurrentIndex(1);
        QCOMPARE(ModeOf(StartOf(*Form)), DayOfMonth);
    }

    void enabling() {
        Show();
        Controls(*Form).ClockPageControl->setCurrentWidget(Controls(*Form).ClockAdjustTabSheet);
        const QList<QLabel*> labels = {Controls(*Form).Label3, Controls(*Form).Label4, Controls(*Form).Label5,
                                       Controls(*Form).Label6, Controls(*Form).Label7, Controls(*Form).Label8};
        const QString initial = PageState(*Form);

        // Aims at the box itself, near the left edge, and not at the widget's centre.
        QTest::mouseClick(Controls(*Form).DSTCheckBox, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(Controls(*Form).DSTCheckBox->isChecked());
        for (QWidget* w : RuleControls(*Form)) {
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        }
        const QString enabled = PageState(*Form);

        // Pictures taken while the rule is on serve as the reference for the labels once it is
        // off.
        QList<QImage> enabledLook;
        for (QLabel* label : labels) {
            enabledLook.append(label->grab().toImage());
        }
        QTest::mouseClick(Controls(*Form).DSTCheckBox, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
        for (QWidget* w : RuleControls(*Form)) {
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        // Switching on and off again has to restore the whole starting state, so neither step may
        // touch the modes or the lists.
        QCOMPARE(PageState(*Form), initial);
        // The labels look the same with the rule switched off.
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY2(labels[i]->grab().toImage() == enabledLook[i], qPrintable(labels[i]->objectName()));
        }

        // The keyboard takes the same path as the mouse and must lead to exactly the same page.
        QTest::keyClick(Controls(*Form).DSTCheckBox, Qt::Key_Space);
        QCOMPARE(PageState(*Form), enabled);
        for (QLabel* label : labels) {
            QVERIFY2(!label->testAttribute(Qt::WA_Disabled), qPrintable(label->objectName()));
        }

        // Setting the state the box already has runs nothing.
        Controls(*Form).ComboBox3->setEnabled(false);
        // The list disabled by hand acts as a probe: had this call run the enabling code again,
        // the list would be enabled. A real change, off and on, does enable it.
        Form->SetDSTChecked(true);
        QVERIFY(!Controls(*Form).ComboBox3->isEnabled());
        Form->SetDSTChecked(false);
        Form->SetDSTChecked(true);
        QVERIFY(Controls(*Form).ComboBox3->isEnabled());
    }

    // Changes three lists of New York's start half (First, April, 02:00 am) and leaves the end
    // half alone, so the bytes show an edited half beside an untouched one.
    void rebuildLastMarchHalfPastTwo() {
        Show();
        ClickZone(NewYork);
        QTest::keyClick(Controls(*Form).Start1ComboBox, Qt::Key_Down); // "Last"
        QTest::keyClick(Controls(*Form).Start2ComboBox, Qt::Key_Up);   // "March"
        QTest::keyClick(Controls(*Form).Start3ComboBox, Qt::Key_Down); // "02:30 am"
        QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"Last", "March", "02:30 am"}));
        const DstInfo rule = Form->RulePage().RebuildDstInfo(NewYork);
        // FE FF is -2 for Last, 03 is March and 02 1E is 02:30. The second half still reads Last
        // (FE FF), October (0A), 02:00.
        QCOMPARE(Hex(rule), QStringLiteral("01 00 FE FF 00 03 02 1E 3C 00 FE FF 00 0A 02 00"));
        QCOMPARE(Form->RulePage().RebuildDstInfo(NewYork), rule); // reading changes nothing
    }

    void rebuildFixedDay() {
        Show();
        ClickZone(NewYork);
        // The key press also switches the start group to day mode, so no radio button needs a
        // click.
        QTest::keyClick(Controls(*Form).Start4ComboBox, Qt::Key_End); // "31"
        QTest::keyClick(Controls(*Form).Start5ComboBox, Qt::Key_Down);
        QTest::keyClick(Controls(*Form).Start6ComboBox, Qt::Key_Down);
        QCOMPARE(Texts(StartOf(*Form).DayRow), QStringList({"31", "April", "12:30 am"}));
        const DstInfo rule = Form->RulePage().RebuildDstInfo(NewYork);
        QCOMPARE(int(rule.Start.Selector), 31);
        // For a fixed day the rebuild stores the day number in Selector and the list index, one
        // less, in Day: "31" gives 31 and 30.
        QCOMPARE(int(rule.Start.Day), 30);
        QCOMPARE(int(rule.Start.Month), 4);
        QCOMPARE(int(rule.Start.Hour), 0);
        QCOMPARE(int(rule.Start.Minute), 30);
        QCOMPARE(rule.End, DefaultDst(NewYork).End);

        // Shown again, the rule comes back as it was chosen.
        Form->LoadRule(DefaultDst(Cairo));
        // Cairo's rule in between overwrites the day row, so the texts below can only come from
        // this load.
        Form->LoadRule(rule);
        QCOMPARE(Texts(StartOf(*Form).DayRow), QStringList({"31", "April", "12:30 am"}));
        QCOMPARE(ModeOf(StartOf(*Form)), DayOfMonth);
    }

    // Cairo's default half is a fixed day, yet the mode on the page decides what is rebuilt, not
    // the kind of the default.
    void rebuildFixedDayZoneInFirstLastMode() {
        Form->LoadRule(DefaultDst(Cairo));
        Controls(*Form).Start1RadioButton->setChecked(true);
        Controls(*Form).Start2ComboBox->setCurrentIndex(3);
        const DstInfo rule = Form->RulePage().RebuildDstInfo(Cairo);
        // The start half is now First (FF FF), April (04), midnight. The end half stays in day
        // mode: Selector 1, Day 0, October.
        QCOMPARE(Hex(rule), QStringLiteral("01 00 FF FF 00 04 00 00 3C 00 01 00 00 0A 00 00"));
    }

    void sundayOnOrAfterHalvesKeepTheDefault_data() {
        QTest::addColumn<int>("zone");
        QTest::addRow("Auckland end") << Auckland;
        QTest::addRow("Santiago both") << Santiago;
        QTest::addRow("Rio De Janeiro both") << RioDeJaneiro;
    }

    // A half whose zone default is Sunday on or after is returned as that default even when the
    // user has clicked a mode for it. The clicks turn on one button in each group, to prove that
    // they do not replace it.
    void sundayOnOrAfterHalvesKeepTheDefault() {
        QFETCH(int, zone);
        Show();
        ClickZone(zone);
        for (QRadioButton* r : {Controls(*Form).Start2RadioButton, Controls(*Form).RadioButton1}) {
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, 8));
            QVERIFY(r->isChecked());
        }
        const DstInfo rule = Form->RulePage().RebuildDstInfo(zone);
        const DstInfo defaults = DefaultDst(zone);
        QCOMPARE(rule.End, defaults.End);
        // Auckland's start half is an ordinary one, so there the click on the day button does
        // count and the day row is read.
        if (defaults.Start.Selector == velmora::engine::SundayOnOrAfter) {
            QCOMPARE(rule.Start, defaults.Start);
        } else {
            QCOMPARE(int(rule.Start.Selector), 2); // the day row's initial "2"
        }
    }

    // The lead byte follows the check box, and the other fifteen bytes follow the page. The zone's
    // own default decides neither: Bombay has no DST, but with the box on it yields New York's
    // rule as shown.
    void rebuildEnabled_data() {
        QTest::addColumn<int>("zone");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("bytes");
        QTest::addRow("zone with DST, box off: the page's rule, switched off")
            << NewYork << false << "00 00 FF FF 00 04 02 00 3C 00 FE FF 00 0A 02 00";
        QTest::addRow("zone without DST, box on: the page's rule")
            << Bombay << true << "01 00 FF FF 00 04 02 00 3C 00 FE FF 00 0A 02 00";
        QTest::addRow("zone without DST, box off: the page's rule, switched off")
            << Bombay << false << "00 00 FF FF 00 04 02 00 3C 00 FE FF 00 0A 02 00";
    }

    void rebuildEnabled() {
        QFETCH(int, zone);
        QFETCH(bool, checked);
        QFETCH(QString, bytes);
        // The rule is loaded before the box is set, because LoadRule sets the box from the rule
        // and would undo the choice.
        Form->LoadRule(DefaultDst(NewYork));
        Form->SetDSTChecked(checked);
        QCOMPARE(Hex(Form->RulePage().RebuildDstInfo(zone)), bytes);
    }

    // One index above the range and one below it; both must throw and not fall back to some rule.
    void rebuildRejectsUnknownZones() {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Form->RulePage().RebuildDstInfo(131));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Form->RulePage().RebuildDstInfo(-1));
    }

    // Every default rule in force comes back from the page, whatever the page held before. The
    // fixed days of Israel come back in Selector with Day naming the same day as a list item. A
    // rule that is switched off leaves the groups as they were, so only its lead byte is checked.
    void loadRuleRoundTrip() {
        // Each value sets the page up before zone 0: -1 leaves it untouched, Israel fills the day
        // rows, Santiago has no mode in either group, New York fills the first/last rows. From
        // zone 1 on, the rule before it is that of the preceding zone.
        for (const int before : {-1, Israel, Santiago, NewYork}) {
            if (before >= 0) {
                Form->LoadRule(DefaultDst(before));
            }
            for (int zone = 0; zone < velmora::engine::ZoneCount; ++zone) {
                DstInfo expected = DefaultDst(zone);
                if (!expected.Enabled()) {
                    Form->LoadRule(expected);
                    QVERIFY(!Form->RulePage().RebuildDstInfo(zone).Enabled());
                    continue;
                }
                // The rebuild writes Day as Selector - 1, so Israel's days 29 and 6 come back with
                // 28 and 5, and only this field may differ from the default.
                if (zone == Israel) {
                    expected.Start.Day = 28;
                    expected.End.Day = 5;
                }
                Form->LoadRule(DefaultDst(zone));
                QVERIFY2(Form->RulePage().RebuildDstInfo(zone) == expected,
                         qPrintable(QStringLiteral("zone %1 after %2: %3")
                                        .arg(zone)
                                        .arg(before)
                                        .arg(Hex(Form->RulePage().RebuildDstInfo(zone)))));
            }
        }
    }

    // Values beyond a list end at its nearest item. Day 40 shows "31" and month 13 shows December;
    // 30:07 would be item 30 * 2 + 1 = 61 and shows the last one, 47. Selector -5 fits neither row
    // and gives no mode.
    void loadRuleShowsNearestItems() {
        Form->LoadRule(Rule({1, 0, 40, 9, 13, 30, 7}, {60, 0, -5, 0, 0, 0, 0}));
        QCOMPARE(Texts(StartOf(*Form).DayRow), QStringList({"31", "December", "11:30 pm"}));
        QCOMPARE(ModeOf(StartOf(*Form)), DayOfMonth);
        QCOMPARE(ModeOf(EndOf(*Form)), NoMode);
        // The lower ends: month 0 shows January, and Selector 0 counts as a fixed day and shows
        // "1".
        Form->LoadRule(Rule({1, 0, -1, 0, 0, 0, 0}, {60, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"First", "January", "12:00 am"}));
        QCOMPARE(Texts(EndOf(*Form).DayRow), QStringList({"1", "January", "12:00 am"}));
    }

    // Bombay's default is switched off and has no transitions to show, so the groups keep
    // Israel's. A switched-off rule that does carry transitions is loaded, as the next test shows.
    void ruleWithoutTransitionsLeavesTheGroups() {
        Form->LoadRule(DefaultDst(Israel));
        const QString before = PageState(*Form);
        Form->LoadRule(DefaultDst(Bombay));
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
        QCOMPARE(PageState(*Form).section(QLatin1Char(' '), 1, 2), before.section(QLatin1Char(' '), 1, 2));
    }

    // A clock's own rule that is switched off keeps its transitions through a load and a rebuild.
    void switchedOffRuleShowsItsOwnTransitions() {
        Form->LoadRule(DefaultDst(Israel));
        // The lead byte 0 switches the rule off while months, times and selectors are set.
        // Israel's rule, loaded before, had both groups in day mode, so the first/last texts below
        // must come from this rule.
        const DstInfo own = Rule({0, 0, -1, 0, 4, 2, 0}, {60, 0, -2, 0, 10, 2, 0});
        Form->LoadRule(own);
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
        QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"First", "April", "02:00 am"}));
        QCOMPARE(Texts(EndOf(*Form).FirstRow), QStringList({"Last", "October", "02:00 am"}));
        QCOMPARE(Hex(Form->RulePage().RebuildDstInfo(NewYork)), Hex(own));
    }

    // A stored half that the page cannot show is the clock's rule as stored, not what an earlier
    // clock left in the lists; once the user changes that group, it starts from the zone's
    // default half, with the user's choice on top.
    void storedHalfThePageCannotShow_data() {
        QTest::addColumn<int>("zone");
        QTest::addColumn<DstInfo>("stored");
        QTest::addColumn<bool>("userPicksAMonth"); // in the start group's first/last row
        QTest::addColumn<QString>("expected");
        // Selector -3 has no row on the page, and minute 8 has no item. The kept case must return
        // both exactly, with the minute as 08 and not rounded to 30.
        const DstInfo onOrAfter = Rule({1, 0, -3, 0, 3, 2, 8}, {60, 0, -2, 0, 10, 2, 0});
        // Day 40 is shown as "31", but while the group is unchanged the stored 40 (28 00) and 39
        // (27) must come back.
        const DstInfo day40 = Rule({1, 0, 40, 39, 5, 0, 0}, {60, 0, 1, 0, 10, 0, 0});
        QTest::addRow("Sunday on or after, First/Last zone, kept")
            << NewYork << onOrAfter << false << "01 00 FD FF 00 03 02 08 3C 00 FE FF 00 0A 02 00";
        // Only June (06) is the user's. First (FF FF) and 02:00 come from New York's default, and
        // nothing of the stored start half remains. The end half is not affected.
        QTest::addRow("Sunday on or after, First/Last zone, changed: from the default")
            << NewYork << onOrAfter << true << "01 00 FF FF 00 06 02 00 3C 00 FE FF 00 0A 02 00";
        QTest::addRow("day 40, kept") << Cairo << day40 << false << "01 00 28 00 27 05 00 00 3C 00 01 00 00 0A 00 00";
    }

    void storedHalfThePageCannotShow() {
        QFETCH(int, zone);
        QFETCH(DstInfo, stored);
        QFETCH(bool, userPicksAMonth);
        QFETCH(QString, expected);
        Show();
        ClickZone(Israel); // leaves its days in the day rows
        Controls(*Form).FindEdit->clear();
        // LoadRule is given no zone, so the zone has to be selected first for the stored halves to
        // be kept for it.
        Form->SelectZone(zone);
        Form->LoadRule(stored);
        // Day 40 is left out of this check, because a positive Selector puts the group in day mode
        // even when no item matches.
        if (stored.Start.Selector < 0) {
            QCOMPARE(ModeOf(StartOf(*Form)), NoMode);
        }
        if (userPicksAMonth) {
            QComboBox* month = Controls(*Form).Start2ComboBox;
            // Home gives a known starting point, January, whatever the list held; five steps down
            // then reach June.
            QTest::keyClick(month, Qt::Key_Home);
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(month, Qt::Key_Down); // "June"
            }
            QCOMPARE(Texts(StartOf(*Form).FirstRow), QStringList({"First", "June", "02:00 am"}));
            QCOMPARE(ModeOf(StartOf(*Form)), FirstLast);
        }
        QCOMPARE(Hex(Form->RulePage().RebuildDstInfo(zone)), expected);
    }

    // A kept half belongs to the zone it was loaded for; another zone reads the page as it stands.
    void keptHalvesOnlyForTheirZone() {
        const DstInfo stored = Rule({1, 0, -3, 0, 3, 2, 8}, {60, 0, -2, 0, 10, 2, 0});
        Form->SelectZone(NewYork);
        Form->LoadRule(stored);
        QCOMPARE(Form->RulePage().RebuildDstInfo(NewYork), stored);
        // The start group has no mode after this load, and a rebuild for Amsterdam then reads the
        // day row. No rule has filled that row in this test, so it still holds its first value.
        QCOMPARE(Form->RulePage().RebuildDstInfo(Amsterdam).Start.Selector, 2); // the day row's initial "2"
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated code has to be included
// here, after the class definition.
QTEST_MAIN(ClockAdjustTest)
#include "tst_clock_adjust.moc"
