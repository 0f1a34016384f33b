// The time-zone database check box of the Clock Adjust page: what the page shows while it is
// checked, the rule kept aside meanwhile, and the name the dialog gives a clock.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "config/config_form.h"
#include "config_form_controls.h"
#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/zone_list.h"
#include "fake_clock.h"
#include "platform/clock_reading.h"
#include "tz_reference.h"
#include "zones.h"

using velmora::TConfigForm;
using velmora::engine::ClockSettings;
using velmora::engine::DefaultDst;
using velmora::engine::DstInfo;
using velmora::test::Controls;
using velmora::test::FindControl;

namespace {

using namespace velmora::test::zones;

// Any day of 2026: the page shows the database's rule of the reading's year.
const velmora::engine::ClockReading Year2026{2026, 12, 15, 2, 9, 0, 0, 0, 0};

QCheckBox* DatabaseBox(const TConfigForm& form) {
    return FindControl<QCheckBox>(form, "TimeZoneDatabaseCheckBox");
}

enum Mode { FirstLast, DayOfMonth, NoMode };

struct Group {
    QRadioButton* FirstRadio;
    QComboBox* FirstRow[3];
    QRadioButton* DayRadio;
    QComboBox* DayRow[3];

    Mode CurrentMode() const {
        if (FirstRadio->isChecked()) {
            return DayRadio->isChecked() ? NoMode : FirstLast;
        }
        return DayRadio->isChecked() ? DayOfMonth : NoMode;
    }
    // The texts of the row of the current mode.
    QStringList Texts() const {
        QComboBox* const* row = CurrentMode() == DayOfMonth ? DayRow : FirstRow;
        return {row[0]->currentText(), row[1]->currentText(), row[2]->currentText()};
    }
};

Group StartOf(const TConfigForm& f) {
    return {Controls(f).Start1RadioButton,
            {Controls(f).Start1ComboBox, Controls(f).Start2ComboBox, Controls(f).Start3ComboBox},
            Controls(f).Start2RadioButton,
            {Controls(f).Start4ComboBox, Controls(f).Start5ComboBox, Controls(f).Start6ComboBox}};
}

Group EndOf(const TConfigForm& f) {
    return {Controls(f).RadioButton1,
            {Controls(f).ComboBox1, Controls(f).ComboBox2, Controls(f).ComboBox3},
            Controls(f).RadioButton2,
            {Controls(f).ComboBox4, Controls(f).ComboBox5, Controls(f).ComboBox6}};
}

std::vector<QWidget*> RuleControls(const TConfigForm& f) {
    return {Controls(f).DSTCheckBox,       Controls(f).DSTStartGroupBox, Controls(f).Start1RadioButton,
            Controls(f).Start2RadioButton, Controls(f).Start1ComboBox,   Controls(f).Start2ComboBox,
            Controls(f).Start3ComboBox,    Controls(f).Start4ComboBox,   Controls(f).Start5ComboBox,
            Controls(f).Start6ComboBox,    Controls(f).DSTEndGroupBox,   Controls(f).RadioButton1,
            Controls(f).RadioButton2,      Controls(f).ComboBox1,        Controls(f).ComboBox2,
            Controls(f).ComboBox3,         Controls(f).ComboBox4,        Controls(f).ComboBox5,
            Controls(f).ComboBox6};
}

ClockSettings Clock(int zone, const std::string& name, const DstInfo& rule) {
    ClockSettings settings;
    settings.TimeZone = zone;
    settings.TimeZoneCaption = std::string(velmora::engine::ZoneCaption(zone));
    settings.TimeZoneName = name;
    settings.DstInfo = rule;
    return settings;
}

// The user picks a zone in the list with the keyboard.
void UserSelects(TConfigForm& form, int zone) {
    Controls(form).TimeZoneListBox->setCurrentRow(zone);
}

// How the page shows a transition: as the first or last Sunday where it is one, else as a day of
// the month; the time on the 12-hour dial of half hours.
Mode ModeOf(const velmora::test::ReferenceLocal& at) {
    return at.IsFirstSunday() || at.IsLastSunday() ? FirstLast : DayOfMonth;
}

QStringList TextsOf(const velmora::test::ReferenceLocal& at) {
    const QString day = at.IsFirstSunday()  ? QStringLiteral("First")
                        : at.IsLastSunday() ? QStringLiteral("Last")
                                            : QString::number(at.Day);
    const int dialHour = at.Hour % 12 == 0 ? 12 : at.Hour % 12;
    const QString time = QStringLiteral("%1:%2 %3")
                             .arg(dialHour, 2, 10, QLatin1Char('0'))
                             .arg(at.Minute, 2, 10, QLatin1Char('0'))
                             .arg(at.Hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
    return {day, QLocale::c().monthName(at.Month), time};
}

enum Action { Nothing, ChooseLondon, ChooseLondonThenBack, ClearTheBox, CheckTheBox };

} // namespace

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Action)

class DatabasePageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TConfigForm> Form;
    velmora::test::FakeClock FClock{Year2026};

    void VerifyRuleControlsEnabled(bool enabled) {
        for (QWidget* control : RuleControls(*Form)) {
            QVERIFY2(control->isEnabled() == enabled, qPrintable(control->objectName()));
        }
    }

private slots:
    void init() {
        velmora::platform::SetClockSource(&FClock);
        Form = std::make_unique<TConfigForm>();
    }
    void cleanup() {
        Form.reset();
        velmora::platform::SetClockSource(nullptr);
    }

    void showsTheDatabasesRuleOfTheYear_data() {
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inDaylight");
        QTest::addColumn<Mode>("startMode");
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<Mode>("endMode");
        QTest::addColumn<QStringList>("end");
        // Only zones whose rules have stood for many years are written out (the US rule since 2007,
        // New South Wales' since 2008, the UK's since 1996); zones that tz releases change are in
        // showsTheDatabasesRuleAsGlibcReadsIt.
        // The clock's own rule on the page is the zone list's (first Sunday of April for New York).
        QTest::addRow("New York: second Sunday of March as a day, back on the first Sunday of November")
            << NewYork << "America/New_York" << true << DayOfMonth << QStringList{"8", "March", "02:00 am"} << FirstLast
            << QStringList{"First", "November", "01:00 am"};
        QTest::addRow("Sydney: from October to April")
            << Sydney << "Australia/Sydney" << true << FirstLast << QStringList{"First", "October", "02:00 am"}
            << FirstLast << QStringList{"First", "April", "02:00 am"};
        QTest::addRow("London by a name of the clock's own")
            << London << "GB" << true << FirstLast << QStringList{"Last", "March", "01:00 am"} << FirstLast
            << QStringList{"Last", "October", "01:00 am"};
    }
    void showsTheDatabasesRuleOfTheYear() {
        QFETCH(int, zone);
        QFETCH(QString, name);
        QFETCH(bool, inDaylight);
        QFETCH(Mode, startMode);
        QFETCH(QStringList, start);
        QFETCH(Mode, endMode);
        QFETCH(QStringList, end);
        Form->Load(Clock(zone, name.toStdString(), DefaultDst(NewYork)));
        QVERIFY(DatabaseBox(*Form)->isChecked());
        QCOMPARE(Controls(*Form).DSTCheckBox->isChecked(), inDaylight);
        QCOMPARE(StartOf(*Form).CurrentMode(), startMode);
        QCOMPARE(EndOf(*Form).CurrentMode(), endMode);
        if (startMode != NoMode) {
            QCOMPARE(StartOf(*Form).Texts(), start);
        }
        if (endMode != NoMode) {
            QCOMPARE(EndOf(*Form).Texts(), end);
        }
        VerifyRuleControlsEnabled(false);
        QVERIFY(DatabaseBox(*Form)->isEnabled());
    }

    // Zones whose rules tz releases change: what the page shows is derived from glibc's reading of
    // the installed database for the reading's year.
    void showsTheDatabasesRuleAsGlibcReadsIt_data() {
        QTest::addColumn<int>("zone");
        QTest::addRow("Casablanca") << Casablanca;
        QTest::addRow("Cairo") << Cairo;
        QTest::addRow("Santiago") << Santiago;
        QTest::addRow("Tehran") << Tehran;
    }

    void showsTheDatabasesRuleAsGlibcReadsIt() {
        QFETCH(int, zone);
        const std::string name(velmora::engine::IanaZoneName(zone));
        const velmora::test::ReferenceYearRule expected = velmora::test::GlibcYearRule(name, FClock.Read().Year);
        Form->Load(Clock(zone, name, DefaultDst(NewYork)));
        QVERIFY(DatabaseBox(*Form)->isChecked());
        QCOMPARE(Controls(*Form).DSTCheckBox->isChecked(), expected.DaylightSaving);
        if (expected.DaylightSaving) {
            const bool shown = expected.Expressible;
            QCOMPARE(StartOf(*Form).CurrentMode(), shown ? ModeOf(expected.Start) : NoMode);
            QCOMPARE(EndOf(*Form).CurrentMode(), shown ? ModeOf(expected.End) : NoMode);
            if (shown) {
                QCOMPARE(StartOf(*Form).Texts(), TextsOf(expected.Start));
                QCOMPARE(EndOf(*Form).Texts(), TextsOf(expected.End));
            }
        }
        VerifyRuleControlsEnabled(false);
        QVERIFY(DatabaseBox(*Form)->isEnabled());
    }

    void aZoneWithoutDaylightSavingShowsTheBoxClear() {
        Form->Load(Clock(Bombay, "Asia/Kolkata", DstInfo{}));
        QVERIFY(DatabaseBox(*Form)->isChecked());
        QVERIFY(!Controls(*Form).DSTCheckBox->isChecked());
        VerifyRuleControlsEnabled(false);
    }

    // Clearing the box brings back the clock's own rule, editable; the rebuild reads that rule
    // all along, so that the loader and New never take the database's rule on show for a clock's.
    void clearingShowsTheClocksOwnRuleAgain() {
        const DstInfo own = DefaultDst(London); // last Sunday of April .. last Sunday of October
        Form->Load(Clock(NewYork, "America/New_York", own));
        const DstInfo rebuiltMeanwhile = Form->RulePage().RebuildDstInfo(London);
        QCOMPARE(StartOf(*Form).Texts(), (QStringList{"8", "March", "02:00 am"}));

        DatabaseBox(*Form)->click();
        QVERIFY(!DatabaseBox(*Form)->isChecked());
        QVERIFY(Controls(*Form).DSTCheckBox->isChecked());
        QCOMPARE(StartOf(*Form).CurrentMode(), FirstLast);
        QCOMPARE(StartOf(*Form).Texts(), (QStringList{"Last", "April", "01:00 am"}));
        QCOMPARE(EndOf(*Form).Texts(), (QStringList{"Last", "October", "01:00 am"}));
        VerifyRuleControlsEnabled(true);
        QCOMPARE(Form->RulePage().RebuildDstInfo(London), own);
        QCOMPARE(rebuiltMeanwhile, own);
    }

    // The loader and the zone list load a rule while the database's is on show: it becomes the
    // kept rule, and the page shows the selected zone's database rule.
    void rulesLoadedMeanwhileAreKept() {
        Form->Load(Clock(NewYork, "America/New_York", DefaultDst(NewYork)));
        UserSelects(*Form, London);
        QVERIFY(DatabaseBox(*Form)->isChecked());
        QCOMPARE(StartOf(*Form).Texts(), (QStringList{"Last", "March", "01:00 am"})); // the database's
        QCOMPARE(Form->RulePage().RebuildDstInfo(London), DefaultDst(London));
        VerifyRuleControlsEnabled(false);

        Form->LoadRule(DefaultDst(NewYork));
        QCOMPARE(StartOf(*Form).Texts(), (QStringList{"Last", "March", "01:00 am"}));
        QCOMPARE(Form->RulePage().RebuildDstInfo(NewYork), DefaultDst(NewYork));
        VerifyRuleControlsEnabled(false);
    }

    // A loaded half that the page cannot show comes back byte for byte, with the database's rule
    // on show and after the box is cleared.
    void aHalfThePageCannotShowIsKeptMeanwhile() {
        DstInfo own = DefaultDst(NewYork);
        own.Start.Selector = velmora::engine::SundayOnOrAfter;
        own.Start.Minute = 9;
        Form->Load(Clock(NewYork, "America/New_York", own));
        QCOMPARE(StartOf(*Form).CurrentMode(), DayOfMonth); // the database's second Sunday of March
        QCOMPARE(Form->RulePage().RebuildDstInfo(NewYork), own);
        DatabaseBox(*Form)->click();
        QCOMPARE(StartOf(*Form).CurrentMode(), NoMode);
        QCOMPARE(Form->RulePage().RebuildDstInfo(NewYork), own);
    }

    void storeGivesTheName_data() {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("stored");
        QTest::addRow("a name of the clock's own stays") << "US/Eastern" << Nothing << NewYork << "US/Eastern";
        QTest::addRow("another zone keeps the box and maps the zone")
            << "US/Eastern" << ChooseLondon << London << "Europe/London";
        QTest::addRow("back to the loaded zone, back to its name")
            << "US/Eastern" << ChooseLondonThenBack << NewYork << "US/Eastern";
        QTest::addRow("an unknown name stays while the box does")
            << "America/Nowhere" << Nothing << NewYork << "America/Nowhere";
        QTest::addRow("box cleared: the zone's rule") << "America/New_York" << ClearTheBox << NewYork << "";
        QTest::addRow("box checked: the zone list's zone") << "" << CheckTheBox << NewYork << "America/New_York";
        QTest::addRow("box left clear, another zone") << "" << ChooseLondon << London << "";
    }

    void storeGivesTheName() {
        QFETCH(QString, loaded);
        QFETCH(Action, action);
        QFETCH(int, zone);
        QFETCH(QString, stored);
        Form->Load(Clock(NewYork, loaded.toStdString(), DefaultDst(NewYork)));
        QCOMPARE(DatabaseBox(*Form)->isChecked(), !loaded.isEmpty());
        switch (action) {
        case Nothing:
            break;
        case ChooseLondon:
            UserSelects(*Form, London);
            break;
        case ChooseLondonThenBack:
            UserSelects(*Form, London);
            UserSelects(*Form, NewYork);
            break;
        case ClearTheBox:
        case CheckTheBox:
            DatabaseBox(*Form)->click();
            break;
        }
        QCOMPARE(DatabaseBox(*Form)->isChecked(), !stored.isEmpty() || (action == ChooseLondon && !loaded.isEmpty()));
        ClockSettings result = Clock(NewYork, "something else", DstInfo{});
        Form->Store(result);
        QCOMPARE(result.TimeZone, zone);
        QCOMPARE(QString::fromStdString(result.TimeZoneName), stored);
    }

    // A clock without a name loads the page as before: the box clear, the rule editable.
    void aClockOnItsRuleLoadsAsBefore() {
        Form->Load(Clock(NewYork, "America/New_York", DefaultDst(London)));
        Form->Load(Clock(NewYork, "", DefaultDst(NewYork)));
        QVERIFY(!DatabaseBox(*Form)->isChecked());
        QCOMPARE(StartOf(*Form).Texts(), (QStringList{"First", "April", "02:00 am"}));
        VerifyRuleControlsEnabled(true);
        QCOMPARE(Form->RulePage().RebuildDstInfo(NewYork), DefaultDst(NewYork));
    }
};

QTEST_MAIN(DatabasePageTest)
#include "tst_database_page.moc"
