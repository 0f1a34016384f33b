// Plan mode of the clock windows: the wheel and Alt+Up/Down move every clock together, the look
// of a planning clock, the way back to now, "Copy times" and "Plan a time…".

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

#include "clock/copy_times.h"
#include "clock/label3d.h"
#include "clock/panel.h"
#include "clock/plan_mode.h"
#include "clock/plan_time_dialog.h"
#include "clock/threaded_timer.h"
#include "clock_test_support.h"
#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/plan_time.h"
#include "engine/texts.h"
#include "engine/zone_list.h"

using namespace velmora;
using velmora::test::FakeOwner;
using velmora::test::FlushEvents;
using velmora::test::Seams;

namespace {

constexpr std::int32_t NewYork = 26;
constexpr std::int32_t London = 44;
constexpr std::int32_t Bombay = 85;
const QString Minus = QString::fromUtf8("\xE2\x88\x92");

// Turns the wheel over a control by whole notches (up: positive), as the window system does: the
// event goes up to the parents that the control leaves it to.
void Wheel(QWidget* target, int notches, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF at(4, 4);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

// The offscreen platform cannot shape or raise windows and says so for every window.
QtMessageHandler PreviousHandler = nullptr;
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.startsWith(QLatin1String("This plugin does not support"))) {
        PreviousHandler(type, context, message);
    }
}

std::int64_t UtcOf(int year, int month, int day, int hour, int minute) {
    engine::ZoneDateTime t;
    t.Year = static_cast<std::uint16_t>(year);
    t.Month = static_cast<std::uint16_t>(month);
    t.Day = static_cast<std::uint16_t>(day);
    t.Hour = hour;
    t.Minute = minute;
    return engine::WallSeconds(t);
}

} // namespace

class PlanModeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Seams> FSeams;
    std::unique_ptr<FakeOwner> FOwner;
    TClockForm* FLondon = nullptr;
    TClockForm* FBombay = nullptr;
    TClockForm* FNewYork = nullptr;

    // A clock on its zone's own rule, set up as the loader does it.
    TClockForm* MakeClock(std::int32_t zone, const std::string& caption, bool hour24, QPoint at) {
        auto* clock = new TClockForm(*FOwner);
        engine::ClockSettings& s = clock->Settings();
        s.TimeZone = zone;
        s.TimeZoneCaption = std::string(engine::ZoneCaption(zone));
        s.CaptionString = caption;
        s.Hour24 = hour24;
        engine::ExpandZoneMacros(s);
        FOwner->Dialog.SelectZone(zone);
        FOwner->Dialog.TimeZoneListBoxClick();
        clock->ApplySettings();
        clock->move(at);
        clock->show();
        return clock;
    }

    PlanMode& Plan() { return FOwner->Planning; }

    // Sunday, 10 March 2024, 14:05:09 UTC: London 14:05, Bombay 19:35, New York 09:05 AM.
    void CheckTimes(const QString& london, const QString& bombay, const QString& newYork) {
        QCOMPARE(FLondon->TimeLabel->Caption(), london);
        QCOMPARE(FBombay->TimeLabel->Caption(), bombay);
        QCOMPARE(FNewYork->TimeLabel->Caption(), newYork);
    }

private slots:
    void initTestCase() {
        PreviousHandler = qInstallMessageHandler(QuietPlatformNotes);
        qputenv("VELMORA_PUBLISH_TEXTS", "1"); // what scripts read, checked below
    }

    void init() {
        FSeams = std::make_unique<Seams>();
        FOwner = std::make_unique<FakeOwner>();
        FLondon = MakeClock(London, "$SHORTWEEKDAY $CITY", true, QPoint(300, 100));
        FBombay = MakeClock(Bombay, "$SHORTWEEKDAY $CITY", true, QPoint(100, 110));
        FNewYork = MakeClock(NewYork, "$SHORTWEEKDAY $CITY", false, QPoint(100, 300));
    }

    void cleanup() {
        FOwner.reset();
        FSeams.reset();
    }

    void wheelOverAnyClockMovesEveryClock_data() {
        QTest::addColumn<int>("notches");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("weekday");
        QTest::addRow("a notch: a quarter of an hour")
            << 1 << Qt::KeyboardModifiers() << QStringList{"14:20", "19:50", "09:20 AM"} << "+0:15"
            << "Sun";
        QTest::addRow("Shift: an hour") << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                        << QStringList{"15:05", "20:35", "10:05 AM"} << "+1:00"
                                        << "Sun";
        QTest::addRow("Ctrl: a day") << 1 << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << QStringList{"14:05", "19:35", "09:05 AM"} << "+1 day 0:00"
                                     << "Mon";
        QTest::addRow("four notches back")
            << -4 << Qt::KeyboardModifiers() << QStringList{"13:05", "18:35", "08:05 AM"} << Minus + "1:00"
            << "Sun";
        QTest::addRow("Ctrl back: the day before") << -1 << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                   << QStringList{"14:05", "19:35", "09:05 AM"} << Minus + "1 day 0:00"
                                                   << "Sat";
    }

    void wheelOverAnyClockMovesEveryClock() {
        QFETCH(int, notches);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, times);
        QFETCH(QString, mark);
        QFETCH(QString, weekday);
        // Over a control of one clock: the information line of the middle one.
        Wheel(FBombay->InfoLabel, notches, modifiers);
        QVERIFY(Plan().Active());
        CheckTimes(times[0], times[1], times[2]);
        for (TClockForm* clock : {FLondon, FBombay, FNewYork}) {
            // The mark comes first; the end of a line that no longer fits gives way.
            const QString line = weekday + " " + QString::fromStdString(clock->Settings().CityString);
            const QString shown = clock->InfoLabel->Caption();
            QVERIFY2(shown == mark + "  " + line ||
                         (shown.endsWith(QChar(0x2026)) && (mark + "  " + line).startsWith(shown.chopped(1))),
                     qPrintable(shown));
            QVERIFY(shown.startsWith(mark + "  " + weekday));
            // What scripts and screen readers read shows the plan too.
            QCOMPARE(clock->windowIconText(), clock->TimeLabel->Caption() + "\t" + clock->InfoLabel->Caption());
        }
    }

    void planningLooksDifferentAtTheSameSize() {
        // One clock's line is so long that the mark cannot fit beside it.
        FLondon->Settings().CaptionString2 = "A line long enough to fill the whole window";
        FLondon->ApplySettings();
        const QSize londonSize = FLondon->size();
        const QSize bombaySize = FBombay->size();
        const engine::ClockSettings own = FBombay->Settings();

        Wheel(FLondon, 2, Qt::ShiftModifier);
        for (TClockForm* clock : {FLondon, FBombay}) {
            QCOMPARE(clock->TimePanel->Color(), clock->InfoPanel->Color());
            QCOMPARE(clock->TimeLabel->FontColor(), clock->InfoLabel->FontColor());
        }
        QCOMPARE(FLondon->size(), londonSize);
        QCOMPARE(FBombay->size(), bombaySize);
        QVERIFY(FLondon->InfoLabel->Caption().startsWith("+2:00  A line"));
        QVERIFY(FLondon->InfoLabel->Caption().endsWith(QChar(0x2026)));
        // Nothing of the plan reaches the settings that are saved.
        QCOMPARE(FBombay->Settings().TimeColor, own.TimeColor);
        QCOMPARE(FBombay->Settings().TimeFontColor, own.TimeFontColor);

        // A clock in the line's own colours shows them the other way round.
        FNewYork->SetTimeColor(FNewYork->InfoPanel->Color());
        FNewYork->SetTimeFontColor(FNewYork->InfoLabel->FontColor());
        FNewYork->ThreadedTimerTimer(FNewYork->ThreadedTimer);
        QCOMPARE(FNewYork->TimePanel->Color(), FNewYork->InfoLabel->FontColor());
        QCOMPARE(FNewYork->TimeLabel->FontColor(), FNewYork->InfoPanel->Color());

        QTest::keyClick(FNewYork, Qt::Key_Escape);
        QVERIFY(!Plan().Active());
        QCOMPARE(FBombay->TimePanel->Color(), own.TimeColor);
        QCOMPARE(FBombay->TimeLabel->FontColor(), own.TimeFontColor);
        QCOMPARE(FLondon->InfoLabel->Caption(), "A line long enough to fill the whole window");
        QCOMPARE(FLondon->size(), londonSize);
        CheckTimes("14:05", "19:35", "09:05 AM");
    }

    void keysOnTheActiveClock() {
        QTest::keyClick(FNewYork, Qt::Key_Up, Qt::AltModifier);
        CheckTimes("14:20", "19:50", "09:20 AM");
        QTest::keyClick(FNewYork, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
        CheckTimes("15:20", "20:50", "10:20 AM");
        QTest::keyClick(FNewYork, Qt::Key_Down, Qt::AltModifier | Qt::ControlModifier);
        CheckTimes("15:20", "20:50", "10:20 AM");
        // The mark comes first; the line's end gives way rather than the window growing.
        QVERIFY(FNewYork->InfoLabel->Caption().startsWith(Minus + "22:45  Sat New"));
        // Plain arrows and other keys leave the plan where it is.
        QTest::keyClick(FNewYork, Qt::Key_Up);
        QTest::keyClick(FNewYork, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(Plan().Active());
        CheckTimes("15:20", "20:50", "10:20 AM");
        QTest::keyClick(FLondon, Qt::Key_Escape);
        QVERIFY(!Plan().Active());
        CheckTimes("14:05", "19:35", "09:05 AM");
    }

    void planHoldsUntilTwoQuietMinutesHavePassed() {
        QCOMPARE(std::chrono::milliseconds(PlanMode::DefaultIdleTimeout), std::chrono::milliseconds(120000));
        Plan().SetIdleTimeout(std::chrono::milliseconds(300));
        Wheel(FLondon, 1);
        // The machine's clock goes on; the clocks do not follow it while planning.
        FSeams->Clock.Reading.Minute = 7;
        for (TClockForm* clock : {FLondon, FBombay, FNewYork}) {
            clock->ThreadedTimerTimer(clock->ThreadedTimer);
        }
        CheckTimes("14:20", "19:50", "09:20 AM");
        // Each wheel or key event starts the quiet time again.
        QTest::qWait(200);
        QTest::keyClick(FLondon, Qt::Key_Shift);
        QTest::qWait(200);
        QVERIFY(Plan().Active());
        QTRY_VERIFY_WITH_TIMEOUT(!Plan().Active(), 10000);
        CheckTimes("14:07", "19:37", "09:07 AM");
        QVERIFY(!FLondon->InfoLabel->Caption().startsWith("+"));
    }

    void commandsWorkWhilePlanning() {
        Wheel(FLondon, 1, Qt::ShiftModifier);
        // Hidden and shown again: still the plan, also after the machine's clock moved on.
        for (TClockForm* clock : FOwner->List) {
            clock->hide();
        }
        FSeams->Clock.Reading.Minute = 30;
        for (TClockForm* clock : FOwner->List) {
            clock->ThreadedTimerTimer(clock->ThreadedTimer);
            clock->ShowClock();
        }
        CheckTimes("15:05", "20:35", "10:05 AM");
        // A new clock shows the plan at once, with the look of the others.
        FBombay->NewClockClick(FBombay);
        TClockForm* copy = FOwner->List.last();
        QCOMPARE(copy->TimeLabel->Caption(), "20:35");
        QCOMPARE(copy->TimePanel->Color(), copy->InfoPanel->Color());
        QVERIFY(copy->InfoLabel->Caption().startsWith("+1:00  "));
        // Its wheel moves everything too.
        Wheel(copy->TimeLabel, 1);
        CheckTimes("15:20", "20:50", "10:20 AM");
        // A clock closes; the others keep planning and come back with Esc.
        FLondon->CloseClockClick(FLondon);
        FlushEvents();
        QVERIFY(Plan().Active());
        QTest::keyClick(copy, Qt::Key_Escape);
        QCOMPARE(FBombay->TimeLabel->Caption(), "20:00");
        QCOMPARE(copy->TimeLabel->Caption(), "20:00");
    }

    void copyTimesInReadingOrder() {
        QCOMPARE(FLondon->CopyTimes->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        FNewYork->CopyTimes->trigger();
        // Bombay and London share a row (Bombay on the left); New York is below them.
        QCOMPARE(QGuiApplication::clipboard()->text(), "Sun 10 Mar 19:35  Bombay (GMT +05:30)\n"
                                                       "Sun 10 Mar 14:05  London (GMT)\n"
                                                       "Sun 10 Mar 09:05 AM  New York (GMT -05:00)\n");
        Wheel(FNewYork, 1, Qt::ShiftModifier | Qt::ControlModifier);
        Wheel(FNewYork, 3, Qt::ShiftModifier);
        FLondon->CopyTimes->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), "Mon 11 Mar 22:35  Bombay (GMT +05:30)\n"
                                                       "Mon 11 Mar 17:05  London (GMT)\n"
                                                       "Mon 11 Mar 12:05 PM  New York (GMT -05:00)\n");
    }

    void readingOrder_data() {
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<QList<int>>("order");
        QTest::addRow("one row, out of line by a few pixels")
            << QList<QRect>{{400, 12, 150, 60}, {10, 10, 150, 60}, {200, 8, 150, 60}} << QList<int>{1, 2, 0};
        QTest::addRow("a column") << QList<QRect>{{10, 300, 150, 60}, {10, 10, 150, 60}, {10, 150, 150, 60}}
                                  << QList<int>{1, 2, 0};
        QTest::addRow("two rows") << QList<QRect>{{300, 200, 150, 60},
                                                  {10, 210, 150, 60},
                                                  {300, 5, 150, 60},
                                                  {10, 10, 150, 60}}
                                  << QList<int>{3, 2, 1, 0};
    }

    void readingOrder() {
        QFETCH(QList<QRect>, frames);
        QFETCH(QList<int>, order);
        const std::vector<int> found = ReadingOrder(frames);
        QCOMPARE(QList<int>(found.begin(), found.end()), order);
    }

    void planTimeDialogAmbiguousAndSkippedTimes() {
        // New York on the time-zone database: back on the first Sunday of November, forward on the
        // second Sunday of March, at 02:00 (so since 2007).
        engine::ClockSettings clock = FNewYork->Settings();
        clock.TimeZoneName = "America/New_York";
        engine::ClockZone zone;
        engine::DeriveOffsets(clock, zone);
        QVERIFY(engine::UsesTimeZoneDatabase(zone));
        TPlanTimeDialog dialog(clock, zone, UtcOf(2026, 12, 15, 21, 0));
        QCOMPARE(dialog.DateEdit->date(), QDate(2026, 12, 15));
        QCOMPARE(dialog.TimeEdit->time(), QTime(16, 0));
        QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);

        dialog.DateEdit->setDate(QDate(2026, 11, 1));
        dialog.TimeEdit->setTime(QTime(1, 30));
        QVERIFY(!dialog.FirstRadioButton->isHidden());
        QVERIFY(!dialog.SecondRadioButton->isHidden());
        QVERIFY(ok->isEnabled());
        QCOMPARE(dialog.FirstRadioButton->text(), "&First (GMT -04:00)");
        QCOMPARE(dialog.SecondRadioButton->text(), "&Second (GMT -05:00)");
        QCOMPARE(dialog.Instant(), std::optional<std::int64_t>(UtcOf(2026, 11, 1, 5, 30)));
        dialog.SecondRadioButton->setChecked(true);
        QCOMPARE(dialog.Instant(), std::optional<std::int64_t>(UtcOf(2026, 11, 1, 6, 30)));

        dialog.DateEdit->setDate(QDate(2026, 3, 8));
        dialog.TimeEdit->setTime(QTime(2, 30));
        QVERIFY(!ok->isEnabled());
        QVERIFY(dialog.FirstRadioButton->isHidden());
        QVERIFY(dialog.NoteLabel->text().contains("does not exist"));
        QCOMPARE(dialog.Instant(), std::nullopt);

        // The same wall time in the local zone (the machine runs on UTC here) exists.
        dialog.ZoneComboBox->setCurrentIndex(1);
        QVERIFY(ok->isEnabled());
        QCOMPARE(dialog.Instant(), std::optional<std::int64_t>(UtcOf(2026, 3, 8, 2, 30)));
    }

    void planTimeFromTheMenuMovesEveryClock() {
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<TPlanTimeDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->DateEdit->setDate(QDate(2024, 3, 12));
            dialog->TimeEdit->setTime(QTime(16, 0));
            dialog->accept();
        });
        FBombay->PlanTime->trigger();
        QVERIFY(Plan().Active());
        QCOMPARE(Plan().Planned(), UtcOf(2024, 3, 12, 10, 30));
        CheckTimes("10:30", "16:00", "05:30 AM");
        QVERIFY(FBombay->InfoLabel->Caption().startsWith("+1 day 20:24  Tue"));

        // Cancel changes nothing.
        QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        FLondon->PlanTime->trigger();
        QCOMPARE(Plan().Planned(), UtcOf(2024, 3, 12, 10, 30));
    }
};

QTEST_MAIN(PlanModeTest)
#include "tst_plan_mode.moc"
