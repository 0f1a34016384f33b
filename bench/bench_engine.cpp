// One tick of a clock window: the zone's date-time and its two texts, for the first clock's
// settings ("(GMT +05:30) Bombay", the default template, 12-hour with seconds). Beside it the
// usual way to get the same two texts: the C library converting to a zone chosen through TZ and
// formatting with strftime.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "engine/zone_time.h"

namespace {

using namespace velmora::engine;

constexpr std::time_t Instant = 897036630; // Friday 5 June 1998, 08:50:30 UTC

ClockSettings FirstClock() {
    ClockSettings settings;
    settings.TimeZone = FirstClockZone;
    settings.TimeZoneCaption = std::string(ZoneCaption(FirstClockZone));
    settings.CaptionString = std::string(DefaultCaptionTemplate);
    settings.ShowSeconds = true;
    settings.DstInfo = DefaultDst(FirstClockZone);
    DeriveOffsets(settings);
    ExpandZoneMacros(settings);
    return settings;
}

// The machine's reading of Instant on a machine in Central European summer time.
constexpr ClockReading Reading{1998, 6, 5, 5, 10, 50, 30, 250, -120};

struct Texts {
    std::string Info;
    std::string Time;
};

Texts EngineTick(ClockSettings& settings, const ClockReading& reading) {
    const ZoneDateTime t = ZoneNow(settings, reading);
    Texts texts;
    texts.Info = ExpandCaption(settings.CaptionString2, t, settings.DateString);
    texts.Time = FormatTimeText(t, settings.Hour24, settings.ShowSeconds);
    return texts;
}

Texts LibcTick(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    char info[128];
    const std::size_t infoLength = std::strftime(info, sizeof info, "%A, %B %d, %Y, (GMT +05:30) Bombay", &local);
    char time[32];
    const std::size_t timeLength = std::strftime(time, sizeof time, "%I:%M:%S %p", &local);
    return {std::string(info, infoLength), std::string(time, timeLength)};
}

void UseIndianZone() {
    const bool haveFile = std::filesystem::exists("/usr/share/zoneinfo/Asia/Kolkata");
    setenv("TZ", haveFile ? "Asia/Kolkata" : "IST-5:30", 1);
    tzset();
}

void BM_EngineTick(benchmark::State& state) {
    ClockSettings settings = FirstClock();
    const Texts expected{"Friday, June 05, 1998, (GMT +05:30) Bombay", "02:20:30 PM"};
    const Texts first = EngineTick(settings, Reading);
    if (first.Info != expected.Info || first.Time != expected.Time) {
        state.SkipWithError(("unexpected texts: " + first.Info + " / " + first.Time).c_str());
        return;
    }
    ClockReading reading = Reading;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reading);
        Texts texts = EngineTick(settings, reading);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_EngineTick);

void BM_LibcLocaltimeStrftime(benchmark::State& state) {
    UseIndianZone();
    const Texts first = LibcTick(Instant);
    ClockSettings settings = FirstClock();
    const Texts engine = EngineTick(settings, Reading);
    if (first.Info != engine.Info || first.Time != engine.Time) {
        state.SkipWithError(("texts differ from the engine's: " + first.Info + " / " + first.Time).c_str());
        return;
    }
    std::time_t instant = Instant;
    for (auto _ : state) {
        benchmark::DoNotOptimize(instant);
        Texts texts = LibcTick(instant);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_LibcLocaltimeStrftime);

// The information line of a template of 64 MiB, bounded as a clock window bounds it for a screen
// 3840 pixels wide: the time must not depend on the template's length.
void BM_BoundedLineOfHugeTemplate(benchmark::State& state) {
    std::string huge = "$DATE, ";
    huge.resize(static_cast<std::size_t>(state.range(0)), 'w');
    const ZoneDateTime t = ZoneNow(FirstClock(), Reading);
    std::string dateString;
    for (auto _ : state) {
        std::string line = ExpandCaption(huge, t, dateString, 4 * 3840);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_BoundedLineOfHugeTemplate)->Arg(64)->Arg(64 << 10)->Arg(64 << 20);

} // namespace

BENCHMARK_MAIN();
