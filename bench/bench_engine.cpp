// One tick of a clock window: the zone's date-time and its two texts, for the first clock's
// settings ("(GMT +05:30) Bombay", the default template, 12-hour with seconds). Beside it the
// usual way to get the same two texts: the C library converting to a zone chosen through TZ and
// formatting with strftime. And the tick on a zone's rule against the tick that follows the
// system time-zone database.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/dst.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "engine/zone_time.h"

namespace {

using namespace velmora::engine;

constexpr std::time_t Instant = 897036630; // Friday 5 June 1998, 08:50:30 UTC

// A clock's settings with what it derives from them, as a clock window holds both.
struct BenchClock : ClockSettings {
    ClockZone Zone;
};

void DeriveOffsets(BenchClock& clock) {
    DeriveOffsets(clock, clock.Zone);
}

BenchClock FirstClock() {
    BenchClock settings;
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

Texts EngineTick(BenchClock& settings, const ClockReading& reading) {
    const ZoneDateTime t = ZoneNow(settings, settings.Zone, reading);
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
    BenchClock settings = FirstClock();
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

// The same tick for a clock of zone range(0), on its zone's rule (range(1) == 0) or following the
// time-zone database (range(1) == 1). The two modes run in one process so that their times can be
// compared; the readings walk through a year in 6-hour steps, so that the database's look-up
// does not meet the same period every time.
void BM_TickByMode(benchmark::State& state) {
    const auto zone = static_cast<std::int32_t>(state.range(0));
    const bool database = state.range(1) != 0;
    BenchClock settings;
    settings.TimeZone = zone;
    settings.TimeZoneCaption = std::string(ZoneCaption(zone));
    settings.CaptionString = std::string(DefaultCaptionTemplate);
    settings.ShowSeconds = true;
    settings.DstInfo = DefaultDst(zone);
    if (database) {
        settings.TimeZoneName = std::string(IanaZoneName(zone));
    }
    DeriveOffsets(settings);
    ExpandZoneMacros(settings);
    if (UsesTimeZoneDatabase(settings.Zone) != database) {
        state.SkipWithError("the time-zone database has no zone for this entry");
        return;
    }
    std::vector<ClockReading> readings;
    ClockReading reading = Reading;
    for (int i = 0; i < 4 * 365; ++i) {
        readings.push_back(reading);
        reading.Hour += 6;
        if (reading.Hour >= 24) {
            reading.Hour -= 24;
            reading.Weekday = (reading.Weekday + 1) % 7;
            if (++reading.Day > MonthLength(reading.Year, reading.Month)) {
                reading.Day = 1;
                if (++reading.Month > 12) {
                    reading.Month = 1;
                    ++reading.Year;
                }
            }
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Texts texts = EngineTick(settings, readings[i]);
        benchmark::DoNotOptimize(texts);
        i = i + 1 == readings.size() ? 0 : i + 1;
    }
}
// Bombay (the first clock) and New York (a zone with daylight saving), each in both modes.
BENCHMARK(BM_TickByMode)->ArgNames({"zone", "database"})->Args({85, 0})->Args({85, 1})->Args({26, 0})->Args({26, 1});

void BM_LibcLocaltimeStrftime(benchmark::State& state) {
    UseIndianZone();
    const Texts first = LibcTick(Instant);
    BenchClock settings = FirstClock();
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
    const BenchClock first = FirstClock();
    const ZoneDateTime t = ZoneNow(first, first.Zone, Reading);
    std::string dateString;
    for (auto _ : state) {
        std::string line = ExpandCaption(huge, t, dateString, 4 * 3840);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_BoundedLineOfHugeTemplate)->Arg(64)->Arg(64 << 10)->Arg(64 << 20);

} // namespace

BENCHMARK_MAIN();
