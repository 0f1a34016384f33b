/*
 * Checks the search for a clock's next change of UTC offset and the texts made from it. For most
 * inputs the expected result comes from glibc: ScopedTz sets the process's TZ, GlibcNextChange
 * finds the change by probing localtime_r, and ExpectSameAsGlibc compares change and sentence with
 * the engine's. One parameterised suite feeds it database zones, the other rules given both as
 * DstInfo and as a POSIX string; the remaining tests use fixed values. A clock's fields must be
 * set before DeriveOffsets, which must run before the search, and a ScopedTz must live as long as
 * glibc is asked.
 */
#include "engine/next_change.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/zone_database.h"
#include "engine/zone_list.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

constexpr std::int64_t Day = 24 * 60 * 60;

// Counts days since 1970 from the calendar date, so TZ plays no part: UtcOf(2026, 1, 1) is 20454
// days, or 1767225600 seconds.
std::int64_t UtcOf(int year, unsigned month, unsigned day, int hour = 0, int minute = 0) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return std::int64_t{date.time_since_epoch().count()} * Day + hour * 3600 + minute * 60;
}

// ---- The independent reference: glibc under TZ -------------------------------------------

// Sets TZ for the scope ("Europe/Paris" as ":Europe/Paris", a POSIX rule as it is) and restores it.
class ScopedTz {
public:
    explicit ScopedTz(const std::string& tz) {
        if (const char* old = std::getenv("TZ")) {
            // The text is copied because the pointer from getenv may no longer be valid after
            // setenv.
            FOld = old;
        }
        setenv("TZ", tz.c_str(), 1);
        // localtime_r is not required to look at TZ again by itself, so the new value is put into
        // effect here.
        tzset();
    }
    ~ScopedTz() {
        if (FOld) {
            setenv("TZ", FOld->c_str(), 1);
        } else {
            // TZ was not set at all before, which is not the same as an empty value: glibc reads
            // an empty TZ as UTC, but uses the system's zone when there is none.
            unsetenv("TZ");
        }
        tzset();
    }
    // TZ belongs to the whole process; a copy would restore it a second time at the end of its own
    // life.
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> FOld;
};

// Gives seconds east of UTC with daylight time included, for example -14400 for New York in
// summer. The answer depends on the ScopedTz in force at the call.
long GlibcOffset(std::int64_t utc) {
    const auto t = static_cast<std::time_t>(utc);
    std::tm local{};
    EXPECT_NE(localtime_r(&t, &local), nullptr);
    return local.tm_gmtoff;
}

// glibc's first change of offset in (from, from + horizon]: an hourly scan, then bisection.
std::optional<ClockChange> GlibcNextChange(std::int64_t from) {
    const long first = GlibcOffset(from);
    // The bound lies an hour past the horizon so that the step containing the horizon is still
    // looked at, even if the horizon is not a whole number of hours.
    for (std::int64_t hour = from + 3600; hour < from + ChangeHorizonSeconds + 3600; hour += 3600) {
        if (GlibcOffset(hour) == first) {
            continue;
        }
        // Throughout the bisection "before" has the first offset and "after" a different one. When
        // they are one second apart, "after" is the first second on the new offset; an hour takes
        // at most 12 halvings.
        std::int64_t before = hour - 3600;
        std::int64_t after = hour;
        while (after - before > 1) {
            const std::int64_t middle = before + (after - before) / 2;
            (GlibcOffset(middle) == first ? before : after) = middle;
        }
        // The last step can find a change beyond the horizon, which counts as none. One exactly on
        // the horizon is kept.
        if (after > from + ChangeHorizonSeconds) {
            break;
        }
        ClockChange change;
        change.At = after;
        change.OffsetBefore = first;
        change.OffsetAfter = GlibcOffset(after);
        // The clock's reading at the change, on the old offset, broken down by glibc.
        const auto wall = static_cast<std::time_t>(after + first);
        std::tm tm{};
        // The old offset is already added, so the UTC breakdown gives the local reading: 07:00 UTC
        // at -4 hours reads 03:00.
        gmtime_r(&wall, &tm);
        change.WallBefore = At(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                               static_cast<unsigned>(tm.tm_mday), tm.tm_hour, tm.tm_min, tm.tm_sec);
        return change;
    }
    return std::nullopt;
}

// The sentence written through strftime in the C locale (English names), for comparison.
std::string GlibcSentence(const ClockChange& change, std::int64_t now) {
    const auto wall = static_cast<std::time_t>(change.At + change.OffsetBefore);
    std::tm tm{};
    gmtime_r(&wall, &tm);
    char weekday[32];
    char rest[64];
    std::strftime(weekday, sizeof weekday, "%A", &tm);
    std::strftime(rest, sizeof rest, "%B %Y at %H:%M", &tm);
    // The day is put in by to_string because strftime's %d would write "01" where the sentence has
    // "1".
    const std::string when = std::string(weekday) + " " + std::to_string(tm.tm_mday) + " " + rest;
    // Counts midnights passed in the zone, on the old offset, not spans of 24 hours. From 22:00 on
    // 30 December to 00:00 on 1 January is 26 hours but gives 2 days.
    const std::int64_t days = (change.At + change.OffsetBefore) / Day - (now + change.OffsetBefore) / Day;
    const std::string away = days == 0 ? "today" : days == 1 ? "tomorrow" : "in " + std::to_string(days) + " days";
    // DurationText is the engine's own, so this comparison does not test its wording;
    // SentencesAndDurations does that with fixed strings.
    return std::string(change.OffsetAfter > change.OffsetBefore ? "Clocks go forward " : "Clocks go back ") +
           DurationText(change.OffsetAfter - change.OffsetBefore) + " on " + when + " (" + away + ")";
}

// The caller must hold a ScopedTz that describes the same zone or rule as the clock.
void ExpectSameAsGlibc(const TestClock& clock, std::int64_t now) {
    const std::optional<ClockChange> expected = GlibcNextChange(now);
    const std::optional<ClockChange> actual = NextClockChange(clock, now);
    // Both sides must agree on whether there is a change at all before either is dereferenced. A
    // failed ASSERT leaves only this helper, so callers that loop check HasFailure() themselves.
    ASSERT_EQ(actual.has_value(), expected.has_value())
        << (expected ? "glibc has a change at " + std::to_string(expected->At) : "glibc has no change");
    if (expected) {
        EXPECT_EQ(*actual, *expected);
        EXPECT_EQ(ClockChangeSentence(*actual, now), GlibcSentence(*expected, now));
    }
}

// ---- The database mode against glibc under TZ=:zone ----------------------------------------

struct DatabaseRow {
    std::string Name;
    std::string Zone;
    std::int64_t Now;
};

class DatabaseChangeTest : public testing::TestWithParam<DatabaseRow> {};

TEST_P(DatabaseChangeTest, AgreesWithGlibc) {
    const DatabaseRow& row = GetParam();
    TestClock clock;
    // Every row has London's caption, so only TimeZoneName can lead to the right zone; a clock
    // that went by its caption would differ from glibc.
    clock.TimeZoneCaption = "(GMT) London";
    clock.TimeZoneName = row.Zone;
    DeriveOffsets(clock);
    // Stops here for a zone that is not installed, since glibc would quietly treat an unknown name
    // as UTC.
    ASSERT_TRUE(UsesTimeZoneDatabase(clock)) << row.Zone << " is not in the installed database";
    const ScopedTz tz(":" + row.Zone);
    ExpectSameAsGlibc(clock, row.Now);
    // The instant of the change itself already has the new offset: the next one comes after it.
    if (const std::optional<ClockChange> change = NextClockChange(clock, row.Now)) {
        ExpectSameAsGlibc(clock, change->At);
        // One second earlier the same change must still be found, as the search excludes only its
        // starting instant.
        ExpectSameAsGlibc(clock, change->At - 1);
    }
}

// Besides ordinary rules the rows cover a half-hour shift, an offset with quarter hours, zones
// where neither side may find a change, and the Apia and Kiritimati moves across the date line,
// which skip about a whole day.
INSTANTIATE_TEST_SUITE_P(
    Zones, DatabaseChangeTest,
    testing::Values(DatabaseRow{"LordHoweThirtyMinutesInSummer", "Australia/Lord_Howe", UtcOf(2026, 1, 15)},
                    DatabaseRow{"LordHoweThirtyMinutesInWinter", "Australia/Lord_Howe", UtcOf(2026, 6, 1)},
                    DatabaseRow{"NewYorkDaysBeforeAutumn", "America/New_York", UtcOf(2026, 10, 29, 12)},
                    DatabaseRow{"LondonSpring", "Europe/London", UtcOf(2026, 3, 1)},
                    DatabaseRow{"SydneySouthernRule", "Australia/Sydney", UtcOf(2026, 12, 31, 13)},
                    DatabaseRow{"ChathamQuarterHourZone", "Pacific/Chatham", UtcOf(2026, 8, 1)},
                    DatabaseRow{"SantiagoLateInTheYear", "America/Santiago", UtcOf(2026, 11, 20)},
                    DatabaseRow{"KolkataWithout", "Asia/Kolkata", UtcOf(2026, 3, 1)},
                    DatabaseRow{"TokyoWithout", "Asia/Tokyo", UtcOf(2026, 12, 31, 20)},
                    DatabaseRow{"UtcWithout", "Etc/UTC", UtcOf(2026, 6, 1)},
                    DatabaseRow{"ApiaAcrossTheDateLineAtTheYearsEnd", "Pacific/Apia", UtcOf(2011, 12, 1)},
                    DatabaseRow{"KiritimatiAtTheYearsEnd", "Pacific/Kiritimati", UtcOf(1994, 12, 1)}),
    RowName{});

// ---- The specified mode: the clock's own rule against the same rule as a POSIX TZ string --------

struct RuleRow {
    std::string Name;
    // Gives the clock its standard offset, so a custom row can name a place that is not in the
    // zone list.
    std::string Caption;
    DstInfo Rule;
    // The rule for glibc: the end time is written in daylight time, as POSIX has it.
    std::string PosixTz;
};

// In the rows below, the first number of the start half switches the rule on or off, and the first
// number of the end half is the shift in minutes, 30 for Lord Howe.
DstInfo Custom(DstRule start, DstRule end) {
    return {start, end};
}

class RuleChangeTest : public testing::TestWithParam<RuleRow> {};

TEST_P(RuleChangeTest, AgreesWithGlibcAcrossTwoYears) {
    const RuleRow& row = GetParam();
    TestClock clock;
    clock.TimeZoneCaption = row.Caption;
    clock.DstInfo = row.Rule;
    DeriveOffsets(clock);
    // No TimeZoneName was set, so the clock must go by its own rule; the database would make the
    // comparison with the POSIX string meaningless.
    ASSERT_FALSE(UsesTimeZoneDatabase(clock));
    const ScopedTz tz(row.PosixTz);
    // The odd step moves the weekday and time of day with each round, giving 80 starting points
    // over the two years.
    for (std::int64_t now = UtcOf(2026, 1, 1); now < UtcOf(2028, 1, 1); now += 9 * Day + 3 * 3600 + 17 * 60) {
        SCOPED_TRACE("now " + std::to_string(now));
        ExpectSameAsGlibc(clock, now);
        // Ends at the first instant that disagrees, so one wrong rule does not repeat its failure
        // for the rest of the two years.
        if (HasFailure()) {
            return;
        }
    }
    // Around each change, to the second.
    std::optional<ClockChange> change = NextClockChange(clock, UtcOf(2026, 1, 1));
    // The search starts after the given instant, so passing change->At leads to the following
    // change. A rule without changes never enters the loop.
    while (change && change->At < UtcOf(2028, 1, 1) && !HasFailure()) {
        SCOPED_TRACE("change " + std::to_string(change->At));
        ExpectSameAsGlibc(clock, change->At - 1);
        ExpectSameAsGlibc(clock, change->At);
        change = NextClockChange(clock, change->At);
    }
}

// POSIX offsets count west of UTC as positive, so Sydney is -10, and week 5 means the last one.
// New York's M10.5.0/3 is 03:00 daylight time, the same instant as 02:00 standard time. J days
// leave out 29 February, so J121 is 1 May and J274 is 1 October in any year.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleChangeTest,
    testing::Values(
        RuleRow{"NewYorkDefault", std::string(ZoneCaption(26)), DefaultDst(26), "EST5EDT,M4.1.0/2,M10.5.0/3"},
        RuleRow{"SydneyDefaultSouthern", std::string(ZoneCaption(118)), DefaultDst(118),
                "AEST-10AEDT,M10.5.0/2,M3.5.0/3"},
        RuleRow{"LondonDefaultAtGmt", std::string(ZoneCaption(44)), DefaultDst(44), "GMT0BST,M4.5.0/1,M10.5.0/2"},
        RuleRow{"AucklandSundayOnOrAfter", std::string(ZoneCaption(124)), DefaultDst(124),
                "NZST-12NZDT,M10.1.0/0,M3.3.0/1"},
        RuleRow{"CairoFixedDays", std::string(ZoneCaption(60)), DefaultDst(60), "EET-2EEST,J121/0,J274/1"},
        RuleRow{"BombayWithout", std::string(ZoneCaption(85)), DefaultDst(85), "IST-5:30"},
        RuleRow{"NewfoundlandHalfHourZone", std::string(ZoneCaption(31)), DefaultDst(31),
                "NST3:30NDT,M4.1.0/2,M10.5.0/3"},
        // Custom rules as the Clock Adjust page makes them.
        RuleRow{"CustomThirtyMinutes", "(GMT +10:30) Lord Howe Island",
                Custom({1, 0, FirstSunday, 0, 10, 2, 0}, {30, 0, FirstSunday, 0, 4, 2, 0}),
                "LHST-10:30LHDT-11,M10.1.0/2,M4.1.0/2:30"},
        // West of UTC: glibc picks a POSIX rule's year by the UTC date, which east of UTC puts a
        // change at the local new year into the wrong year.
        RuleRow{"CustomChangeAtTheYearsEnd", "(GMT -03:00) Somewhere",
                Custom({1, 0, 1, 0, 1, 0, 0}, {60, 0, 1, 0, 7, 0, 0}), "XST3XDT,J1/0,J182/1"},
        RuleRow{"CustomDisabled", "(GMT -03:00) Elsewhere",
                Custom({0, 0, LastSunday, 0, 3, 2, 0}, {60, 0, LastSunday, 0, 10, 2, 0}), "XST3"}),
    RowName{});

TEST(NextChangeTest, NoneForSettingsNeverAppliedOrAZeroShift) {
    // DeriveOffsets is left out on purpose: the rule has a change in April, but without derived
    // offsets the search must report none.
    TestClock neverApplied;
    neverApplied.DstInfo = DefaultDst(26);
    EXPECT_FALSE(NextClockChange(neverApplied, UtcOf(2026, 3, 1)));

    TestClock zeroShift;
    zeroShift.TimeZoneCaption = std::string(ZoneCaption(26));
    zeroShift.DstInfo = DefaultDst(26);
    // End.Lead holds the shift. At 0 both halves of the year have the same offset, so there is
    // nothing to report, and it must be set before DeriveOffsets runs.
    zeroShift.DstInfo.End.Lead = 0;
    DeriveOffsets(zeroShift);
    EXPECT_FALSE(NextClockChange(zeroShift, UtcOf(2026, 3, 1)));
}

TEST(NextChangeTest, YearsEndRuleCountsDaysAcrossTheNewYear) {
    TestClock clock;
    clock.TimeZoneCaption = "(GMT +03:00) Somewhere";
    clock.DstInfo = Custom({1, 0, 1, 0, 1, 0, 0}, {60, 0, 1, 0, 7, 0, 0});
    DeriveOffsets(clock);
    // 30 December 2026 22:00 in the zone (UTC+3): the change is at its 1 January 2027 00:00.
    const std::int64_t now = UtcOf(2026, 12, 30, 19);
    const std::optional<ClockChange> change = NextClockChange(clock, now);
    ASSERT_TRUE(change);
    // Midnight in the zone is 21:00 UTC on the day before, so the change falls in the old year by
    // UTC and in the new one by the clock.
    EXPECT_EQ(change->At, UtcOf(2026, 12, 31, 21));
    EXPECT_EQ(ClockChangeSentence(*change, now),
              "Clocks go forward 1 hour on Friday 1 January 2027 at 00:00 (in 2 days)");
    // Two hours on it is 00:00 on 31 December in the zone, so the count drops to one day although
    // 24 hours remain.
    EXPECT_EQ(ClockChangeSentence(*change, now + 2 * 3600),
              "Clocks go forward 1 hour on Friday 1 January 2027 at 00:00 (tomorrow)");
    // Its last second before midnight still counts the change, at midnight, as tomorrow's.
    EXPECT_EQ(ClockChangeSentence(*change, change->At - 1),
              "Clocks go forward 1 hour on Friday 1 January 2027 at 00:00 (tomorrow)");
}

// ---- Texts ----------------------------------------------------------------------------------

TEST(ChangeTextsTest, SentencesAndDurations) {
    // The change is filled in by hand, so the sentence is tested without the search. WallBefore
    // has to fit At and OffsetBefore: 06:00 UTC less 4 hours is 02:00.
    ClockChange back;
    back.At = UtcOf(2026, 11, 1, 6);
    back.OffsetBefore = -4 * 3600;
    back.OffsetAfter = -5 * 3600;
    back.WallBefore = At(2026, 11, 1, 2, 0);
    EXPECT_EQ(ClockChangeSentence(back, UtcOf(2026, 10, 29, 12)),
              "Clocks go back 1 hour on Sunday 1 November 2026 at 02:00 (in 3 days)");

    ClockChange forward;
    forward.At = UtcOf(2026, 10, 3, 15, 30);
    forward.OffsetBefore = 10 * 3600 + 1800;
    forward.OffsetAfter = 11 * 3600;
    forward.WallBefore = At(2026, 10, 4, 2, 0);
    // 15:00 UTC is 01:30 on 4 October at +10:30, so the change half an hour later is "today"
    // although the UTC date is still the 3rd.
    EXPECT_EQ(ClockChangeSentence(forward, UtcOf(2026, 10, 3, 15)),
              "Clocks go forward 30 minutes on Sunday 4 October 2026 at 02:00 (today)");

    EXPECT_EQ(DurationText(3600), "1 hour");
    // The sign is dropped here; the words around the duration give the direction.
    EXPECT_EQ(DurationText(-7200), "2 hours");
    EXPECT_EQ(DurationText(60), "1 minute");
    EXPECT_EQ(DurationText(5 * 3600 + 45 * 60), "5 hours 45 minutes");
    EXPECT_EQ(DurationText(24 * 3600), "24 hours");
    // Hours are the largest unit, so a day stays "24 hours", and the 75 seconds left over split
    // into 1 minute 15 seconds.
    EXPECT_EQ(DurationText(-(24 * 3600 + 75)), "24 hours 1 minute 15 seconds");
    EXPECT_EQ(LocalGapText(0), "same time as local time");
    EXPECT_EQ(LocalGapText(5 * 3600 + 1800), "5 hours 30 minutes ahead of local time");
    EXPECT_EQ(LocalGapText(-3600), "1 hour behind local time");
}

TEST(ChangeTextsTest, TipGivesTheGapsOnlyWithinAWeek) {
    // New York by its own rule: back at 02:00 standard time on Sunday 25 October 2026, 07:00 UTC.
    TestClock clock;
    clock.TimeZoneCaption = std::string(ZoneCaption(26));
    clock.DstInfo = DefaultDst(26);
    DeriveOffsets(clock);
    const std::int64_t change = UtcOf(2026, 10, 25, 7);
    // A machine an hour ahead of UTC that moves forward an hour at the same instant.
    const LocalOffsetAt local = [change](std::int64_t utc) { return utc < change ? 3600 : 7200; };

    EXPECT_EQ(ClockChangeTip(clock, UtcOf(2026, 10, 1, 12), local),
              "Clocks go back 1 hour on Sunday 25 October 2026 at 03:00 (in 24 days)");
    // Before the change New York is at -4 hours and the machine at +1, a gap of 5; afterwards they
    // are at -5 and +2, a gap of 7. The sentence says 03:00 because it gives the reading on the
    // old offset.
    EXPECT_EQ(ClockChangeTip(clock, UtcOf(2026, 10, 20, 12), local),
              "Clocks go back 1 hour on Sunday 25 October 2026 at 03:00 (in 5 days)\n"
              "Before the change: 5 hours behind local time\n"
              "After the change: 7 hours behind local time");
    TestClock bombay;
    bombay.TimeZoneCaption = std::string(ZoneCaption(85));
    bombay.DstInfo = DefaultDst(85);
    DeriveOffsets(bombay);
    // A zone without a coming change gives an empty tip, with no gap lines either.
    EXPECT_EQ(ClockChangeTip(bombay, UtcOf(2026, 10, 20), local), "");
}

TEST(ChangeTextsTest, ClockMinusLocalAcrossADateLine) {
    // Local 23:30 on 31 December 2026; the clock already reads 1 January 2027 05:00.
    ClockReading reading = ReadingOf(At(2026, 12, 31, 23, 30), 0);
    // The dates have to count: by time of day alone, 05:00 less 23:30 would come out as 18 hours
    // 30 minutes behind.
    EXPECT_EQ(ClockMinusLocalSeconds(At(2027, 1, 1, 5, 0), reading), 5 * 3600 + 1800);
    EXPECT_EQ(ClockMinusLocalSeconds(At(2026, 12, 31, 18, 30), reading), -5 * 3600);
}

} // namespace
} // namespace velmora::engine
