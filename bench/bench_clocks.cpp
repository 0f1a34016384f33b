// The steady load of clock windows: N windows ticking on their own timers for a fixed time under
// the offscreen platform (ticks, thread wake-ups and CPU time per clock per second, memory per
// clock), the cost of one hand-over from a worker to the GUI thread and back, and the cost of one
// tick with and without a visible change.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "clock/clock_form.h"
#include "clock/clock_owner.h"
#include "clock/plan_mode.h"
#include "clock/threaded_timer.h"
#include "config/config_form.h"
#include "engine/clock_settings.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "platform/clock_reading.h"

namespace {

using velmora::TClockForm;

class BenchOwner : public velmora::ClockOwner {
public:
    QList<TClockForm*> List;
    std::int32_t Count = 0;
    velmora::TConfigForm Dialog;

    ~BenchOwner() override {
        const QList<TClockForm*> open = List;
        qDeleteAll(open);
    }
    const QList<TClockForm*>& ClockList() const override { return List; }
    std::int32_t ClockCount() const override { return Count; }
    void RegisterClock(TClockForm& clock) override {
        List.append(&clock);
        ++Count;
    }
    void UnregisterClock(TClockForm& clock) override {
        List.removeOne(&clock);
        --Count;
    }
    velmora::TConfigForm& ConfigForm() override { return Dialog; }
    velmora::PlanMode Planning{*this};
    velmora::PlanMode& Plan() override { return Planning; }
    void ShowAbout() override {}
    void CloseOwner() override {}
    void RequestQuit() override {}
};

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Times the threads of this process have gone to sleep so far (each is followed by a wake-up), and
// the times they were switched out while runnable.
struct ContextSwitches {
    double Voluntary = 0;
    double Involuntary = 0;
};

ContextSwitches ThreadContextSwitches() {
    ContextSwitches total;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string key;
        double value = 0;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" && status >> value) {
                total.Voluntary += value;
            } else if (key == "nonvoluntary_ctxt_switches:" && status >> value) {
                total.Involuntary += value;
            }
        }
    }
    return total;
}

// Bytes the heap has handed out and not yet taken back (freed memory that the heap keeps for reuse
// does not count, unlike the resident size).
double HeapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// Runs the GUI event loop for a while, as the program does: it sleeps until something happens.
void RunEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A clock set up as the loader does it: zone, template, rule from the dialog's page, applied.
TClockForm* MakeClock(BenchOwner& owner, std::int32_t zone, bool showSeconds, int index) {
    auto* clock = new TClockForm(owner);
    velmora::engine::ClockSettings& s = clock->Settings();
    s.TimeZone = zone;
    s.TimeZoneCaption = std::string(velmora::engine::ZoneCaption(zone));
    s.CaptionString = "$DATE, ($GMT) $CITY";
    s.ShowSeconds = showSeconds;
    velmora::engine::ExpandZoneMacros(s);
    owner.Dialog.SelectZone(zone);
    owner.Dialog.TimeZoneListBoxClick();
    clock->ApplySettings();
    clock->move(10 + (index % 10) * 60, 10 + (index / 10) * 40);
    return clock;
}

constexpr int RunMilliseconds = 3000;

// N clocks on the system clock, each on its own timer as the clock window schedules it, visible,
// for a fixed time.
void BM_TickingClocks(benchmark::State& state, bool showSeconds) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto owner = std::make_unique<BenchOwner>();
        QCoreApplication::processEvents();
        const double rssBefore = ResidentKiB();
        const double heapBefore = HeapInUseKiB();
        std::int64_t ticks = 0;
        for (int i = 0; i < n; ++i) {
            TClockForm* clock =
                MakeClock(*owner, static_cast<std::int32_t>(i % velmora::engine::ZoneCount), showSeconds, i);
            clock->ThreadedTimer->SetOnTimer([clock, &ticks](QObject* sender) {
                ++ticks;
                clock->ThreadedTimerTimer(sender);
            });
            clock->StartClock();
            clock->show();
        }
        // Let the first paints and the first ticks pass before measuring the steady state.
        RunEventLoop(1200);
        const double rssAfter = ResidentKiB();
        const double heapAfter = HeapInUseKiB();

        ticks = 0;
        const ContextSwitches switchesStart = ThreadContextSwitches();
        const double cpuStart = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        RunEventLoop(RunMilliseconds);
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const ContextSwitches switchesEnd = ThreadContextSwitches();

        state.counters["cpu_us_per_clock_s"] = cpu * 1e6 / n / seconds;
        state.counters["cpu_percent_all"] = cpu * 100.0 / seconds;
        state.counters["ticks_per_clock_s"] = static_cast<double>(ticks) / n / seconds;
        // Every thread of the process, the GUI thread included.
        state.counters["wakeups_per_clock_s"] = (switchesEnd.Voluntary - switchesStart.Voluntary) / n / seconds;
        state.counters["preempted_per_clock_s"] = (switchesEnd.Involuntary - switchesStart.Involuntary) / n / seconds;
        state.counters["rss_kib_per_clock"] = (rssAfter - rssBefore) / n;
        state.counters["heap_kib_per_clock"] = (heapAfter - heapBefore) / n;
        owner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The event loop alone, for comparison: what the process costs without any clock.
void BM_EventLoopAlone(benchmark::State& state) {
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        RunEventLoop(RunMilliseconds);
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        state.counters["cpu_percent_all"] = (ProcessCpuSeconds() - cpuStart) * 100.0 / seconds;
    }
}
BENCHMARK(BM_EventLoopAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleClocks(benchmark::State& state) {
    BM_TickingClocks(state, false);
}
void BM_ClocksWithSeconds(benchmark::State& state) {
    BM_TickingClocks(state, true);
}

BENCHMARK(BM_IdleClocks)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClocksWithSeconds)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One hand-over on its own: a timer with a 1 ms interval and an empty handler, so that each tick
// is a worker wake, a post to the GUI thread, the GUI thread's run of the tick and the worker's
// release. Reports the wall time of one hand-over beyond the 1 ms sleep, its CPU time and the
// thread wake-ups it takes.
void BM_HandOver(benchmark::State& state) {
    for (auto _ : state) {
        std::int64_t ticks = 0;
        velmora::TThreadedTimer timer;
        timer.SetInterval(1);
        timer.SetOnTimer([&ticks](QObject*) { ++ticks; });
        RunEventLoop(1200); // past the first sleep of 1000 ms that begins at construction

        ticks = 0;
        const ContextSwitches switchesStart = ThreadContextSwitches();
        const double cpuStart = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        RunEventLoop(RunMilliseconds);
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const ContextSwitches switchesEnd = ThreadContextSwitches();
        timer.SetEnabled(false);

        const double n = static_cast<double>(std::max<std::int64_t>(ticks, 1));
        state.counters["ticks"] = static_cast<double>(ticks);
        state.counters["wall_us_per_handover"] = seconds * 1e6 / n - 1000.0;
        state.counters["cpu_us_per_handover"] = cpu * 1e6 / n;
        state.counters["wakeups_per_handover"] = (switchesEnd.Voluntary - switchesStart.Voluntary) / n;
    }
}
BENCHMARK(BM_HandOver)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A clock reading that the benchmark steps by hand.
class SteppedClock : public velmora::platform::ClockSource {
public:
    velmora::engine::ClockReading Reading;
    std::int64_t Milliseconds = 0;
    velmora::engine::ClockReading Read() override { return Reading; }
    std::int64_t TimeOfDayMs() override { return ++Milliseconds; }
};

// One tick of a visible clock, run directly: with the same reading every time (nothing changes
// on the screen), or with the seconds stepping (the time text repaints).
void BM_OneTick(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    SteppedClock source;
    source.Reading.Year = 2024;
    source.Reading.Month = 3;
    source.Reading.Day = 10;
    source.Reading.Weekday = 0;
    source.Reading.Hour = 14;
    source.Reading.Minute = 5;
    velmora::platform::SetClockSource(&source);
    {
        BenchOwner owner;
        TClockForm* clock = MakeClock(owner, 85, true, 0);
        clock->show();
        RunEventLoop(50);
        for (auto _ : state) {
            if (changing) {
                source.Reading.Second = (source.Reading.Second + 1) % 60;
            }
            clock->ThreadedTimerTimer(clock->ThreadedTimer);
            // Paint what the tick asked for, as the event loop would before the next tick.
            QCoreApplication::processEvents();
        }
    }
    velmora::platform::SetClockSource(nullptr);
}

BENCHMARK(BM_OneTick)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // One-time costs (fonts, styles, the dialog's first build) stay out of the figures per clock.
        BenchOwner warmUp;
        MakeClock(warmUp, 85, true, 0)->show();
        RunEventLoop(100);
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
