#include "engine/plan_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/zone_list.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

constexpr std::int64_t Minute = 60;
constexpr std::int64_t Hour = 60 * Minute;
constexpr std::int64_t Day = 24 * Hour;

std::string Text(const ZoneDateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d wd%d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Weekday, t.Hour,
                  t.Minute, t.Second);
    return text;
}

// A clock that follows the time-zone database, settings applied.
TestClock DatabaseClock(const std::string& ianaName, std::string_view caption = "(GMT) Test") {
    TestClock settings;
    settings.TimeZoneCaption = std::string(caption);
    settings.TimeZoneName = ianaName;
    DeriveOffsets(settings);
    EXPECT_TRUE(UsesTimeZoneDatabase(settings)) << ianaName << " is not in the installed database";
    return settings;
}

// A clock of the zone list on its own daylight-saving rule, the zone's default unless given.
TestClock RuleClock(std::int32_t zone) {
    TestClock settings;
    settings.TimeZone = zone;
    settings.TimeZoneCaption = std::string(ZoneCaption(zone));
    settings.DstInfo = DefaultDst(zone);
    DeriveOffsets(settings);
    return settings;
}

// Kathmandu's offset with a rule of the user's own: from the Sunday on or after 8 March, 02:00,
// to 1 November, 02:00 (standard time), 30 minutes ahead.
TestClock CustomRuleClock() {
    TestClock settings;
    settings.TimeZoneCaption = "(GMT +05:45) Kathmandu";
    settings.DstInfo.Start = {1, 0, SundayOnOrAfter, 0, 3, 2, 8};
    settings.DstInfo.End = {30, 0, 1, 0, 11, 2, 0};
    DeriveOffsets(settings);
    return settings;
}

const std::vector<std::string>& DatabaseZones() {
    static const std::vector<std::string> zones = {"America/New_York", "Europe/London", "Australia/Lord_Howe",
                                                   "Asia/Kathmandu"};
    return zones;
}

// Wall times of the zone in TZ that glibc shows at whole minutes within [from, to].
std::vector<std::int64_t> GlibcInstantsOf(std::int64_t wall, std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> found;
    for (std::int64_t u = from; u <= to; u += Minute) {
        if (WallSeconds(GlibcLocalTime(u)) == wall) {
            found.push_back(u);
        }
    }
    return found;
}

// ---- Database clocks, walked notch by notch against glibc -------------------------------------

struct WalkRow {
    std::string Name;
    std::string Acted; // the zone of the clock the steps are made on
    std::int64_t Start;
    PlanStep Step;
    int Notches;
};

class DatabaseWalkTest : public testing::TestWithParam<WalkRow> {};

TEST_P(DatabaseWalkTest, EveryClockAgreesWithGlibcAtEveryNotch) {
    const WalkRow& row = GetParam();
    std::vector<TestClock> clocks;
    for (const std::string& zone : DatabaseZones()) {
        clocks.push_back(DatabaseClock(zone));
    }
    const TestClock acted = DatabaseClock(row.Acted);
    const int direction = row.Notches < 0 ? -1 : 1;
    std::int64_t planned = row.Start;
    for (int notch = 1; notch <= std::abs(row.Notches); ++notch) {
        const std::int64_t before = planned;
        planned = StepPlan(planned, row.Step, direction, ClockOffsets(acted));
        SCOPED_TRACE("notch " + std::to_string(notch) + " at " + std::to_string(planned));
        if (row.Step == PlanStep::Quarter) {
            ASSERT_EQ(planned - before, direction * 15 * Minute);
        } else if (row.Step == PlanStep::Hour) {
            ASSERT_EQ(planned - before, direction * Hour);
        } else {
            // The same time of day on the next day of the acted zone, as glibc finds it; where that
            // time does not exist, a plain 24 hours; where it exists twice, the one nearer 24 hours.
            const TzScope tz(row.Acted);
            const std::int64_t plainDay = before + direction * Day;
            const std::int64_t wall = WallSeconds(GlibcLocalTime(before)) + direction * Day;
            const std::vector<std::int64_t> found = GlibcInstantsOf(wall, plainDay - 3 * Hour, plainDay + 3 * Hour);
            std::int64_t expected = plainDay;
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (i == 0 || std::abs(found[i] - plainDay) < std::abs(expected - plainDay)) {
                    expected = found[i];
                }
            }
            ASSERT_EQ(planned, expected) << "wall " << Text(WallTimeOf(wall));
        }
        for (std::size_t i = 0; i < clocks.size(); ++i) {
            const TzScope tz(DatabaseZones()[i]);
            EXPECT_EQ(Text(ZoneTimeAt(clocks[i], planned)), Text(GlibcLocalTime(planned))) << DatabaseZones()[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlanTime, DatabaseWalkTest,
    testing::Values(
        // 2026: the United States go forward on 8 March and back on 1 November; Britain on 29 March
        // and 25 October; Lord Howe back half an hour on 5 April and forward on 4 October.
        WalkRow{"NewYorkSpringWeekQuarters", "America/New_York", UtcSeconds(2026, 3, 8, 5, 0), PlanStep::Quarter, 16},
        WalkRow{"NewYorkSpringWeekDays", "America/New_York", UtcSeconds(2026, 3, 5, 20, 0), PlanStep::Day, 7},
        WalkRow{"NewYorkAutumnWeekHours", "America/New_York", UtcSeconds(2026, 11, 1, 3, 30), PlanStep::Hour, 6},
        WalkRow{"NewYorkAutumnWeekDaysBack", "America/New_York", UtcSeconds(2026, 11, 5, 5, 30), PlanStep::Day, -7},
        WalkRow{"NewYorkSkippedHourByDay", "America/New_York", UtcSeconds(2026, 3, 7, 7, 30), PlanStep::Day, 1},
        WalkRow{"NewYorkRepeatedHourByDay", "America/New_York", UtcSeconds(2026, 10, 31, 5, 30), PlanStep::Day, 2},
        WalkRow{"LondonSpringWeekQuarters", "Europe/London", UtcSeconds(2026, 3, 29, 0, 0), PlanStep::Quarter, 12},
        WalkRow{"LondonSpringWeekDays", "Europe/London", UtcSeconds(2026, 3, 26, 16, 0), PlanStep::Day, 7},
        WalkRow{"LondonAutumnWeekHours", "Europe/London", UtcSeconds(2026, 10, 24, 23, 0), PlanStep::Hour, 5},
        WalkRow{"LondonAutumnWeekDays", "Europe/London", UtcSeconds(2026, 10, 22, 0, 30), PlanStep::Day, 7},
        WalkRow{"LordHoweHalfHourBack", "Australia/Lord_Howe", UtcSeconds(2026, 4, 4, 14, 0), PlanStep::Quarter, 8},
        WalkRow{"LordHoweHalfHourForward", "Australia/Lord_Howe", UtcSeconds(2026, 10, 3, 14, 0), PlanStep::Quarter, 8},
        WalkRow{"LordHoweDaysAcrossTheChange", "Australia/Lord_Howe", UtcSeconds(2026, 4, 2, 15, 15), PlanStep::Day, 5},
        WalkRow{"KathmanduQuarterPastMidnight", "Asia/Kathmandu", UtcSeconds(2026, 6, 30, 17, 45), PlanStep::Quarter,
                6},
        WalkRow{"KathmanduDays", "Asia/Kathmandu", UtcSeconds(2026, 2, 26, 18, 0), PlanStep::Day, 4},
        WalkRow{"AcrossTheYearsEndByHours", "Europe/London", UtcSeconds(2026, 12, 31, 9, 0), PlanStep::Hour, 30},
        WalkRow{"AcrossTheYearsEndByDays", "America/New_York", UtcSeconds(2026, 12, 29, 23, 0), PlanStep::Day, 4},
        WalkRow{"BackAcrossTheYearsStart", "Asia/Kathmandu", UtcSeconds(2027, 1, 1, 2, 0), PlanStep::Hour, -10}),
    RowName{});

// ---- Clocks on their own rule, against the rule's own dates -----------------------------------

// The rules are the program's own data, so their dates hold whatever the time-zone database says:
// the United States rule runs from the first Sunday of April to the last Sunday of October at
// 02:00 (5 April and 25 October 2026), the British one from the last Sunday of April to the last
// Sunday of October at 01:00 (26 April and 25 October 2026), both in standard time.
struct RuleRow {
    std::string Name;
    TestClock (*Clock)();
    std::int64_t Start;
    PlanStep Step;
    int Notches;
    std::int64_t Planned; // the instant after the steps
    std::string Expected; // the clock's date and time then
};

class RuleClockTest : public testing::TestWithParam<RuleRow> {};

TEST_P(RuleClockTest, ShowsTheRulesTime) {
    const RuleRow& row = GetParam();
    const TestClock clock = row.Clock();
    const std::int64_t planned = StepPlan(row.Start, row.Step, row.Notches, ClockOffsets(clock));
    EXPECT_EQ(planned, row.Planned);
    EXPECT_EQ(Text(ZoneTimeAt(clock, planned)), row.Expected);
}

TestClock NewYorkRule() {
    return RuleClock(26);
}
TestClock LondonRule() {
    return RuleClock(44);
}
TestClock BombayRule() {
    return RuleClock(FirstClockZone);
}

INSTANTIATE_TEST_SUITE_P(
    PlanTime, RuleClockTest,
    testing::Values(RuleRow{"NewYorkSpringForward", &NewYorkRule, UtcSeconds(2026, 4, 5, 6, 30), PlanStep::Quarter, 4,
                            UtcSeconds(2026, 4, 5, 7, 30), "2026-04-05 wd0 03:30:00"},
                    RuleRow{"NewYorkBeforeTheChange", &NewYorkRule, UtcSeconds(2026, 4, 5, 6, 30), PlanStep::Quarter, 2,
                            UtcSeconds(2026, 4, 5, 7, 0), "2026-04-05 wd0 03:00:00"},
                    RuleRow{"NewYorkAutumnFirstPass", &NewYorkRule, UtcSeconds(2026, 10, 25, 5, 30), PlanStep::Hour, 1,
                            UtcSeconds(2026, 10, 25, 6, 30), "2026-10-25 wd0 02:30:00"},
                    RuleRow{"NewYorkAutumnSecondPass", &NewYorkRule, UtcSeconds(2026, 10, 25, 5, 30), PlanStep::Hour, 2,
                            UtcSeconds(2026, 10, 25, 7, 30), "2026-10-25 wd0 02:30:00"},
                    RuleRow{"NewYorkSpringDayIs23Hours", &NewYorkRule, UtcSeconds(2026, 4, 4, 17, 0), PlanStep::Day, 1,
                            UtcSeconds(2026, 4, 5, 16, 0), "2026-04-05 wd0 12:00:00"},
                    RuleRow{"NewYorkAutumnDayIs25Hours", &NewYorkRule, UtcSeconds(2026, 10, 24, 16, 0), PlanStep::Day,
                            1, UtcSeconds(2026, 10, 25, 17, 0), "2026-10-25 wd0 12:00:00"},
                    RuleRow{"LondonSpringForward", &LondonRule, UtcSeconds(2026, 4, 26, 0, 30), PlanStep::Hour, 1,
                            UtcSeconds(2026, 4, 26, 1, 30), "2026-04-26 wd0 02:30:00"},
                    RuleRow{"LondonSpringDay", &LondonRule, UtcSeconds(2026, 4, 25, 12, 0), PlanStep::Day, 1,
                            UtcSeconds(2026, 4, 26, 11, 0), "2026-04-26 wd0 12:00:00"},
                    RuleRow{"LondonAutumnRepeat", &LondonRule, UtcSeconds(2026, 10, 25, 0, 30), PlanStep::Hour, 1,
                            UtcSeconds(2026, 10, 25, 1, 30), "2026-10-25 wd0 01:30:00"},
                    RuleRow{"LondonAutumnWeekBack", &LondonRule, UtcSeconds(2026, 10, 28, 12, 0), PlanStep::Day, -7,
                            UtcSeconds(2026, 10, 21, 11, 0), "2026-10-21 wd3 12:00:00"},
                    RuleRow{"CustomRuleHalfHourForward", &CustomRuleClock, UtcSeconds(2026, 3, 7, 20, 0),
                            PlanStep::Quarter, 1, UtcSeconds(2026, 3, 7, 20, 15), "2026-03-08 wd0 02:30:00"},
                    RuleRow{"CustomRuleHourLater", &CustomRuleClock, UtcSeconds(2026, 3, 7, 20, 0), PlanStep::Quarter,
                            4, UtcSeconds(2026, 3, 7, 21, 0), "2026-03-08 wd0 03:15:00"},
                    RuleRow{"CustomRuleEndRepeats", &CustomRuleClock, UtcSeconds(2026, 10, 31, 20, 0),
                            PlanStep::Quarter, 1, UtcSeconds(2026, 10, 31, 20, 15), "2026-11-01 wd0 02:00:00"},
                    RuleRow{"BombayAcrossMidnight", &BombayRule, UtcSeconds(2026, 12, 15, 18, 0), PlanStep::Hour, 1,
                            UtcSeconds(2026, 12, 15, 19, 0), "2026-12-16 wd3 00:30:00"},
                    RuleRow{"BombayAcrossTheYearsEnd", &BombayRule, UtcSeconds(2026, 12, 31, 18, 0), PlanStep::Quarter,
                            4, UtcSeconds(2026, 12, 31, 19, 0), "2027-01-01 wd5 00:30:00"},
                    RuleRow{"BombayBackIntoTheOldYear", &BombayRule, UtcSeconds(2027, 1, 1, 12, 0), PlanStep::Day, -1,
                            UtcSeconds(2026, 12, 31, 12, 0), "2026-12-31 wd4 17:30:00"}),
    RowName{});

// ---- Wall times that are skipped or passed twice ----------------------------------------------

TEST(PlanTimeTest, WallTimesOfDatabaseClocksAgreeWithGlibc) {
    struct Case {
        std::string Zone;
        ZoneDateTime Wall;
    };
    // Around the 2026 changes of each zone, whatever the database says they are in this release.
    const std::vector<Case> cases = {
        {"America/New_York", At(2026, 3, 8, 2, 30)},     {"America/New_York", At(2026, 11, 1, 1, 30)},
        {"America/New_York", At(2026, 7, 1, 9, 0)},      {"Europe/London", At(2026, 3, 29, 1, 15)},
        {"Europe/London", At(2026, 10, 25, 1, 45)},      {"Australia/Lord_Howe", At(2026, 4, 5, 1, 45)},
        {"Australia/Lord_Howe", At(2026, 10, 4, 2, 15)}, {"Asia/Kathmandu", At(2026, 1, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Zone + " " + Text(c.Wall));
        const TestClock clock = DatabaseClock(c.Zone);
        const TzScope tz(c.Zone);
        const std::int64_t wall = WallSeconds(c.Wall);
        EXPECT_EQ(InstantsOfWallTime(wall, ClockOffsets(clock)),
                  GlibcInstantsOf(wall, wall - 15 * Hour, wall + 15 * Hour));
    }
}

TEST(PlanTimeTest, WallTimesOfRuleClocksFollowTheRule) {
    const TestClock newYork = RuleClock(26);
    // 5 April 2026, 02:30 is skipped; 25 October 2026, 02:30 comes twice (the rule ends at 02:00
    // standard time, 03:00 daylight time).
    EXPECT_TRUE(InstantsOfWallTime(WallSeconds(At(2026, 4, 5, 2, 30)), ClockOffsets(newYork)).empty());
    EXPECT_EQ(InstantsOfWallTime(WallSeconds(At(2026, 10, 25, 2, 30)), ClockOffsets(newYork)),
              (std::vector<std::int64_t>{UtcSeconds(2026, 10, 25, 6, 30), UtcSeconds(2026, 10, 25, 7, 30)}));
    EXPECT_EQ(InstantsOfWallTime(WallSeconds(At(2026, 7, 1, 9, 0)), ClockOffsets(newYork)),
              (std::vector<std::int64_t>{UtcSeconds(2026, 7, 1, 13, 0)}));
    const TestClock custom = CustomRuleClock();
    EXPECT_TRUE(InstantsOfWallTime(WallSeconds(At(2026, 3, 8, 2, 10)), ClockOffsets(custom)).empty());
    EXPECT_EQ(InstantsOfWallTime(WallSeconds(At(2026, 11, 1, 2, 10)), ClockOffsets(custom)).size(), 2u);
}

// ---- The machine's own zone changes during the plan --------------------------------------------

// The clocks are handed the machine's reading at the planned instant, with the machine's bias then;
// whatever that bias, they show their own zone's time, and the tray's tip shows the machine's.
TEST(PlanTimeTest, MachineThatChangesItsOffsetDuringThePlan) {
    const std::vector<TestClock> clocks = {RuleClock(26), RuleClock(FirstClockZone), CustomRuleClock(),
                                           DatabaseClock("Asia/Kathmandu")};
    for (const std::string machine : {"Europe/London", "America/New_York", "Australia/Lord_Howe"}) {
        const TzScope tz(machine);
        // Planned from a week before each change of 2026 to a week after, an hour a step.
        for (const std::int64_t from :
             {UtcSeconds(2026, 3, 1), UtcSeconds(2026, 3, 29), UtcSeconds(2026, 9, 27), UtcSeconds(2026, 10, 25)}) {
            for (std::int64_t planned = from; planned < from + 14 * Day; planned += Hour) {
                long offset = 0;
                const ZoneDateTime local = GlibcLocalTime(planned, &offset);
                const ClockReading reading = ReadingAtUtc(planned, static_cast<std::int32_t>(-offset / 60));
                ASSERT_EQ(Text(ZoneDateTime{reading.Year, reading.Month, reading.Day, reading.Weekday, reading.Hour,
                                            reading.Minute, reading.Second}),
                          Text(local));
                for (const TestClock& clock : clocks) {
                    ASSERT_EQ(Text(ZoneNow(clock, reading)), Text(ZoneTimeAt(clock, planned)))
                        << machine << " at " << planned << ", " << clock.TimeZoneCaption;
                }
                char expected[64];
                const auto t = static_cast<std::time_t>(planned);
                std::tm tm{};
                localtime_r(&t, &tm);
                std::strftime(expected, sizeof expected, "%a %d %b %H:%M", &tm);
                std::string text = expected;
                if (text[4] == '0') {
                    text.erase(4, 1); // the day without a leading zero
                }
                ASSERT_EQ(PlannedLocalText(reading), text);
            }
        }
    }
}

// ---- Texts -------------------------------------------------------------------------------------

TEST(PlanTimeTest, OffsetMarks) {
    EXPECT_EQ(OffsetMark(0), "+0:00");
    EXPECT_EQ(OffsetMark(3 * Hour + 15 * Minute), "+3:15");
    EXPECT_EQ(OffsetMark(-(15 * Minute)), "\xE2\x88\x92"
                                          "0:15");
    EXPECT_EQ(OffsetMark(-(Day + 2 * Hour)), "\xE2\x88\x92"
                                             "1 day 2:00");
    EXPECT_EQ(OffsetMark(2 * Day + 45 * Minute), "+2 days 0:45");
    EXPECT_EQ(OffsetMark(23 * Hour), "+23:00");
    EXPECT_EQ(OffsetMark(Day + 59), "+1 day 0:00"); // seconds are cut off
}

TEST(PlanTimeTest, CopyLines) {
    const std::int64_t at = UtcSeconds(2026, 12, 15, 10, 30);
    TestClock bombay = RuleClock(FirstClockZone);
    bombay.Hour24 = true;
    bombay.CityString = "Bombay";
    EXPECT_EQ(CopyLine(bombay, at), "Tue 15 Dec 16:00  Bombay (GMT +05:30)");
    // A 12-hour clock, its city from the caption when the macros were never expanded, its real
    // offset in winter (long settled) and in summer by its own rule.
    TestClock newYork = RuleClock(26);
    EXPECT_EQ(CopyLine(newYork, at), "Tue 15 Dec 05:30 AM  New York (GMT -05:00)");
    EXPECT_EQ(CopyLine(newYork, UtcSeconds(2026, 7, 4, 16, 0)), "Sat 4 Jul 12:00 PM  New York (GMT -04:00)");
    TestClock london = DatabaseClock("Europe/London", "(GMT) London");
    london.Hour24 = true;
    EXPECT_EQ(CopyLine(london, UtcSeconds(2027, 1, 1, 0, 5)), "Fri 1 Jan 00:05  London (GMT)");
    EXPECT_EQ(CopyLine(CustomRuleClock(), UtcSeconds(2026, 3, 7, 21, 0)), "Sun 8 Mar 03:15 AM  Kathmandu (GMT +06:15)");
}

} // namespace
} // namespace velmora::engine
