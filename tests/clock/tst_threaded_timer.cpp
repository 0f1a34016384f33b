// Timing checks here hold on a loaded machine: they assert lower bounds exactly (a sleep never ends
// early) and upper bounds only with a wide margin, chosen so that the wrong behaviour would still
// land well outside it.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "clock/threaded_timer.h"
#include "platform/errors.h"

using velmora::TThreadedTimer;
using TThreadPriority = TThreadedTimer::TThreadPriority;

namespace {

// Two readings of the same monotonic clock may differ by this much in rounding.
constexpr qint64 ClockSlackMs = 2;
// How late a tick may be on a loaded machine before it counts as wrong.
constexpr qint64 LatenessMs = 1500;
constexpr int LongTimeoutMs = 30000;

QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock;
}

qint64 Now() {
    return Clock().elapsed();
}

void WaitUntil(qint64 ms) {
    const qint64 left = ms - Now();
    if (left > 0) {
        QTest::qWait(static_cast<int>(left));
    }
}

// Records when each tick starts and ends in the GUI thread; During runs inside the tick.
class ProbeTimer : public TThreadedTimer {
public:
    using TThreadedTimer::TThreadedTimer;

    std::vector<qint64> Fired;
    std::vector<qint64> Done;
    int Active = 0;
    int MaxActive = 0;
    std::function<void()> During;

protected:
    void FireTimer() override {
        // Also leaves the tick correctly when the handler throws.
        struct Leave {
            ProbeTimer& Timer;
            ~Leave() {
                Timer.Done.push_back(Now());
                --Timer.Active;
            }
        };
        ++Active;
        MaxActive = std::max(MaxActive, Active);
        Fired.push_back(Now());
        const Leave leave{*this};
        TThreadedTimer::FireTimer();
        if (During) {
            During();
        }
    }
};

const velmora::TNotifyEvent Ignore = [](QObject*) {};

} // namespace

#if defined(__SANITIZE_THREAD__)
#define VELMORA_TSAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_TSAN_BUILD 1
#endif
#endif
#ifdef VELMORA_TSAN_BUILD
// Qt is not built with ThreadSanitizer. QtTest's watchdog thread ends in a way the sanitizer
// cannot follow, so tearing the watchdog down at exit looks like a race with it. The timer's own
// code is instrumented and never runs in QtTest's library, so these stay out of its way.
extern "C" const char* __tsan_default_suppressions() {
    return "race:QWaitCondition::~QWaitCondition\n"
           "race:libQt6Test.so\n";
}
#endif

class ThreadedTimerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void untouchedTimerTicksEverySecond();
    void stopAndResume_data();
    void stopAndResume();
    void deadlineAcrossParking_data();
    void deadlineAcrossParking();
    void firstSleepBeginsAtConstruction();
    void intervalChangeTakesEffectNextSleep();
    void slowHandlerNeitherQueuesNorRepeats();
    void ticksInsideNestedLoops_data();
    void ticksInsideNestedLoops();
    void destroyingNeverRunsAPendingTick_data();
    void destroyingNeverRunsAPendingTick();
    void tickMayDestroyItsTimer();
    void failingHandlerIsReportedAndTickingGoesOn();
};

void ThreadedTimerTest::initTestCase() {
    Clock();
}

void ThreadedTimerTest::defaults() {
    TThreadedTimer timer;
    QCOMPARE(timer.Enabled(), true);
    QCOMPARE(timer.Interval(), std::uint16_t{1000});
    QVERIFY(timer.ThreadPriority() == TThreadPriority::tpNormal);
    QVERIFY(!timer.OnTimer());
}

// The constructor does not apply the run-state rule: the worker ticks every second even though
// nothing would handle the ticks.
void ThreadedTimerTest::untouchedTimerTicksEverySecond() {
    const qint64 created = Now();
    ProbeTimer timer;
    QTRY_VERIFY_WITH_TIMEOUT(timer.Fired.size() >= 2, LongTimeoutMs);
    QVERIFY(timer.Fired[0] - created >= 1000 - ClockSlackMs);
    QVERIFY(timer.Fired[1] - timer.Done[0] >= 1000 - ClockSlackMs);
}

enum class Stop { IntervalZero, Disabled, OnTimerCleared };

void ThreadedTimerTest::stopAndResume_data() {
    QTest::addColumn<Stop>("stop");
    QTest::addRow("interval 0 stops, interval 200 resumes") << Stop::IntervalZero;
    QTest::addRow("disabling stops, enabling resumes") << Stop::Disabled;
    QTest::addRow("clearing OnTimer parks, assigning it resumes") << Stop::OnTimerCleared;
}

void ThreadedTimerTest::stopAndResume() {
    QFETCH(Stop, stop);
    ProbeTimer timer;
    timer.SetInterval(50);
    timer.SetOnTimer(Ignore);
    QTRY_VERIFY_WITH_TIMEOUT(timer.Fired.size() >= 2, LongTimeoutMs);

    switch (stop) {
    case Stop::IntervalZero:
        timer.SetInterval(0);
        break;
    case Stop::Disabled:
        timer.SetEnabled(false);
        break;
    case Stop::OnTimerCleared:
        timer.SetOnTimer(nullptr);
        break;
    }
    // A tick already handed over before the worker was parked may still arrive.
    QTest::qWait(300);
    const std::size_t stopped = timer.Fired.size();
    QTest::qWait(800);
    QCOMPARE(timer.Fired.size(), stopped);

    switch (stop) {
    case Stop::IntervalZero:
        timer.SetInterval(200);
        break;
    case Stop::Disabled:
        timer.SetEnabled(true);
        break;
    case Stop::OnTimerCleared:
        timer.SetOnTimer(Ignore);
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(timer.Fired.size() >= stopped + 2, LongTimeoutMs);
}

enum class Pause { DisableEnable, ClearAssignOnTimer, IntervalZeroAndBack, SameValues };

void ThreadedTimerTest::deadlineAcrossParking_data() {
    QTest::addColumn<Pause>("pause");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("offAt"); // ms after the first tick
    QTest::addColumn<int>("onAt");

    // A restarted sleep would put the next tick a whole interval after onAt, beyond the margin.
    QTest::addRow("re-enabling within the interval keeps the sleep's deadline")
        << Pause::DisableEnable << 4000 << 100 << 2000;
    QTest::addRow("re-enabling after the sleep ran out ticks at once") << Pause::DisableEnable << 2000 << 100 << 3000;
    QTest::addRow("reassigning OnTimer keeps the sleep's deadline") << Pause::ClearAssignOnTimer << 4000 << 100 << 2000;
    QTest::addRow("interval 0 and back keeps the sleep's deadline")
        << Pause::IntervalZeroAndBack << 4000 << 100 << 2000;
    QTest::addRow("setting current values changes nothing") << Pause::SameValues << 4000 << 2000 << 2000;
}

void ThreadedTimerTest::deadlineAcrossParking() {
    QFETCH(Pause, pause);
    QFETCH(int, interval);
    QFETCH(int, offAt);
    QFETCH(int, onAt);

    ProbeTimer timer;
    timer.SetInterval(50);
    timer.SetOnTimer(Ignore);
    // The first tick sets the interval for the sleep that follows it.
    timer.During = [&timer, interval] {
        timer.SetInterval(static_cast<std::uint16_t>(interval));
        timer.During = nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(timer.Done.size() >= 1, LongTimeoutMs);
    const qint64 sleepStart = timer.Done[0];

    WaitUntil(sleepStart + offAt);
    switch (pause) {
    case Pause::DisableEnable:
        timer.SetEnabled(false);
        break;
    case Pause::ClearAssignOnTimer:
        timer.SetOnTimer(nullptr);
        break;
    case Pause::IntervalZeroAndBack:
        timer.SetInterval(0);
        break;
    case Pause::SameValues:
        break;
    }
    WaitUntil(sleepStart + onAt);
    QCOMPARE(timer.Fired.size(), std::size_t{1});
    const qint64 resumed = Now();
    switch (pause) {
    case Pause::DisableEnable:
        timer.SetEnabled(true);
        break;
    case Pause::ClearAssignOnTimer:
        timer.SetOnTimer(Ignore);
        break;
    case Pause::IntervalZeroAndBack:
        timer.SetInterval(static_cast<std::uint16_t>(interval));
        break;
    case Pause::SameValues:
        timer.SetEnabled(true);
        timer.SetInterval(static_cast<std::uint16_t>(interval));
        timer.SetThreadPriority(TThreadPriority::tpNormal);
        timer.SetOnTimer(timer.OnTimer());
        break;
    }

    QTRY_VERIFY_WITH_TIMEOUT(timer.Fired.size() >= 2, LongTimeoutMs);
    const qint64 tick = timer.Fired[1];
    const qint64 due = std::max(sleepStart + interval, resumed);
    QVERIFY2(tick - sleepStart >= interval - ClockSlackMs, qPrintable(QString::number(tick - sleepStart)));
    QVERIFY2(tick - due <= LatenessMs, qPrintable(QStringLiteral("%1 ms late").arg(tick - due)));
}

// A clock window switches its timer off at once, sets 200 ms and switches it on later: the first
// tick still comes when the 1000 ms sleep that began at construction ends.
void ThreadedTimerTest::firstSleepBeginsAtConstruction() {
    const qint64 made = Now();
    ProbeTimer timer;
    timer.SetEnabled(false);
    timer.SetInterval(200);
    timer.SetOnTimer(Ignore);
    WaitUntil(made + 500);
    timer.SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(timer.Fired.size() >= 1, LongTimeoutMs);
    QVERIFY2(timer.Fired[0] - made >= 1000 - ClockSlackMs, qPrintable(QString::number(timer.Fired[0] - made)));
    QVERIFY2(timer.Fired[0] - made <= 1000 + LatenessMs, qPrintable(QString::number(timer.Fired[0] - made)));
}

void ThreadedTimerTest::intervalChangeTakesEffectNextSleep() {
    ProbeTimer timer;
    timer.SetInterval(50);
    timer.SetOnTimer(Ignore);
    timer.During = [&timer] {
        timer.SetInterval(2000);
        timer.During = nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(timer.Done.size() >= 1, LongTimeoutMs);
    WaitUntil(timer.Done[0] + 200);
    timer.SetInterval(200); // the 2000 ms sleep in progress keeps its length

    QTRY_VERIFY_WITH_TIMEOUT(timer.Fired.size() >= 3, LongTimeoutMs);
    QVERIFY(timer.Fired[1] - timer.Done[0] >= 2000 - ClockSlackMs);
    const qint64 next = timer.Fired[2] - timer.Done[1];
    QVERIFY2(next >= 200 - ClockSlackMs && next <= 200 + LatenessMs, qPrintable(QString::number(next)));
}

// A handler slower than the interval: each sleep starts only after the tick has run, so the next
// tick never follows a tick directly (as a queued one would) and ticks never overlap.
void ThreadedTimerTest::slowHandlerNeitherQueuesNorRepeats() {
    ProbeTimer timer;
    timer.SetInterval(100);
    timer.SetOnTimer([](QObject*) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    QTRY_VERIFY_WITH_TIMEOUT(timer.Fired.size() >= 5, LongTimeoutMs);
    timer.SetEnabled(false);

    QCOMPARE(timer.MaxActive, 1);
    for (std::size_t i = 1; i < timer.Done.size(); ++i) {
        const qint64 gap = timer.Fired[i] - timer.Done[i - 1];
        QVERIFY2(gap >= 100 - ClockSlackMs, qPrintable(QStringLiteral("tick %1 after %2 ms").arg(i).arg(gap)));
    }
}

enum class Loop { EventLoop, ModalDialog };

void ThreadedTimerTest::ticksInsideNestedLoops_data() {
    QTest::addColumn<Loop>("loop");
    QTest::addRow("nested event loop") << Loop::EventLoop;
    QTest::addRow("modal dialog") << Loop::ModalDialog;
}

void ThreadedTimerTest::ticksInsideNestedLoops() {
    QFETCH(Loop, loop);
    QEventLoop eventLoop;
    QDialog dialog;
    std::function<void()> quit = [&] {
        if (loop == Loop::EventLoop) {
            eventLoop.quit();
        } else {
            dialog.accept();
        }
    };

    bool inside = false;
    int ticksInside = 0;
    ProbeTimer timer;
    timer.SetInterval(50);
    timer.SetOnTimer([&](QObject*) {
        if (inside && ++ticksInside == 3) {
            quit();
        }
    });
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [&] { quit(); });
    safety.start(LongTimeoutMs);

    inside = true;
    if (loop == Loop::EventLoop) {
        eventLoop.exec();
    } else {
        dialog.exec();
    }
    inside = false;
    QCOMPARE(ticksInside, 3);
}

enum class Pending { TickQueued, LongSleep, StoppedInLongSleep, Parked };

void ThreadedTimerTest::destroyingNeverRunsAPendingTick_data() {
    QTest::addColumn<Pending>("pending");
    QTest::addRow("tick queued behind a busy GUI thread") << Pending::TickQueued;
    QTest::addRow("worker in a 65535 ms sleep") << Pending::LongSleep;
    QTest::addRow("worker stopped in a 65535 ms sleep") << Pending::StoppedInLongSleep;
    QTest::addRow("parked worker") << Pending::Parked;
}

void ThreadedTimerTest::destroyingNeverRunsAPendingTick() {
    QFETCH(Pending, pending);
    int ticks = 0;
    auto timer = std::make_unique<TThreadedTimer>();
    timer->SetOnTimer([&ticks](QObject*) { ++ticks; });
    switch (pending) {
    case Pending::TickQueued:
        timer->SetInterval(20);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, LongTimeoutMs);
        // With the GUI thread busy, the worker wakes and hands over a tick that cannot run yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break;
    case Pending::LongSleep:
    case Pending::StoppedInLongSleep:
        // The sleep after the first tick lasts 65535 ms.
        timer->SetInterval(20);
        timer->SetOnTimer([&ticks, &timer](QObject*) {
            ++ticks;
            timer->SetInterval(65535);
        });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, LongTimeoutMs);
        if (pending == Pending::StoppedInLongSleep) {
            timer->SetEnabled(false);
        }
        break;
    case Pending::Parked:
        timer->SetEnabled(false);
        break;
    }
    const int before = ticks;

    QElapsedTimer destruction;
    destruction.start();
    timer.reset();
    // Released at once: a worker that waited for its sleep to end would keep this for over 60 s.
    QVERIFY2(destruction.elapsed() < 5000, qPrintable(QString::number(destruction.elapsed())));

    QTest::qWait(200);
    QCOMPARE(ticks, before);
}

void ThreadedTimerTest::tickMayDestroyItsTimer() {
    auto* timer = new TThreadedTimer();
    bool destroyed = false;
    connect(timer, &QObject::destroyed, this, [&destroyed] { destroyed = true; });
    timer->SetInterval(20);
    timer->SetOnTimer([](QObject* sender) { delete sender; });
    QTRY_VERIFY_WITH_TIMEOUT(destroyed, LongTimeoutMs);
    QTest::qWait(100);
}

void ThreadedTimerTest::failingHandlerIsReportedAndTickingGoesOn() {
    std::vector<std::string> boxes;
    const auto previous = velmora::platform::SetErrorSink(
        [&boxes](const std::string& title, const std::string& text) { boxes.push_back(title + "|" + text); });
    int calls = 0;
    {
        ProbeTimer timer;
        timer.SetInterval(30);
        timer.SetOnTimer([&calls](QObject*) {
            if (++calls == 1) {
                throw std::runtime_error("Tick failed");
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(calls >= 3, LongTimeoutMs);
        QCOMPARE(timer.MaxActive, 1);
    }
    velmora::platform::SetErrorSink(previous);
    QCOMPARE(boxes, (std::vector<std::string>{"Velmora|Tick failed."}));
}

QTEST_MAIN(ThreadedTimerTest)
#include "tst_threaded_timer.moc"
