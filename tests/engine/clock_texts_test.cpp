/*
 * Checks the texts a clock shows, its time and an info line expanded from a template, against
 * fixed machine readings. Table rows fill in a TestClock, derive its offsets and compare the
 * result of ClockTextsAt with literals. A second test builds the same texts from ZoneNow,
 * FormatTimeText and ExpandCaption, so the combined call cannot drift away from the single steps.
 */
#include "engine/clock_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

struct TextsRow {
    const char* Name;
    const char* ZoneCaption;
    bool Hour24;
    bool ShowSeconds;
    bool Dst;
    const char* Template;
    const char* TimeText;
    const char* InfoLine;
};

class ClockTextsTest : public testing::TestWithParam<TextsRow> {};

// The reading: Friday 5 June 1998, 14:03:09 local time on a machine two hours east of UTC.
TEST_P(ClockTextsTest, GivesWhatTheClockShows) {
    const TextsRow& row = GetParam();
    TestClock settings;
    settings.TimeZoneCaption = row.ZoneCaption;
    settings.Hour24 = row.Hour24;
    settings.ShowSeconds = row.ShowSeconds;
    settings.CaptionString2 = row.Template;
    // A marker: the result has to hand it back when the template has no $DATE.
    settings.DateString = "before";
    if (row.Dst) {
        // First Sunday in April to the last Sunday in October, shifting by an hour.
        settings.DstInfo.Start = {1, 0, FirstSunday, 0, 4, 2, 0};
        settings.DstInfo.End = {60, 0, LastSunday, 0, 10, 2, 0};
    }
    DeriveOffsets(settings);

    // The bias of -120 minutes is added to local time to reach UTC, so 14:03:09 becomes 12:03:09.
    // London shows that as it is, Bombay adds 5:30 and shows 17:33.
    const ClockTexts texts = ClockTextsAt(settings, settings.Zone, ReadingOf(At(1998, 6, 5, 14, 3, 9), -120));
    EXPECT_EQ(texts.TimeText, row.TimeText);
    EXPECT_EQ(texts.InfoLine, row.InfoLine);
    // The rows with $DATE consist of that macro alone, which is why the date can be compared with
    // the whole info line. A row mixing $DATE with other text would need an expected date of its
    // own.
    const bool hasDate = std::string(row.Template).find("$DATE") != std::string::npos;
    EXPECT_EQ(texts.DateString, hasDate ? std::string(texts.InfoLine) : std::string("before"));
    EXPECT_EQ(settings.DateString, "before"); // the clock's settings are only read
}

// The two London rows without seconds differ in the rule: 12:03 PM without it, 13:03 with it in
// force.
INSTANTIATE_TEST_SUITE_P(Clocks, ClockTextsTest,
                         testing::Values(TextsRow{"TwelveHourWithSeconds", "(GMT) London", false, true, false, "$DATE",
                                                  "12:03:09 PM", "Friday, June 05, 1998"},
                                         TextsRow{"TwentyFourHourNoSeconds", "(GMT +05:30) Bombay", true, false, false,
                                                  "$DAY.$MONTH", "17:33", "05.June"},
                                         TextsRow{"WestCarriesIntoTheDayBefore", "(GMT -12:00) Eniwetok", true, true,
                                                  false, "$SHORTWEEKDAY $DAY", "00:03:09", "Fri 05"},
                                         TextsRow{"DaylightSavingInForce", "(GMT) London", true, false, true, "$DATE",
                                                  "13:03", "Friday, June 05, 1998"},
                                         TextsRow{"PlainTemplate", "(GMT) London", false, false, false, "no macros",
                                                  "12:03 PM", "no macros"}),
                         [](const testing::TestParamInfo<TextsRow>& row) { return std::string(row.param.Name); });

// The texts come from the same conversion and formatting as the separate engine steps.
TEST(ClockTextsTest, AgreesWithTheSeparateSteps) {
    TestClock settings;
    settings.TimeZoneCaption = std::string(ZoneCaption(FirstClockZone));
    settings.CaptionString2 = "$WEEKDAY $YEAR";
    settings.DstInfo = DefaultDst(FirstClockZone);
    DeriveOffsets(settings);
    // With the 60-minute bias this is already 00:59:59 UTC on 1 January 2025, so $YEAR depends on
    // both offsets being applied.
    const ClockReading reading = ReadingOf(At(2024, 12, 31, 23, 59, 59), 60);

    std::string date;
    const ZoneDateTime t = ZoneNow(settings, reading);
    const ClockTexts texts = ClockTextsAt(settings, settings.Zone, reading);
    EXPECT_EQ(texts.TimeText, FormatTimeText(t, settings.Hour24, settings.ShowSeconds));
    EXPECT_EQ(texts.InfoLine, ExpandCaption(settings.CaptionString2, t, date));
}

} // namespace
} // namespace velmora::engine
