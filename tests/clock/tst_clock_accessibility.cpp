// What screen readers get of a clock window: its name (city and time as shown) and description
// (the information line), its two labels as static text, the events that tell of a new minute or
// line and nothing more; the keyboard's way to the menu (Shift+F10) and the focus that comes back
// after a dialog.

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <memory>

#include "clock/clock_accessible.h"
#include "clock/label3d.h"
#include "clock/threaded_timer.h"
#include "clock_test_support.h"
#include "config/config_form.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "quiet_platform_notes.h"
#include "zones.h"

using namespace velmora;
using velmora::test::FakeOwner;
using velmora::test::FlushEvents;
using velmora::test::Seams;
using velmora::test::WhenDialogShown;
using namespace velmora::test::zones;

class ClockAccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Seams> FSeams;
    std::unique_ptr<FakeOwner> FOwner;

    TClockForm* MakeClock(std::int32_t zone, const std::string& caption, bool showSeconds) {
        return velmora::test::MakeLoadedClock(*FOwner, zone, caption, false, showSeconds);
    }

    // What readers were told of object since the last Forget().
    int Count(QObject* object, QAccessible::Event change) const {
        int n = 0;
        for (const FakeOwner::ReaderNote& note : FOwner->ReaderNotes) {
            n += note.Object == object && note.Change == change ? 1 : 0;
        }
        return n;
    }
    void Forget() { FOwner->ReaderNotes.clear(); }

    // Shown, active and holding the keyboard focus.
    static bool ShowActive(TClockForm* clock) {
        clock->show();
        clock->activateWindow();
        return QTest::qWaitForWindowActive(clock);
    }

private slots:
    void initTestCase() { velmora::test::QuietPlatformNotes(); }
    void init() {
        FSeams = std::make_unique<Seams>();
        FOwner = std::make_unique<FakeOwner>();
    }
    void cleanup() {
        FOwner.reset();
        FSeams.reset();
    }

    void clockIsReadAsItShows_data() {
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("showSeconds");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // Sunday 10 March 2024, 14:05:09 UTC.
        QTest::addRow("city and seconds") << London << "$CITY on $WEEKDAY" << true << "London, 02:05:09 PM"
                                          << "London on Sunday";
        QTest::addRow("no seconds") << Tokyo << "($GMT) $CITY" << false << "Tokyo, 11:05 PM"
                                    << "(GMT +09:00) Tokyo";
        QTest::addRow("an accelerator sign read as it shows") << London << "R&D in $CITY" << false << "London, 02:05 PM"
                                                              << "R&D in London";
        QTest::addRow("no information line: no description") << London << "" << false << "London, 02:05 PM"
                                                             << "";
    }

    void clockIsReadAsItShows() {
        QFETCH(int, zone);
        QFETCH(QString, caption);
        QFETCH(bool, showSeconds);
        QFETCH(QString, name);
        QFETCH(QString, description);
        TClockForm* clock = MakeClock(zone, caption.toStdString(), showSeconds);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(clock);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), name);
        QCOMPARE(window->text(QAccessible::Description), description);

        // The labels alone are its children, read as the texts they show.
        QStringList expected{clock->TimeLabel->Caption()};
        if (!description.isEmpty()) {
            expected.append(description);
        }
        QCOMPARE(window->childCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QAccessibleInterface* label = window->child(i);
            QVERIFY(label);
            QCOMPARE(label->role(), QAccessible::StaticText);
            QCOMPARE(label->text(QAccessible::Name), expected.at(i));
            QCOMPARE(label->text(QAccessible::Value), expected.at(i));
            QVERIFY(label->state().readOnly);
            QCOMPARE(label->parent(), window);
            QCOMPARE(window->indexOfChild(label), i);
        }
        QVERIFY(name.endsWith(clock->TimeLabel->Caption()));
    }

    void spokenCaptionDropsAccelerators_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("showAccelChar");
        QTest::addColumn<QString>("spoken");
        QTest::addRow("plain") << "London" << true << "London";
        QTest::addRow("access key") << "&Find:" << true << "Find:";
        QTest::addRow("doubled sign") << "R&&D" << true << "R&D";
        QTest::addRow("sign at the end") << "R&" << true << "R&";
        QTest::addRow("signs shown literally") << "R&&D &x" << false << "R&&D &x";
    }
    void spokenCaptionDropsAccelerators() {
        QFETCH(QString, caption);
        QFETCH(bool, showAccelChar);
        QFETCH(QString, spoken);
        QCOMPARE(SpokenCaption(caption, showAccelChar), spoken);
    }

    // Readers hear of a new minute, not of every tick; of a new line once.
    void readersAreToldOfEachMinuteOnly() {
        TClockForm* clock = MakeClock(London, "$DATE in $CITY", true);
        engine::ClockReading& now = FSeams->Clock.Reading;
        const auto tick = [clock] { clock->ThreadedTimerTimer(clock->ThreadedTimer); };
        tick();
        Forget();

        for (int second = 10; second < 60; ++second) {
            now.Second = second;
            tick();
        }
        QCOMPARE(Count(clock, QAccessible::NameChanged), 0);
        QCOMPARE(Count(clock->TimeLabel, QAccessible::NameChanged), 0);
        QCOMPARE(FOwner->ReaderNotes.size(), 0);

        now.Minute = 6;
        now.Second = 0;
        tick();
        tick();
        QCOMPARE(Count(clock, QAccessible::NameChanged), 1);
        QCOMPARE(Count(clock->TimeLabel, QAccessible::NameChanged), 1);
        QCOMPARE(Count(clock, QAccessible::DescriptionChanged), 0); // the same date

        // Midnight: a new minute and a new line.
        Forget();
        now.Day = 11;
        now.Weekday = 1;
        now.Hour = 0;
        now.Minute = 0;
        tick();
        tick();
        QCOMPARE(Count(clock, QAccessible::NameChanged), 1);
        QCOMPARE(Count(clock, QAccessible::DescriptionChanged), 1);
        QCOMPARE(Count(clock->InfoLabel, QAccessible::NameChanged), 1);

        // New settings may bring a new city within the minute: told at once.
        Forget();
        clock->Settings().CityString = "Greenwich";
        clock->ApplySettings();
        QCOMPARE(Count(clock, QAccessible::NameChanged), 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(clock)->text(QAccessible::Name),
                 QStringLiteral("Greenwich, 12:00:00 AM"));
    }

    void shiftF10OpensTheMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::addRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::addRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
        QTest::addRow("Ctrl+Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
    }
    void shiftF10OpensTheMenu() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        TClockForm* clock = MakeClock(London, "$CITY", false);
        QVERIFY(ShowActive(clock));
        QTest::keyClick(clock->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        FlushEvents();
        QCOMPARE(clock->PopupMenu->isVisible(), opens);
        if (opens) {
            // Under the time text, inside the clock.
            const QPoint corner = clock->mapFromGlobal(clock->PopupMenu->pos());
            QVERIFY(clock->rect().contains(corner));
            clock->PopupMenu->close();
        }
    }

    // However the Configure dialog closes, the clock it was opened from has the focus again.
    void focusComesBackAfterTheDialog_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("OK") << "ok";
        QTest::addRow("Cancel") << "cancel";
        QTest::addRow("Escape") << "escape";
        QTest::addRow("close box") << "close";
    }
    void focusComesBackAfterTheDialog() {
        QFETCH(QString, how);
        TClockForm* clock = MakeClock(London, "$CITY", false);
        TClockForm* other = MakeClock(Tokyo, "$CITY", false);
        other->show();
        QVERIFY(ShowActive(clock));
        bool dialogWasActive = false;
        WhenDialogShown(FOwner->Dialog, [&](TConfigForm& dialog) {
            dialog.activateWindow();
            dialogWasActive = QTest::qWaitForWindowActive(&dialog);
            // Meanwhile the other clock was the active one: the window manager's choice on close.
            other->activateWindow();
            if (how == QLatin1String("ok")) {
                dialog.accept();
            } else if (how == QLatin1String("cancel")) {
                dialog.reject();
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                dialog.close();
            }
        });
        clock->ConfigureClockClick(clock);
        QVERIFY(dialogWasActive);
        QTRY_COMPARE(QApplication::activeWindow(), clock);
        QVERIFY(clock->hasFocus());
    }

    void focusComesBackAfterTheAboutBox() {
        TClockForm* clock = MakeClock(London, "$CITY", false);
        TClockForm* other = MakeClock(Tokyo, "$CITY", false);
        QVERIFY(ShowActive(other));
        clock->show();
        // The fake owner's About box returns at once; the focus is elsewhere meanwhile.
        clock->AboutVelmoraClick(clock);
        QCOMPARE(FOwner->AboutShown, 1);
        QTRY_COMPARE(QApplication::activeWindow(), clock);
        QVERIFY(clock->hasFocus());
    }

    // The keyboard goes on when the active clock closes: the next clock takes it.
    void closingTheActiveClockActivatesTheNext() {
        TClockForm* first = MakeClock(London, "$CITY", false);
        TClockForm* second = MakeClock(Tokyo, "$CITY", false);
        TClockForm* third = MakeClock(NewYork, "$CITY", false);
        first->show();
        third->show();
        QVERIFY(ShowActive(second));
        second->CloseClockClick(second);
        QTRY_COMPARE(QApplication::activeWindow(), third);
        // An inactive clock's close leaves the focus where it is.
        first->CloseClockClick(first);
        FlushEvents();
        QCOMPARE(QApplication::activeWindow(), third);
    }
};

QTEST_MAIN(ClockAccessibilityTest)
#include "tst_clock_accessibility.moc"
