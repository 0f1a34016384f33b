/*
 * Checks how an instant becomes a ClockReading (local fields plus the bias to UTC) and how the
 * process-wide clock source is replaced and waited on. The reading tests set TZ and compare
 * against fixed instants, gmtime_r or the current time; one also carries the readings through the
 * engine. The source tests install a fake clock whose time steps after a chosen number of calls.
 * TZ and the installed source are both global state, so the fixtures put them back after each
 * test.
 */
#include "platform/clock_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/zone_list.h"

namespace velmora::platform {
namespace {

// Sets TZ for one test and puts the old value back afterwards.
class ZoneEnvironmentTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            // The value is copied because the later setenv may invalidate the pointer getenv
            // returned.
            saved_ = tz;
        }
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // An unset TZ must become unset again: an empty value would select UTC instead of the
            // system's zone.
            unsetenv("TZ");
        }
        // localtime_r need not look at TZ again by itself, so each change of the variable is
        // followed by tzset.
        tzset();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

struct ReadingRow {
    const char* Name;
    const char* Tz;      // a POSIX rule, or a zone file name (row skipped when the file is missing)
    std::time_t Instant; // seconds since the epoch
    // In the order year, month, day, weekday (Sunday is 0), hour, minute, second, millisecond,
    // bias. The bias is UTC minus local time in minutes, so it is positive west of Greenwich.
    engine::ClockReading Expected;
};

class ReadingAtTest : public ZoneEnvironmentTest, public testing::WithParamInterface<ReadingRow> {};

TEST_P(ReadingAtTest, GivesLocalFieldsAndBiasOfTheSameInstant) {
    const ReadingRow& row = GetParam();
    // A slash alone does not mark a file name, because POSIX rules use it too, as in "M4.1.0/2";
    // the comma tells those apart. Rows such as "UTC0" have neither and always run.
    const bool zoneFile = std::string_view(row.Tz).find(',') == std::string_view::npos &&
                          std::string_view(row.Tz).find('/') != std::string_view::npos;
    // glibc reads an unknown zone name as UTC, so without the skip a missing file would look like
    // a wrong conversion.
    if (zoneFile && !std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / row.Tz)) {
        GTEST_SKIP() << "no zone file for " << row.Tz;
    }
    UseZone(row.Tz);
    EXPECT_EQ(ReadingAt(row.Instant, 250'000'000), row.Expected);
}

// The zone-file rows read New York in 1998, history that tz releases no longer revise.
constexpr std::time_t January15th1998At17Utc = 884883600;
// One hour earlier in UTC than the January instant, so that New York shows 12:00 in both seasons
// and the bias, 300 or 240, carries the difference.
constexpr std::time_t July15th1998At16Utc = 900518400;

// POSIX offsets count westward, so "CHAST-12:45" is ahead of UTC: 17:00 plus 12:45 is 29:45, which
// is 05:45 on the 16th, with the weekday moved on to 5.
INSTANTIATE_TEST_SUITE_P(
    Zones, ReadingAtTest,
    testing::Values(
        ReadingRow{"NewYorkRuleInWinter",
                   "EST5EDT,M4.1.0/2,M10.5.0/2",
                   January15th1998At17Utc,
                   {1998, 1, 15, 4, 12, 0, 0, 250, 300}},
        ReadingRow{"NewYorkRuleInSummer",
                   "EST5EDT,M4.1.0/2,M10.5.0/2",
                   July15th1998At16Utc,
                   {1998, 7, 15, 3, 12, 0, 0, 250, 240}},
        ReadingRow{
            "NewYorkFileInWinter", "America/New_York", January15th1998At17Utc, {1998, 1, 15, 4, 12, 0, 0, 250, 300}},
        ReadingRow{
            "NewYorkFileInSummer", "America/New_York", July15th1998At16Utc, {1998, 7, 15, 3, 12, 0, 0, 250, 240}},
        ReadingRow{"IndiaHalfHour", "IST-5:30", January15th1998At17Utc, {1998, 1, 15, 4, 22, 30, 0, 250, -330}},
        ReadingRow{"ChathamPastMidnight", "CHAST-12:45", January15th1998At17Utc, {1998, 1, 16, 5, 5, 45, 0, 250, -765}},
        ReadingRow{"Utc", "UTC0", July15th1998At16Utc, {1998, 7, 15, 3, 16, 0, 0, 250, 0}}),
    [](const testing::TestParamInfo<ReadingRow>& row) { return std::string(row.param.Name); });

TEST_F(ZoneEnvironmentTest, MillisecondsAreCutOff) {
    UseZone("UTC0");
    // Rounding would give 1000 here, which is no valid millisecond.
    EXPECT_EQ(ReadingAt(July15th1998At16Utc, 999'999'999).Millisecond, 999);
    EXPECT_EQ(ReadingAt(July15th1998At16Utc, 0).Millisecond, 0);
}

// Through the engine, a clock at GMT without daylight saving shows UTC from every reading taken
// every 10 minutes across both of the machine's transitions: the bias comes with each reading.
TEST_F(ZoneEnvironmentTest, ClockFollowsTheMachineAcrossItsTransitions) {
    UseZone("EST5EDT,M4.1.0/2,M10.5.0/2");
    engine::ClockSettings greenwich;
    greenwich.TimeZoneCaption = std::string(engine::ZoneCaption(42)); // "(GMT) Greenwich Mean Time"
    engine::ClockZone zone;
    engine::DeriveOffsets(greenwich, zone);
    // Both days start at 00:00 UTC and contain the change, at 07:00 UTC in April and 06:00 UTC in
    // October. In October local 01:30 comes twice, and only the bias separates the two: with 240
    // it is 05:30 UTC, with 300 it is 06:30.
    for (const std::time_t day : {std::time_t{891734400}, std::time_t{909273600}}) { // 5 April, 25 October 1998
        for (std::time_t t = day; t < day + 24 * 3600; t += 600) {
            std::tm utc{};
            gmtime_r(&t, &utc);
            const engine::ZoneDateTime shown = engine::ZoneNow(greenwich, zone, ReadingAt(t, 0));
            ASSERT_EQ(shown, (engine::ZoneDateTime{static_cast<std::uint16_t>(utc.tm_year + 1900),
                                                   static_cast<std::uint16_t>(utc.tm_mon + 1),
                                                   static_cast<std::uint16_t>(utc.tm_mday), utc.tm_wday, utc.tm_hour,
                                                   utc.tm_min, utc.tm_sec}))
                << "at " << t;
        }
    }
}

TEST_F(ZoneEnvironmentTest, SystemReadingIsNow) {
    UseZone("UTC0");
    const std::time_t before = std::time(nullptr);
    const engine::ClockReading reading = ReadSystemClock();
    const std::time_t after = std::time(nullptr);
    std::tm tm{};
    tm.tm_year = reading.Year - 1900;
    tm.tm_mon = reading.Month - 1;
    tm.tm_mday = reading.Day;
    tm.tm_hour = reading.Hour;
    tm.tm_min = reading.Minute;
    tm.tm_sec = reading.Second;
    // Under UTC0 the local fields are UTC fields, so timegm turns them back into the instant,
    // which must lie between the two times taken around the reading.
    const std::time_t read = timegm(&tm);
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    EXPECT_EQ(reading.BiasMinutes, 0);
}

// ---- Clock source ---------------------------------------------------------------------------

class FakeClock final : public ClockSource {
public:
    engine::ClockReading Read() override { return Reading; }
    // The time of day steps after StepAfter calls.
    std::int64_t TimeOfDayMs() override { return ++Calls > StepAfter ? 1001 : 1000; }

    engine::ClockReading Reading{1998, 6, 5, 5, 12, 0, 0, 0, -330};
    int Calls = 0;
    int StepAfter = 0;
};

class ClockSourceTest : public testing::Test {
protected:
    // The fakes are locals of the test bodies, so the system clock must be back before the next
    // test uses the source, even when an assertion ended the test early.
    void TearDown() override { SetClockSource(nullptr); }
};

TEST_F(ClockSourceTest, InstalledSourceIsUsedUntilRestored) {
    FakeClock fake;
    ClockSource* system = SetClockSource(&fake);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(&CurrentClock(), &fake);
    EXPECT_EQ(CurrentClock().Read(), fake.Reading);
    // Null selects the system clock again, and the call returns the source it replaced.
    EXPECT_EQ(SetClockSource(nullptr), &fake);
    EXPECT_EQ(&CurrentClock(), system);
}

TEST_F(ClockSourceTest, WaitForClockStepReturnsOnTheFirstChange) {
    FakeClock fake;
    fake.StepAfter = 5;
    SetClockSource(&fake);
    WaitForClockStep();
    // One starting value, four more equal ones and the changed one: the wait neither misses the
    // step nor reads on after it.
    EXPECT_EQ(fake.Calls, 6);
}

TEST_F(ClockSourceTest, WaitForClockStepGivesUpOnASourceThatNeverSteps) {
    FakeClock fake;
    fake.StepAfter = std::numeric_limits<int>::max();
    SetClockSource(&fake);
    EXPECT_FALSE(WaitForClockStep(std::chrono::milliseconds(20)));
    // More than one call shows that the source was polled again before the time limit ended the
    // wait.
    EXPECT_GT(fake.Calls, 1);
    // The count must restart: if it were already above 3, the fake would return 1001 from the
    // first call and there would be no step to see.
    fake.Calls = 0;
    fake.StepAfter = 3;
    EXPECT_TRUE(WaitForClockStep(std::chrono::milliseconds(20)));
}

TEST_F(ClockSourceTest, WaitForClockStepOnTheSystemClockEnds) {
    const std::int64_t before = CurrentClock().TimeOfDayMs();
    WaitForClockStep();
    EXPECT_NE(CurrentClock().TimeOfDayMs(), before);
}

} // namespace
} // namespace velmora::platform
