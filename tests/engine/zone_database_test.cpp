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
#include "tz_reference.h"
#include "zones.h"

namespace velmora::engine {
namespace {

using std::chrono::sys_days;
using test::GlibcTransitions;
using test::ScopedTz;
using test::UtcOf;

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

// ---- The independent reference: glibc under TZ=:<zone> (tests/support) ----------------------

ZoneDateTime GlibcZoneTime(std::int64_t utc) {
    const auto t = static_cast<std::time_t>(utc);
    std::tm local{};
    EXPECT_NE(localtime_r(&t, &local), nullptr);
    ZoneDateTime z;
    z.Year = static_cast<std::uint16_t>(local.tm_year + 1900);
    z.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
    z.Day = static_cast<std::uint16_t>(local.tm_mday);
    z.Weekday = local.tm_wday;
    z.Hour = local.tm_hour;
    z.Minute = local.tm_min;
    z.Second = local.tm_sec;
    return z;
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

using namespace test::zones;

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
    DstBytes Bytes;
};

class DatabaseYearRuleTest : public testing::TestWithParam<YearRuleRow> {};

TEST_P(DatabaseYearRuleTest, DescribesTheYear) {
    const YearRuleRow& row = GetParam();
    const date::time_zone* zone = FindDatabaseZone(row.Zone);
    ASSERT_NE(zone, nullptr);
    const DatabaseYearRule rule = DatabaseRuleForYear(*zone, 2026);
    EXPECT_EQ(rule.DaylightSaving, row.DaylightSaving);
    EXPECT_TRUE(rule.Expressible);
    EXPECT_EQ(ToBytes(rule.Rule), row.Bytes);
}

// Only rules that have stood unchanged for many years and that no tz release is expected to touch
// are written out here; every other zone is compared with glibc's reading of the installed
// database below.
INSTANTIATE_TEST_SUITE_P(
    SettledZones2026, DatabaseYearRuleTest,
    testing::Values(
        // US rule of the Energy Policy Act of 2005, in force since 2007: second Sunday of March
        // (the 8th, a fixed day) 02:00 to first Sunday of November 01:00 EST.
        YearRuleRow{"NewYork", "America/New_York", true, {1, 0, 8, 0, 7, 3, 2, 0, 60, 0, 0xFF, 0xFF, 0, 11, 1, 0}},
        // EU summer time (directive 2000/84/EC, the UK rule since 1996): last Sundays of March and
        // October at 01:00 UTC.
        YearRuleRow{"London", "Europe/London", true, {1, 0, 0xFE, 0xFF, 28, 3, 1, 0, 60, 0, 0xFE, 0xFF, 24, 10, 1, 0}},
        // New South Wales rule since 2008: first Sunday of October to first Sunday of April, both
        // at 02:00 standard time.
        YearRuleRow{"Sydney", "Australia/Sydney", true, {1, 0, 0xFF, 0xFF, 3, 10, 2, 0, 60, 0, 0xFF, 0xFF, 4, 4, 2, 0}},
        // India has kept +05:30 without daylight saving since 1945.
        YearRuleRow{"Kolkata", "Asia/Kolkata", false, {}},
        // Etc/GMT+12 is a fixed offset by its definition.
        YearRuleRow{"FixedOffset", "Etc/GMT+12", false, {}}),
    RowName{});

// The rule of a year as glibc reads the installed database: the expectation of every zone whose
// rules a tz release may change (Morocco's Ramadan periods are predicted anew in almost every
// release; Kazakhstan, Paraguay, Greenland, Egypt and Chile changed theirs in recent years), and of
// forms the settled zones lack: Dublin's winter flagged as daylight time, Chatham's 02:45.
struct DerivedRow {
    const char* Name;
    const char* Zone;
};

class DatabaseYearRuleAgainstGlibcTest : public testing::TestWithParam<DerivedRow> {};

// A rule half describes the reference transition: its month, its day (as the first or last Sunday
// where it is one, else as the day of the month) and its time of day in standard time.
void ExpectHalfDescribes(const DstRule& half, const test::ReferenceLocal& at) {
    EXPECT_EQ(half.Month, at.Month);
    EXPECT_EQ(half.Hour, at.Hour);
    EXPECT_EQ(half.Minute, at.Minute);
    EXPECT_EQ(half.Day, at.Day - 1);
    if (at.IsFirstSunday()) {
        EXPECT_EQ(half.Selector, FirstSunday);
    } else if (at.IsLastSunday()) {
        EXPECT_EQ(half.Selector, LastSunday);
    } else {
        EXPECT_EQ(half.Selector, at.Day);
    }
}

TEST_P(DatabaseYearRuleAgainstGlibcTest, DescribesTheYearAsGlibcReadsIt) {
    const DerivedRow& row = GetParam();
    const date::time_zone* zone = FindDatabaseZone(row.Zone);
    ASSERT_NE(zone, nullptr);
    for (const int year : {2024, 2026, 2030}) {
        SCOPED_TRACE(year);
        const test::ReferenceYearRule expected = test::GlibcYearRule(row.Zone, year);
        const DatabaseYearRule rule = DatabaseRuleForYear(*zone, year);
        EXPECT_EQ(rule.DaylightSaving, expected.DaylightSaving);
        EXPECT_EQ(rule.Expressible, expected.Expressible);
        if (!expected.DaylightSaving || !expected.Expressible) {
            EXPECT_EQ(ToBytes(rule.Rule), DstBytes{});
            continue;
        }
        EXPECT_EQ(rule.Rule.Start.Lead, 1);
        EXPECT_EQ(rule.Rule.ShiftMinutes(), expected.ShiftMinutes);
        ExpectHalfDescribes(rule.Rule.Start, expected.Start);
        ExpectHalfDescribes(rule.Rule.End, expected.End);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ZonesThatChange, DatabaseYearRuleAgainstGlibcTest,
    testing::Values(DerivedRow{"Casablanca", "Africa/Casablanca"}, DerivedRow{"Dublin", "Europe/Dublin"},
                    DerivedRow{"Chatham", "Pacific/Chatham"}, DerivedRow{"Almaty", "Asia/Almaty"},
                    DerivedRow{"Asuncion", "America/Asuncion"}, DerivedRow{"Nuuk", "America/Nuuk"},
                    DerivedRow{"Cairo", "Africa/Cairo"}, DerivedRow{"Santiago", "America/Santiago"},
                    DerivedRow{"Tehran", "Asia/Tehran"}, DerivedRow{"LordHowe", "Australia/Lord_Howe"}),
    RowName{});

} // namespace
} // namespace velmora::engine
