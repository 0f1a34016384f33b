// The clock's tick schedule: single readings, and walks of a simulated worker over many seconds in
// which the wall clock runs at its own phase and rate against the worker's monotonic sleep.
#include "clock/tick_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

engine::ClockReading At(int minute, int second, int millisecond) {
    engine::ClockReading r;
    r.Hour = 14;
    r.Minute = minute;
    r.Second = second;
    r.Millisecond = millisecond;
    return r;
}

struct ReadingRow {
    const char* Name;
    int Second;
    int Millisecond;
    bool ShowSeconds;
    int Expected;
    friend void PrintTo(const ReadingRow& row, std::ostream* out) { *out << row.Name; }
};

class NextTickIntervalTest : public testing::TestWithParam<ReadingRow> {};

TEST_P(NextTickIntervalTest, EndsJustAfterTheNextPossibleChange) {
    const ReadingRow& row = GetParam();
    EXPECT_EQ(NextTickInterval(At(5, row.Second, row.Millisecond), row.ShowSeconds), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, NextTickIntervalTest,
    testing::Values(ReadingRow{"SecondsAtPoint950WaitAbout50", 9, 950, true, 50 + BoundaryMarginMs},
                    ReadingRow{"SecondsJustAfterABoundaryWaitTheRestOfTheSecond", 9, 2, true, 1000},
                    ReadingRow{"NoSecondsOnTheBoundaryWakeWithinOneSecond", 59, 0, false, 1000},
                    ReadingRow{"SecondsOnTheBoundaryAimPastTheNext", 9, 0, true, 1000 + BoundaryMarginMs},
                    ReadingRow{"SecondsAtPoint999", 9, 999, true, 1 + BoundaryMarginMs},
                    ReadingRow{"NoSecondsMidMinuteWakeWithinOneSecond", 9, 500, false, 1000},
                    ReadingRow{"NoSecondsInTheLastSecondAimAtTheMinute", 59, 950, false, 50 + BoundaryMarginMs},
                    ReadingRow{"NoSecondsInSecond58WakeWithinOneSecond", 58, 950, false, 1000},
                    ReadingRow{"LeapSecondEndsItsMinute", 60, 400, false, 600 + BoundaryMarginMs},
                    ReadingRow{"LeapSecondWithSeconds", 60, 400, true, 600 + BoundaryMarginMs}),
    [](const testing::TestParamInfo<ReadingRow>& row) { return std::string(row.param.Name); });

// Without seconds a clock still wakes within a second; with them, within a second and the margin.
TEST(NextTickIntervalTest, NeverZeroNorAboveOneSecond) {
    for (const bool showSeconds : {false, true}) {
        for (int second = 0; second <= 60; ++second) {
            for (int millisecond = 0; millisecond < 1000; ++millisecond) {
                const int interval = NextTickInterval(At(5, second, millisecond), showSeconds);
                ASSERT_GE(interval, 1);
                ASSERT_LE(interval, showSeconds ? 1000 + BoundaryMarginMs : LongestTickIntervalMs);
            }
        }
    }
}

// A worker that sleeps each Interval on a monotonic clock, and a wall clock that the readings come
// from. The wall clock starts at any phase and may run slightly fast or slow (slewing); each tick
// starts Latency ms after its sleep ends and the next sleep starts Handling ms after that.
struct WalkRow {
    const char* Name;
    double StartWallMs; // phase of the wall clock at the first tick
    double WallRate;    // wall milliseconds per monotonic millisecond
    double Latency;
    double Handling;
    friend void PrintTo(const WalkRow& row, std::ostream* out) { *out << row.Name; }
};

struct Tick {
    double Mono;
    double Wall;
    std::int64_t Second; // wall seconds, as the tick shows them
};

std::vector<Tick> Walk(const WalkRow& row, bool showSeconds, double seconds, double stepAtMs = -1, double step = 0) {
    std::vector<Tick> ticks;
    double mono = 0;
    double offset = row.StartWallMs;
    bool stepped = false;
    while (mono < seconds * 1000) {
        if (!stepped && stepAtMs >= 0 && mono >= stepAtMs) {
            offset += step;
            stepped = true;
        }
        const double wall = offset + mono * row.WallRate;
        const auto whole = static_cast<std::int64_t>(std::floor(wall));
        engine::ClockReading reading = At(static_cast<int>(whole / 60000 % 60), static_cast<int>(whole / 1000 % 60),
                                          static_cast<int>(whole % 1000));
        ticks.push_back({mono, wall, whole / 1000});
        mono += row.Handling + NextTickInterval(reading, showSeconds) + row.Latency;
    }
    return ticks;
}

class TickWalkTest : public testing::TestWithParam<WalkRow> {};

// With seconds shown: after the first tick, every tick shows the next second (none lost, none
// shown twice) and comes within a few milliseconds of its boundary.
TEST_P(TickWalkTest, SecondsTickOncePerSecondJustAfterTheBoundary) {
    const WalkRow& row = GetParam();
    const std::vector<Tick> ticks = Walk(row, true, 600);
    ASSERT_GT(ticks.size(), 500u);
    for (std::size_t i = 2; i < ticks.size(); ++i) {
        ASSERT_EQ(ticks[i].Second, ticks[i - 1].Second + 1) << "tick " << i;
        const double late = ticks[i].Wall - static_cast<double>(ticks[i].Second) * 1000;
        ASSERT_GE(late, 0) << "tick " << i;
        ASSERT_LE(late, BoundaryMarginMs + row.Latency + row.Handling + 2) << "tick " << i;
    }
}

// Without seconds: a wake at least once a second, and every minute boundary seen within a few
// milliseconds by exactly one tick.
TEST_P(TickWalkTest, NoSecondsWakeEverySecondAndSeeEachMinuteOnce) {
    const WalkRow& row = GetParam();
    const std::vector<Tick> ticks = Walk(row, false, 600);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        ASSERT_LE(ticks[i].Wall - ticks[i - 1].Wall,
                  (LongestTickIntervalMs + row.Latency + row.Handling) * row.WallRate + 0.01)
            << "tick " << i;
        const std::int64_t minute = ticks[i].Second / 60;
        const std::int64_t previous = ticks[i - 1].Second / 60;
        ASSERT_LE(minute - previous, 1) << "tick " << i;
        if (i > 1 && minute != previous) {
            const double late = ticks[i].Wall - static_cast<double>(minute) * 60000;
            ASSERT_LE(late, BoundaryMarginMs + row.Latency + row.Handling + 2) << "tick " << i;
        }
    }
}

// A step of the wall clock either way, at any phase: the tick after it is back on a boundary and
// the schedule goes on once a second from there.
TEST_P(TickWalkTest, ClockStepIsFollowedAtTheNextTick) {
    const WalkRow& row = GetParam();
    constexpr double StepAt = 10'000;
    for (const double step : {-3'600'000.0 - 437, -700.0, -1.0, 250.0, 86'400'000.0 + 613}) {
        const std::vector<Tick> ticks = Walk(row, true, 20, StepAt, step);
        std::size_t after = 0;
        while (after < ticks.size() && ticks[after].Mono < StepAt) {
            ++after;
        }
        ASSERT_LT(after + 2, ticks.size()) << step;
        // The first tick after the step reads the stepped clock.
        EXPECT_DOUBLE_EQ(ticks[after].Wall, row.StartWallMs + ticks[after].Mono * row.WallRate + step) << step;
        const double late = ticks[after + 1].Wall - static_cast<double>(ticks[after + 1].Second) * 1000;
        EXPECT_GE(late, 0) << step;
        EXPECT_LE(late, BoundaryMarginMs + row.Latency + row.Handling + 2) << step;
        EXPECT_EQ(ticks[after + 2].Second, ticks[after + 1].Second + 1) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, TickWalkTest,
                         testing::Values(WalkRow{"ExactClocks", 1'710'079'509'950.0, 1.0, 0.0, 0.0},
                                         WalkRow{"OddPhaseAndSmallDelays", 1'710'079'509'123.4, 1.0, 0.08, 0.15},
                                         WalkRow{"WallClockSlewedFast", 1'710'079'509'999.9, 1.0005, 0.05, 0.1},
                                         WalkRow{"WallClockSlewedSlow", 1'710'079'509'000.0, 0.9995, 0.05, 0.1},
                                         WalkRow{"LoadedMachine", 1'710'079'509'500.0, 1.0, 15.0, 25.0}),
                         [](const testing::TestParamInfo<WalkRow>& row) { return std::string(row.param.Name); });

} // namespace
} // namespace velmora
