/*
 * Checks three steps of showing a zone's time: formatting a date-time as text, carrying
 * out-of-range time fields into the date, and converting a machine's local reading to the zone of
 * a clock. The carry is tried on chosen edge dates and then on every day of eight centuries
 * against std::chrono. The conversion tests build a clock, derive its offsets from the caption,
 * and pass readings that each carry the machine's own bias. Deriving has to come before
 * converting, since a clock without derived offsets shows the local time unchanged.
 */
#include "engine/zone_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "test_support.h"
#include "zones.h"

namespace velmora::engine {
namespace {

// ---- Time text ----------------------------------------------------------------------------

struct TimeTextRow {
    const char* Name;
    int Hour, Minute, Second;
    bool Hour24, ShowSeconds;
    const char* Text;
};

class TimeTextTest : public testing::TestWithParam<TimeTextRow> {};

TEST_P(TimeTextTest, Formats) {
    const TimeTextRow& row = GetParam();
    // The date is the same for every row, as the text holds the time of day alone.
    EXPECT_EQ(FormatTimeText(At(1998, 6, 5, row.Hour, row.Minute, row.Second), row.Hour24, row.ShowSeconds), row.Text);
}

// On the 12-hour clock hours 0 and 12 both print as 12, and 13 prints as 01. AM or PM stays when
// seconds are hidden, and hidden seconds are dropped without rounding: 07:05:09 gives "07:05".
INSTANTIATE_TEST_SUITE_P(Times, TimeTextTest,
                         testing::Values(TimeTextRow{"Hour24LeadingZero", 7, 5, 9, true, false, "07:05"},
                                         TimeTextRow{"Hour24Midnight", 0, 0, 0, true, true, "00:00:00"},
                                         TimeTextRow{"Hour24LastSecond", 23, 59, 59, true, true, "23:59:59"},
                                         TimeTextRow{"Hour12MidnightIsTwelveAm", 0, 0, 0, false, true, "12:00:00 AM"},
                                         TimeTextRow{"Hour12HalfPastNoon", 12, 30, 15, false, true, "12:30:15 PM"},
                                         TimeTextRow{"Hour12KeepsLeadingZero", 9, 5, 0, false, true, "09:05:00 AM"},
                                         TimeTextRow{"Hour12Afternoon", 13, 0, 40, false, false, "01:00 PM"},
                                         TimeTextRow{"Hour12Noon", 12, 0, 0, false, false, "12:00 PM"},
                                         TimeTextRow{"Hour12MinuteBeforeOne", 12, 59, 0, false, false, "12:59 PM"},
                                         TimeTextRow{"Hour12LastMinute", 23, 59, 0, false, false, "11:59 PM"},
                                         TimeTextRow{"Hour12BeforeNoon", 11, 59, 59, false, true, "11:59:59 AM"}),
                         RowName{});

// ---- Carry ----------------------------------------------------------------------------------

struct CarryRow {
    const char* Name;
    // The date and weekday are valid here; the overflow sits in the time fields.
    ZoneDateTime Before; // Hour, Minute and Second possibly out of range
    ZoneDateTime After;
};

// Takes the date-time by value and overwrites its time fields unchecked. The date and weekday stay
// those of the starting day, which is what the carry has to move from.
ZoneDateTime Unnormalised(ZoneDateTime t, int hour, int minute, int second) {
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    return t;
}

class CarryTest : public testing::TestWithParam<CarryRow> {};

TEST_P(CarryTest, CarriesIntoTheDate) {
    // Works on a copy because normalising changes its argument in place, while the parameter is
    // const.
    ZoneDateTime t = GetParam().Before;
    NormaliseDateTime(t);
    EXPECT_EQ(t, GetParam().After);
}

// Carries run from seconds up to days and must round down, not towards zero. Hour 35 with minute
// 824 is 35:00 + 13:44 = 48:44, two days on at 00:44. Hour -12 with minute -780 is -25 hours,
// which is two days back at 23:00, not one day back at -01:00.
INSTANTIATE_TEST_SUITE_P(
    Dates, CarryTest,
    testing::Values(
        CarryRow{"LeapDay2000", Unnormalised(At(2000, 2, 28), 23, 60, 0), At(2000, 2, 29, 0, 0, 0)},
        CarryRow{"Century1900IsNotLeap", Unnormalised(At(1900, 2, 28), 47, 0, 0), At(1900, 3, 1, 23, 0, 0)},
        CarryRow{"Century2100IsNotLeap", Unnormalised(At(2100, 2, 28), 24, 0, 0), At(2100, 3, 1, 0, 0, 0)},
        CarryRow{"Century2400IsLeap", Unnormalised(At(2400, 2, 28), 24, 0, 0), At(2400, 2, 29, 0, 0, 0)},
        CarryRow{"BackIntoLeapDay2004", Unnormalised(At(2004, 3, 1), -1, 10, 0), At(2004, 2, 29, 23, 10, 0)},
        CarryRow{"BackIntoNonLeapFebruary", Unnormalised(At(2003, 3, 1), -1, 0, 0), At(2003, 2, 28, 23, 0, 0)},
        CarryRow{"BackOverYearEnd", Unnormalised(At(2024, 1, 1), -1, 10, 0), At(2023, 12, 31, 23, 10, 0)},
        CarryRow{"ForwardOverYearEnd", Unnormalised(At(1999, 12, 31), 23, 59, 60), At(2000, 1, 1, 0, 0, 0)},
        CarryRow{"NegativeSecondsBorrow", Unnormalised(At(1998, 6, 5), 0, 0, -1), At(1998, 6, 4, 23, 59, 59)},
        CarryRow{"NegativeMinutesBorrow", Unnormalised(At(1998, 6, 5), 5, -330, 0), At(1998, 6, 4, 23, 30, 0)},
        // 23:59 local in a zone 12:45 ahead on a machine 12 hours behind UTC.
        CarryRow{"TwoDaysForward", Unnormalised(At(1998, 6, 5), 23 + 12, 59 + 45 + 720, 0), At(1998, 6, 7, 0, 44, 0)},
        CarryRow{"TwoDaysForwardOverMonthEnd", Unnormalised(At(1998, 6, 29), 35, 824, 0), At(1998, 7, 1, 0, 44, 0)},
        CarryRow{"TwoDaysForwardOverYearEnd", Unnormalised(At(1998, 12, 30), 35, 824, 0), At(1999, 1, 1, 0, 44, 0)},
        CarryRow{"TwoDaysBackOverMonthEnd", Unnormalised(At(1998, 3, 1), -12, -780, 0), At(1998, 2, 27, 23, 0, 0)},
        CarryRow{"TwoDaysBackOverYearEnd", Unnormalised(At(2001, 1, 2), -12, -780, 0), At(2000, 12, 31, 23, 0, 0)},
        CarryRow{"InRangeUnchanged", At(1998, 6, 5, 12, 34, 56), At(1998, 6, 5, 12, 34, 56)}),
    RowName{});

TEST(CarryLimitsTest, ExtremeFieldsNeitherOverflowNorLoop) {
    // Adding these fields up in 32 bits would overflow, and the hours alone stand for about
    // 245,000 years, so stepping day by day would take very long. The checks ask for fields within
    // their ranges, not for a particular date.
    ZoneDateTime t = Unnormalised(At(1998, 6, 5), 2147483647, 2147483647, 2147483647);
    NormaliseDateTime(t);
    EXPECT_GE(t.Month, 1);
    EXPECT_LE(t.Month, 12);
    EXPECT_GE(t.Day, 1);
    EXPECT_LE(t.Day, MonthLength(t.Year, t.Month));
    EXPECT_LT(t.Hour, 24);
    EXPECT_LT(t.Weekday, 7);
}

TEST(CarryLimitsTest, MonthOutOfRangeIsCarriedIntoTheYear) {
    ZoneDateTime t = At(1998, 12, 31, 12);
    t.Month = 13; // as 1999-01-31
    // 31 January 1999 is a Sunday. The weekday is set to match the date that month 13 stands for,
    // because carrying the month moves no days and so must leave the weekday at 0.
    t.Weekday = 0;
    NormaliseDateTime(t);
    EXPECT_EQ(t, (ZoneDateTime{1999, 1, 31, 0, 12, 0, 0}));
}

// Of the century years, only those divisible by 400 are leap years: 2000 is one, 1900 is not.
TEST(LeapYearTest, GregorianRule) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(1999));
    EXPECT_EQ(MonthLength(2000, 2), 29);
    EXPECT_EQ(MonthLength(1900, 2), 28);
    EXPECT_EQ(MonthLength(1998, 9), 30);
}

// ---- Walk against std::chrono ---------------------------------------------------------------

// One way of moving a date-time by whole days through a field that is out of range.
struct StepRow {
    const char* Name;
    // The net move expected. Hour, Minute and Second below must add up to exactly this many days,
    // since the walk expects 12:34:56 again at the end.
    int Days;
    int Hour, Minute, Second; // added to 12:34:56
};

class CarryWalkTest : public testing::TestWithParam<StepRow> {};

// Every day from 1599 to 2401 moved by the step must land on the civil day std::chrono
// computes, with its weekday.
TEST_P(CarryWalkTest, AgreesWithCivilDays) {
    using namespace std::chrono;
    const StepRow& step = GetParam();
    // The range holds the leap centuries 1600, 2000 and 2400 and the six ordinary ones between
    // them, with a year to spare at both ends for steps across a year boundary.
    const sys_days first{year{1599} / January / 1};
    const sys_days last{year{2401} / December / 31};
    // Stops after five failures, so one broken rule does not report nearly 300,000 days.
    int failures = 0;
    for (sys_days day = first; day <= last && failures < 5; day += days{1}) {
        const year_month_day ymd{day};
        ZoneDateTime t;
        t.Year = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
        t.Month = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
        t.Day = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
        // c_encoding counts from Sunday as 0 to Saturday as 6, the numbering the Weekday field
        // uses.
        t.Weekday = static_cast<std::int32_t>(weekday{day}.c_encoding());
        t.Hour = 12 + step.Hour;
        t.Minute = 34 + step.Minute;
        t.Second = 56 + step.Second;
        NormaliseDateTime(t);

        // The expected day comes from adding to a plain day count, so it does not depend on the
        // month and year carry under test.
        const sys_days target = day + days{step.Days};
        const year_month_day expected{target};
        const ZoneDateTime want{static_cast<std::uint16_t>(static_cast<int>(expected.year())),
                                static_cast<std::uint16_t>(static_cast<unsigned>(expected.month())),
                                static_cast<std::uint16_t>(static_cast<unsigned>(expected.day())),
                                static_cast<std::int32_t>(weekday{target}.c_encoding()),
                                12,
                                34,
                                56};
        if (t != want) {
            ++failures;
            ADD_FAILURE() << "from " << testing::PrintToString(ymd) << ": got " << testing::PrintToString(t)
                          << ", want " << testing::PrintToString(want);
        }
    }
}

// The mixed rows let fields of different size or sign combine: 36 hours less 720 minutes is 24
// hours, and -12 hours with -2160 minutes is -48 hours.
INSTANTIATE_TEST_SUITE_P(Steps, CarryWalkTest,
                         testing::Values(StepRow{"SameDay", 0, 0, 0, 0}, StepRow{"PlusOneDayByHours", 1, 24, 0, 0},
                                         StepRow{"MinusOneDayByHours", -1, -24, 0, 0},
                                         StepRow{"PlusTwoDaysByMinutes", 2, 0, 2 * 1440, 0},
                                         StepRow{"MinusTwoDaysBySeconds", -2, 0, 0, -2 * 86400},
                                         StepRow{"PlusOneDayMixed", 1, 36, -720, 0},
                                         StepRow{"MinusTwoDaysMixed", -2, -12, -2160, 0}),
                         RowName{});

// ---- ZoneNow --------------------------------------------------------------------------------

TestClock ClockFor(std::int32_t zone) {
    TestClock settings;
    settings.TimeZone = zone;
    settings.TimeZoneCaption = std::string(ZoneCaption(zone));
    // Brings in the zone's default daylight-saving rule, on which the summer rows below depend.
    settings.DstInfo = DefaultDst(zone);
    // Comes after the caption is set, because the offset is derived from that text.
    DeriveOffsets(settings);
    return settings;
}

using namespace test::zones;

struct ZoneNowRow {
    const char* Name;
    std::int32_t Zone;
    ZoneDateTime Local;
    // Minutes to add to local time to get UTC, so it is negative east of Greenwich: -330 for
    // India, 240 for New York in daylight time.
    std::int32_t BiasMinutes;
    ZoneDateTime Expected;
};

class ZoneNowTest : public testing::TestWithParam<ZoneNowRow> {};

TEST_P(ZoneNowTest, ConvertsTheReading) {
    const ZoneNowRow& row = GetParam();
    EXPECT_EQ(ZoneNow(ClockFor(row.Zone), ReadingOf(row.Local, row.BiasMinutes, 999)), row.Expected);
}

// Each row goes from local time to UTC by the bias, then to the zone by its offset, then adds any
// daylight shift. India's 14:20:30 in June is 08:50:30 UTC, and London adds an hour: 09:50:30. In
// the October rows the rule ends at 02:00 standard time: 06:59 UTC is 01:59 standard, shown as
// 02:59, and a minute later the shift is gone and 02:00 is shown.
INSTANTIATE_TEST_SUITE_P(
    Readings, ZoneNowTest,
    testing::Values(
        // A machine in India: its own zone shows local time, London 5:30 less (no daylight
        // saving in London in January).
        ZoneNowRow{"IndiaShowsItsOwnTime", Bombay, At(1998, 6, 5, 14, 20, 30), -330, At(1998, 6, 5, 14, 20, 30)},
        ZoneNowRow{"IndiaToLondonInWinter", London, At(1998, 1, 5, 14, 20, 30), -330, At(1998, 1, 5, 8, 50, 30)},
        ZoneNowRow{"IndiaToLondonInSummer", London, At(1998, 6, 5, 14, 20, 30), -330, At(1998, 6, 5, 9, 50, 30)},
        // A machine in New York in July (bias 240): New York in daylight time shows local time.
        ZoneNowRow{"NewYorkInJuly", NewYork, At(1998, 7, 15, 12, 0, 0), 240, At(1998, 7, 15, 12, 0, 0)},
        ZoneNowRow{"ChathamNextDay", ChathamIsland, At(1998, 6, 5, 23, 59, 0), 0, At(1998, 6, 6, 12, 44, 0)},
        ZoneNowRow{"ChathamTwoDaysLater", ChathamIsland, At(1998, 6, 5, 23, 59, 0), 720, At(1998, 6, 7, 0, 44, 0)},
        ZoneNowRow{"OneHourBehindOverYearEnd", 37, At(1998, 1, 1, 0, 10, 0), 0, At(1997, 12, 31, 23, 10, 0)},
        // The shift added after the carry crosses midnight and the month end (the caller carries).
        ZoneNowRow{"ShiftCrossesMidnight", NewYork, At(1998, 7, 31, 23, 30, 0), 300, At(1998, 8, 1, 0, 30, 0)},
        ZoneNowRow{"NewYorkSpringForward", NewYork, At(1998, 4, 5, 7, 0, 0), 0, At(1998, 4, 5, 3, 0, 0)},
        ZoneNowRow{"NewYorkBeforeSpringForward", NewYork, At(1998, 4, 5, 6, 59, 0), 0, At(1998, 4, 5, 1, 59, 0)},
        ZoneNowRow{"NewYorkBeforeFallBack", NewYork, At(1998, 10, 25, 6, 59, 0), 0, At(1998, 10, 25, 2, 59, 0)},
        ZoneNowRow{"NewYorkFallBack", NewYork, At(1998, 10, 25, 7, 0, 0), 0, At(1998, 10, 25, 2, 0, 0)}),
    RowName{});

TEST(ZoneNowBiasTest, EachReadingBringsItsOwnBias) {
    const TestClock bombay = ClockFor(Bombay);
    const TestClock before = bombay;
    // The machine moves from UTC to India between two readings: the same clock follows without
    // its settings being applied again.
    EXPECT_EQ(ZoneNow(bombay, ReadingOf(At(1998, 6, 5, 12, 0, 0), 0)), At(1998, 6, 5, 17, 30, 0));
    // 17:30 with bias -330 is 12:00 UTC, the same instant as the reading before, so the shown time
    // must not move.
    EXPECT_EQ(ZoneNow(bombay, ReadingOf(At(1998, 6, 5, 17, 30, 0), -330)), At(1998, 6, 5, 17, 30, 0));
    // ... and a machine entering its own daylight time (bias 300 -> 240) likewise.
    EXPECT_EQ(ZoneNow(bombay, ReadingOf(At(1998, 4, 5, 1, 59, 0), 300)), At(1998, 4, 5, 12, 29, 0));
    // The machine's clock jumps 61 minutes, from 01:59 to 03:00, but UTC goes from 06:59 to 07:00,
    // so Bombay advances by one minute.
    EXPECT_EQ(ZoneNow(bombay, ReadingOf(At(1998, 4, 5, 3, 0, 0), 240)), At(1998, 4, 5, 12, 30, 0));
    // The stored offset belongs to the zone alone; the machine's bias is never folded into it.
    EXPECT_EQ(bombay.Zone.OffsetMinutes, before.Zone.OffsetMinutes);
}

TEST(ZoneNowBiasTest, UnappliedSettingsShowLocalTime) {
    TestClock fresh; // offsets never derived, rule all zero
    // Not yet derived differs from an offset of zero: treated as GMT, this reading would show
    // 06:30 instead of 12:00.
    EXPECT_EQ(ZoneNow(fresh, ReadingOf(At(1998, 6, 5, 12, 0, 0), -330)), At(1998, 6, 5, 12, 0, 0));
    // Once derived (a GMT caption), the same reading converts to UTC.
    fresh.TimeZoneCaption = "(GMT) London";
    DeriveOffsets(fresh);
    // 12:00 less 330 minutes is 06:30. The rule is still all zero, so June adds no hour for
    // London.
    EXPECT_EQ(ZoneNow(fresh, ReadingOf(At(1998, 6, 5, 12, 0, 0), -330)), At(1998, 6, 5, 6, 30, 0));
}

} // namespace
} // namespace velmora::engine
