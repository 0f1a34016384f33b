#include "engine/zone_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock_settings.h"
#include "engine/zone_list.h"
#include "engine/zone_time.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

using std::chrono::sys_days;

std::int64_t UtcOf(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return std::int64_t{date.time_since_epoch().count()} * 86400 + hour * 3600 + minute * 60 + second;
}

// The reading a machine biasMinutes behind UTC takes at a UTC instant (UTC = local + bias).
ClockReading ReadingAtUtc(std::int64_t utc, std::int32_t biasMinutes) {
    const std::int64_t local = utc - std::int64_t{biasMinutes} * 60;
    const std::chrono::sys_seconds at{std::chrono::seconds{local}};
    const sys_days day = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{at - day};
    ZoneDateTime t = At(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                        static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return ReadingOf(t, biasMinutes, 500);
}

// A clock of zone-list entry `zone` in the database mode, settings applied.
TestClock DatabaseClock(std::int32_t zone, std::string_view name) {
    TestClock settings;
    settings.TimeZone = zone;
    settings.TimeZoneCaption = std::string(ZoneCaption(zone));
    settings.TimeZoneName = std::string(name);
    DeriveOffsets(settings);
    return settings;
}

// ---- The independent reference: glibc under TZ=<zone> ------------------------------------

// Sets TZ for the scope and restores it after.
class ScopedTz {
public:
    explicit ScopedTz(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) {
            FOld = old;
        }
        setenv("TZ", (":" + zone).c_str(), 1);
        tzset();
    }
    ~ScopedTz() {
        if (FOld) {
            setenv("TZ", FOld->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> FOld;
};

std::tm GlibcLocal(std::int64_t utc) {
    const auto t = static_cast<std::time_t>(utc);
    std::tm local{};
    EXPECT_NE(localtime_r(&t, &local), nullptr);
    return local;
}

ZoneDateTime GlibcZoneTime(std::int64_t utc) {
    const std::tm local = GlibcLocal(utc);
    ZoneDateTime t;
    t.Year = static_cast<std::uint16_t>(local.tm_year + 1900);
    t.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
    t.Day = static_cast<std::uint16_t>(local.tm_mday);
    t.Weekday = local.tm_wday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec;
    return t;
}

// The first second of each new UTC offset in [from, to), found by glibc: an hourly scan, then
// bisection to the second.
std::vector<std::int64_t> GlibcTransitions(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> found;
    long previous = GlibcLocal(from).tm_gmtoff;
    for (std::int64_t hour = from + 3600; hour < to + 3600; hour += 3600) {
        const long offset = GlibcLocal(hour).tm_gmtoff;
        if (offset == previous) {
            continue;
        }
        std::int64_t before = hour - 3600; // old offset
        std::int64_t after = hour;         // new offset
        while (after - before > 1) {
            const std::int64_t middle = before + (after - before) / 2;
            (GlibcLocal(middle).tm_gmtoff == previous ? before : after) = middle;
        }
        found.push_back(after);
        previous = offset;
    }
    return found;
}

// ---- Every entry of the zone list against glibc, across 2026 --------------------------------

class ZoneTableTest : public testing::TestWithParam<int> {};

TEST_P(ZoneTableTest, ExistsAndAgreesWithGlibcAcross2026) {
    const std::int32_t zone = GetParam();
    const std::string name(IanaZoneName(zone));
    SCOPED_TRACE(std::string(ZoneCaption(zone)) + " -> " + name);
    ASSERT_NE(FindDatabaseZone(name), nullptr) << "not in the installed time-zone database";
    const TestClock clock = DatabaseClock(zone, name);
    ASSERT_TRUE(UsesTimeZoneDatabase(clock));

    const ScopedTz tz(name);
    const std::int64_t yearStart = UtcOf(2026, 1, 1);
    const std::int64_t yearEnd = UtcOf(2027, 1, 1);
    std::vector<std::int64_t> instants;
    for (std::int64_t t = yearStart; t < yearEnd; t += 6 * 3600) {
        instants.push_back(t);
    }
    for (const std::int64_t change : GlibcTransitions(yearStart, yearEnd)) {
        for (const std::int64_t delta : {-60, -1, 0, 60}) {
            instants.push_back(change + delta);
        }
    }

    // Machines in several zones read the same instants: their bias must not matter.
    constexpr std::int32_t MachineBiases[] = {0, -330, 300, 240, -765, 720};
    int disagreements = 0;
    for (std::size_t i = 0; i < instants.size() && disagreements < 5; ++i) {
        const std::int64_t utc = instants[i];
        const ClockReading reading = ReadingAtUtc(utc, MachineBiases[i % std::size(MachineBiases)]);
        ASSERT_EQ(UtcSecondsOf(reading), utc);
        const ZoneDateTime shown = ZoneNow(clock, reading);
        const ZoneDateTime expected = GlibcZoneTime(utc);
        if (shown != expected) {
            ++disagreements;
            ADD_FAILURE() << "at UTC " << utc << ": shown " << testing::PrintToString(shown) << ", glibc "
                          << testing::PrintToString(expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, ZoneTableTest, testing::Range(0, ZoneCount),
                         [](const testing::TestParamInfo<int>& row) {
                             std::string name = "Entry" + std::to_string(row.param) + "_";
                             for (const char c : ZoneCaption(row.param).substr(ZoneCaption(row.param).find(')') + 2)) {
                                 if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

TEST(ZoneTableNamesTest, EntriesWhoseCaptionsAreOutOfDateFollowThePlace) {
    EXPECT_EQ(IanaZoneName(0), "Etc/GMT+12");
    EXPECT_EQ(IanaZoneName(1), "Etc/GMT+12");
    EXPECT_EQ(IanaZoneName(36), "Atlantic/South_Georgia");
    EXPECT_EQ(IanaZoneName(FirstClockZone), "Asia/Kolkata");
    EXPECT_EQ(IanaZoneName(26), "America/New_York");
    EXPECT_THROW(IanaZoneName(-1), std::out_of_range);
    EXPECT_THROW(IanaZoneName(ZoneCount), std::out_of_range);
}

// ---- The database mode in ZoneNow ----------------------------------------------------------------

constexpr std::int32_t NewYork = 26;
constexpr std::int32_t London = 44;

TEST(DatabaseModeTest, TheMachinesOwnDaylightChangeDoesNotShiftAnotherZone) {
    const TestClock london = DatabaseClock(London, "Europe/London");
    // A machine in New York reads 01:59 EST and, one minute later, 03:00 EDT (8 March 2026).
    EXPECT_EQ(ZoneNow(london, ReadingOf(At(2026, 3, 8, 1, 59, 30), 300)), At(2026, 3, 8, 6, 59, 30));
    EXPECT_EQ(ZoneNow(london, ReadingOf(At(2026, 3, 8, 3, 0, 30), 240)), At(2026, 3, 8, 7, 0, 30));
}

TEST(DatabaseModeTest, TheNameWinsOverTheEntryAndTheRule) {
    // An edited file: Bombay's entry and an enabled rule, but the name of New York.
    TestClock clock;
    clock.TimeZone = FirstClockZone;
    clock.TimeZoneCaption = std::string(ZoneCaption(FirstClockZone));
    clock.TimeZoneName = "America/New_York";
    clock.DstInfo = DefaultDst(London);
    DeriveOffsets(clock);
    const ZoneDateTime shown = ZoneNow(clock, ReadingOf(At(2026, 7, 1, 12, 0, 0), 0));
    EXPECT_EQ(shown, At(2026, 7, 1, 8, 0, 0));
    // The record itself is kept as it was.
    EXPECT_EQ(clock.DstInfo, DefaultDst(London));
}

struct FallbackRow {
    const char* Name;
    const char* TimeZoneName;
};

class DatabaseFallbackTest : public testing::TestWithParam<FallbackRow> {};

// Without a usable name the clock shows exactly what the offset and rule give.
TEST_P(DatabaseFallbackTest, ShowsTheSpecifiedTime) {
    TestClock specified;
    specified.TimeZone = NewYork;
    specified.TimeZoneCaption = std::string(ZoneCaption(NewYork));
    specified.DstInfo = DefaultDst(NewYork);
    DeriveOffsets(specified);
    TestClock named = specified;
    named.TimeZoneName = GetParam().TimeZoneName;
    DeriveOffsets(named);
    EXPECT_FALSE(UsesTimeZoneDatabase(named));
    for (const ZoneDateTime& local : {At(2026, 3, 20, 12, 0, 0), At(2026, 7, 1, 0, 30, 0), At(2026, 12, 31, 23, 59)}) {
        EXPECT_EQ(ZoneNow(named, ReadingOf(local, -60)), ZoneNow(specified, ReadingOf(local, -60)));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, DatabaseFallbackTest,
                         testing::Values(FallbackRow{"Empty", ""}, FallbackRow{"Unknown", "America/New_Yrok"},
                                         FallbackRow{"NotAZoneFile", "zone1970.tab"},
                                         FallbackRow{"OutsideTheDatabase", "../../../etc/passwd"}),
                         RowName{});

TEST(DatabaseModeTest, SettingsNeverAppliedShowTheLocalTime) {
    TestClock fresh;
    fresh.TimeZoneName = "Asia/Kolkata";
    EXPECT_FALSE(UsesTimeZoneDatabase(fresh));
    EXPECT_EQ(ZoneNow(fresh, ReadingOf(At(2026, 6, 5, 12, 0, 0), 300)), At(2026, 6, 5, 12, 0, 0));
}

TEST(DatabaseModeTest, AFailedApplyLeavesTheModeAsItWas) {
    TestClock clock = DatabaseClock(London, "Europe/London");
    clock.TimeZoneName = "";
    clock.TimeZoneCaption = "(GMT +5) Nowhere";
    EXPECT_ANY_THROW(DeriveOffsets(clock));
    EXPECT_TRUE(UsesTimeZoneDatabase(clock));
}

// ---- The database's rule of a year, as the rule record can hold it ---------------------------

struct YearRuleRow {
    const char* Name;
    const char* Zone;
    bool DaylightSaving;
    bool Expressible;
    DstBytes Bytes; // when expressible
};

class DatabaseYearRuleTest : public testing::TestWithParam<YearRuleRow> {};

TEST_P(DatabaseYearRuleTest, DescribesTheYear) {
    const YearRuleRow& row = GetParam();
    const date::time_zone* zone = FindDatabaseZone(row.Zone);
    ASSERT_NE(zone, nullptr);
    const DatabaseYearRule rule = DatabaseRuleForYear(*zone, 2026);
    EXPECT_EQ(rule.DaylightSaving, row.DaylightSaving);
    EXPECT_EQ(rule.Expressible, row.Expressible);
    EXPECT_EQ(ToBytes(rule.Rule), row.Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Zones2026, DatabaseYearRuleTest,
    testing::Values(
        // Second Sunday of March (the 8th, a fixed day) 02:00 to first Sunday of November 01:00 EST.
        YearRuleRow{
            "NewYork", "America/New_York", true, true, {1, 0, 8, 0, 7, 3, 2, 0, 60, 0, 0xFF, 0xFF, 0, 11, 1, 0}},
        YearRuleRow{
            "London", "Europe/London", true, true, {1, 0, 0xFE, 0xFF, 28, 3, 1, 0, 60, 0, 0xFE, 0xFF, 24, 10, 1, 0}},
        // Winter is flagged as daylight time in the database; summer is still the later hour.
        YearRuleRow{
            "Dublin", "Europe/Dublin", true, true, {1, 0, 0xFE, 0xFF, 28, 3, 1, 0, 60, 0, 0xFE, 0xFF, 24, 10, 1, 0}},
        // Southern: starts in October, ends in April, both at 02:00 standard time.
        YearRuleRow{
            "Sydney", "Australia/Sydney", true, true, {1, 0, 0xFF, 0xFF, 3, 10, 2, 0, 60, 0, 0xFF, 0xFF, 4, 4, 2, 0}},
        // Last Sunday of September to first Sunday of April, at 02:45 standard time.
        YearRuleRow{
            "Chatham", "Pacific/Chatham", true, true, {1, 0, 0xFE, 0xFF, 26, 9, 2, 45, 60, 0, 0xFF, 0xFF, 4, 4, 2, 45}},
        YearRuleRow{"Kolkata", "Asia/Kolkata", false, true, {}},
        YearRuleRow{"FixedOffset", "Etc/GMT+12", false, true, {}},
        // Two periods in 2026, ending in a change that stays: no single start and end.
        YearRuleRow{"Casablanca", "Africa/Casablanca", true, false, {}}),
    RowName{});

} // namespace
} // namespace velmora::engine
