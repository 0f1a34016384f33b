/*
 * Checks the clock's information line, which is made in two stages. ExpandZoneMacros cuts the zone
 * caption into an offset part and a city and writes them into the template, giving CaptionString2;
 * ExpandCaption then fills in the date macros of that text. The second stage also hands back the
 * text of $DATE through a string owned by the caller, and takes an optional byte limit that must
 * not split a UTF-8 sequence. The last test runs both stages in order.
 */
#include "engine/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/clock_settings.h"
#include "engine/zone_time.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

// ---- Information line -----------------------------------------------------------------------

struct CaptionRow {
    const char* Name;
    const char* Template;
    ZoneDateTime Date;
    const char* Line;
};

class ExpandCaptionTest : public testing::TestWithParam<CaptionRow> {};

TEST_P(ExpandCaptionTest, ResolvesTheMacros) {
    const CaptionRow& row = GetParam();
    std::string dateString = "kept";
    EXPECT_EQ(ExpandCaption(row.Template, row.Date, dateString), row.Line);
}

// A one-digit day, so that the rows show the leading zero of $DAY and $DATE.
const ZoneDateTime June5th1998 = At(1998, 6, 5, 14, 3, 9); // a Friday

// Macro names match by their letters alone, with no word boundary: $DAYS is $DAY and an S. A
// dollar that starts no macro is copied, so $$DAY keeps one dollar. EveryKindReversed reads as 01,
// 2001, Mon, Monday, Dec, December, the long date and 31 with nothing between them.
INSTANTIATE_TEST_SUITE_P(
    Templates, ExpandCaptionTest,
    testing::Values(CaptionRow{"DefaultTemplate", "$DATE, (GMT +05:30) Bombay", June5th1998,
                               "Friday, June 05, 1998, (GMT +05:30) Bombay"},
                    CaptionRow{"DayHasTwoDigits", "$DAY", June5th1998, "05"},
                    CaptionRow{"DayTwoDigitsAlready", "$DAY", At(1998, 6, 28), "28"},
                    CaptionRow{"TwoDaysWrittenTogether", "$DAY$DAY", June5th1998, "0505"},
                    CaptionRow{"ExtraDollarStays", "$$DAY", June5th1998, "$05"},
                    CaptionRow{"DayFollowedByLetters", "$DAYS", June5th1998, "05S"},
                    CaptionRow{"LowerCaseStaysAsTyped", "$day $date $year", June5th1998, "$day $date $year"},
                    CaptionRow{"Months", "$MONTH/$SHORTMONTH", June5th1998, "June/Jun"},
                    CaptionRow{"SeptIsFourLetters", "$SHORTMONTH $MONTH", At(1998, 9, 1), "Sept September"},
                    CaptionRow{"Weekdays", "$WEEKDAY/$SHORTWEEKDAY", June5th1998, "Friday/Fri"},
                    CaptionRow{"TuesIsFourLetters", "$SHORTWEEKDAY", At(1998, 6, 2), "Tues"},
                    CaptionRow{"ThursIsFiveLetters", "$SHORTWEEKDAY $WEEKDAY", At(1998, 6, 4), "Thurs Thursday"},
                    CaptionRow{"Years", "$YEAR '$SHORTYEAR", June5th1998, "1998 '98"},
                    CaptionRow{"ShortYear2005", "$SHORTYEAR", At(2005, 1, 1), "05"},
                    CaptionRow{"ShortYear2000", "$SHORTYEAR", At(2000, 1, 1), "00"},
                    CaptionRow{"ShortPrefixBeforeMacro", "$SHORT$YEAR", June5th1998, "$SHORT1998"},
                    CaptionRow{"EveryKindOnce", "$DAY|$DATE|$MONTH|$SHORTMONTH|$WEEKDAY|$SHORTWEEKDAY|$YEAR|$SHORTYEAR",
                               June5th1998, "05|Friday, June 05, 1998|June|Jun|Friday|Fri|1998|98"},
                    CaptionRow{"EveryKindReversed", "$SHORTYEAR$YEAR$SHORTWEEKDAY$WEEKDAY$SHORTMONTH$MONTH$DATE$DAY",
                               At(2001, 12, 31), "012001MonMondayDecDecemberMonday, December 31, 200131"},
                    CaptionRow{"NoMacros", "Hello, world", June5th1998, "Hello, world"},
                    CaptionRow{"DollarsThatAreNoMacros", "$ $X $$ 5$", June5th1998, "$ $X $$ 5$"},
                    CaptionRow{"TrailingPartialMacro", "at $DAT", June5th1998, "at $DAT"},
                    CaptionRow{"Empty", "", June5th1998, ""},
                    CaptionRow{"EnglishAtNewYear", "$DATE", At(2000, 1, 1), "Saturday, January 01, 2000"}),
    RowName{});

// The bounded line is the unbounded one's start, at every cut, for every row of the table above.
TEST_P(ExpandCaptionTest, BoundedLineIsTheLinesStart) {
    const CaptionRow& row = GetParam();
    const std::string line = row.Line;
    // Going two past the end covers limits longer than the line, where substr gives the whole
    // line. The comparison counts plain bytes, so it holds only while the table's lines are ASCII;
    // a multi-byte letter would be dropped whole at some cuts and fail here.
    for (std::size_t cut = 0; cut <= line.size() + 2; ++cut) {
        std::string dateString = "kept";
        EXPECT_EQ(ExpandCaption(row.Template, row.Date, dateString, cut), line.substr(0, cut)) << "cut " << cut;
    }
}

struct Utf8CutRow {
    const char* Name;
    const char* Text;
    std::size_t MaxBytes;
    const char* Prefix;
};

class Utf8PrefixTest : public testing::TestWithParam<Utf8CutRow> {};

TEST_P(Utf8PrefixTest, NeverSplitsASequence) {
    const Utf8CutRow& row = GetParam();
    EXPECT_EQ(Utf8Prefix(row.Text, row.MaxBytes), row.Prefix);
    std::string dateString;
    // ExpandCaption must cut in the same place as Utf8Prefix. The two can be compared only because
    // these texts hold no macros.
    EXPECT_EQ(ExpandCaption(row.Text, June5th1998, dateString, row.MaxBytes), row.Prefix);
}

// A cut inside a sequence moves back to before its first byte: limit 2 in Z, C3, BC would leave C3
// alone, so only Z stays. The stray 80 bytes show that it moves back three bytes at most, from 5
// to 2, as many as the longest sequence has continuation bytes. The b after the sign is a separate
// literal because the hex escape would take it as another digit.
INSTANTIATE_TEST_SUITE_P(Cuts, Utf8PrefixTest,
                         testing::Values(Utf8CutRow{"AsciiCutAnywhere", "Zurich", 3, "Zur"},
                                         Utf8CutRow{"BeforeATwoByteLetter", "Z\xC3\xBCrich", 1, "Z"},
                                         Utf8CutRow{"InsideATwoByteLetter", "Z\xC3\xBCrich", 2, "Z"},
                                         Utf8CutRow{"AfterATwoByteLetter", "Z\xC3\xBCrich", 3, "Z\xC3\xBC"},
                                         Utf8CutRow{"InsideAFourByteSign",
                                                    "a\xF0\x9F\x95\x90"
                                                    "b",
                                                    4, "a"},
                                         Utf8CutRow{"AfterAFourByteSign",
                                                    "a\xF0\x9F\x95\x90"
                                                    "b",
                                                    5, "a\xF0\x9F\x95\x90"},
                                         Utf8CutRow{"StrayContinuationBytesAreCutLikeOthers",
                                                    "\x80\x80\x80\x80\x80\x80", 5, "\x80\x80"},
                                         Utf8CutRow{"ShorterThanTheBound", "\xC3\xBC", 8, "\xC3\xBC"}),
                         RowName{});

// A template of many megabytes gives the start of its line; its macros past the cut stay unread.
TEST(BoundedLineTest, HugeTemplateGivesItsStart) {
    std::string huge(48 * 1024 * 1024, 'x');
    // Both macros are as long as the text they replace, so the size stays the same and $DATE ends
    // the template.
    huge.replace(0, 5, "$YEAR");
    huge.replace(huge.size() - 5, 5, "$DATE");
    std::string dateString = "kept";
    const std::string line = ExpandCaption(huge, June5th1998, dateString, 12);
    EXPECT_EQ(line, "1998xxxxxxxx");
    // Had $DATE been resolved, its text would be stored here; the old value shows that it was not.
    EXPECT_EQ(dateString, "kept");

    // The densest macros still fill the bound.
    std::string years;
    // Ten characters of template give only two of output, so nine bytes need five macros, and the
    // last is cut after its 0. Reading only nine characters of template would give too short a
    // line.
    for (int i = 0; i < 1000; ++i) {
        years += "$SHORTYEAR";
    }
    EXPECT_EQ(ExpandCaption(years, At(5, 1, 1), dateString, 9), "050505050");
}

// The three calls share one string, so their order matters: the first leaves the older date in
// place, the second replaces it, and the empty template keeps that result although its date is a
// day later.
TEST(DateStringTest, StoredOnlyWhenTheTemplateHasDate) {
    std::string dateString = "Thursday, June 04, 1998";
    (void)ExpandCaption("$DAY $MONTH", June5th1998, dateString);
    EXPECT_EQ(dateString, "Thursday, June 04, 1998");
    (void)ExpandCaption("[$DATE] $DATE", June5th1998, dateString);
    EXPECT_EQ(dateString, "Friday, June 05, 1998");
    (void)ExpandCaption("", At(1998, 6, 6), dateString);
    EXPECT_EQ(dateString, "Friday, June 05, 1998");
}

// ---- Zone macros ----------------------------------------------------------------------------

struct ZoneMacroRow {
    const char* Name;
    const char* TimeZoneCaption;
    const char* CaptionString;
    const char* GMTString;
    const char* CityString;
    const char* CaptionString2;
};

class ExpandZoneMacrosTest : public testing::TestWithParam<ZoneMacroRow> {};

TEST_P(ExpandZoneMacrosTest, CutsTheCaption) {
    const ZoneMacroRow& row = GetParam();
    ClockSettings settings;
    settings.TimeZoneCaption = row.TimeZoneCaption;
    settings.CaptionString = row.CaptionString;
    // Starts with text so that the result is seen to replace it, even with nothing in the
    // EmptyTemplate row.
    settings.CaptionString2 = "old";
    ExpandZoneMacros(settings);
    EXPECT_EQ(settings.GMTString, row.GMTString);
    EXPECT_EQ(settings.CityString, row.CityString);
    EXPECT_EQ(settings.CaptionString2, row.CaptionString2);
    // The template must come through unchanged, so that it can be expanded again for another zone.
    EXPECT_EQ(settings.CaptionString, row.CaptionString);
}

// The caption is cut at its first closing parenthesis, which keeps Indiana (East) whole; without
// one, all of it is the city. $GMT is replaced until none is left, so a dollar in front forms it
// again: $$$GMT becomes $$GMT +05:30, then $GMT +05:30 +05:30, then the text in the row. $CITY is
// replaced in one pass, giving $London for $$CITY; repeating it would never end for a city that is
// itself $CITY.
INSTANTIATE_TEST_SUITE_P(
    Captions, ExpandZoneMacrosTest,
    testing::Values(
        ZoneMacroRow{"DefaultTemplate", "(GMT +05:30) Bombay", "$DATE, ($GMT) $CITY", "GMT +05:30", "Bombay",
                     "$DATE, (GMT +05:30) Bombay"},
        ZoneMacroRow{"ParenthesesInCity", "(GMT -08:00) Pacific Time (US & Canada)", "$CITY | $GMT", "GMT -08:00",
                     "Pacific Time (US & Canada)", "Pacific Time (US & Canada) | GMT -08:00"},
        ZoneMacroRow{"IndianaEast", "(GMT -05:00) Indiana (East)", "$CITY", "GMT -05:00", "Indiana (East)",
                     "Indiana (East)"},
        ZoneMacroRow{"NoWrittenOffset", "(GMT) London", "$GMT $CITY", "GMT", "London", "GMT London"},
        ZoneMacroRow{"EveryOccurrence", "(GMT) London", "$GMT$GMT $CITY$CITY", "GMT", "London", "GMTGMT LondonLondon"},
        ZoneMacroRow{"ExtraDollarFormsTheMacroAgain", "(GMT) London", "$$GMT $$CITY", "GMT", "London", "GMT $London"},
        ZoneMacroRow{"ExtraDollarsBeforeAnOffset", "(GMT +05:30) Bombay", "$$$GMT", "GMT +05:30", "Bombay",
                     "GMT +05:30 +05:30 +05:30"},
        ZoneMacroRow{"LowerCaseStays", "(GMT) London", "$gmt $city", "GMT", "London", "$gmt $city"},
        ZoneMacroRow{"TickMacrosStay", "(GMT) London", "$DATE $DAY", "GMT", "London", "$DATE $DAY"},
        ZoneMacroRow{"EmptyCaption", "", "[$GMT][$CITY]", "", "", "[][]"},
        ZoneMacroRow{"NoClosingParenthesis", "Atlantis", "[$GMT][$CITY]", "", "Atlantis", "[][Atlantis]"},
        ZoneMacroRow{"NothingAfterParenthesis", "(GMT)", "[$GMT][$CITY]", "GMT", "", "[GMT][]"},
        ZoneMacroRow{"CityHoldingTheMacro", "(GMT) $CITY", "$CITY!", "GMT", "$CITY", "$CITY!"},
        ZoneMacroRow{"EmptyTemplate", "(GMT +05:30) Bombay", "", "GMT +05:30", "Bombay", ""}),
    RowName{});

// The worked example through to the line of a tick.
TEST(InformationLineTest, DefaultTemplateOnATick) {
    ClockSettings settings;
    settings.TimeZoneCaption = "(GMT +05:30) Bombay";
    settings.CaptionString = std::string(DefaultCaptionTemplate);
    // Must come before ExpandCaption, which is given the CaptionString2 filled here; $DATE is
    // still in it, left for the tick.
    ExpandZoneMacros(settings);
    EXPECT_EQ(ExpandCaption(settings.CaptionString2, June5th1998, settings.DateString),
              "Friday, June 05, 1998, (GMT +05:30) Bombay");
    EXPECT_EQ(settings.DateString, "Friday, June 05, 1998");
}

} // namespace
} // namespace velmora::engine
