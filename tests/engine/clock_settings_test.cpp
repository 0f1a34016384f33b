/*
 * Checks how a clock's offset in hours and minutes is read out of the text of its zone caption.
 * Two tables feed captions to ParseZoneOffset: one lists the numbers expected, the other the exact
 * text of the ZoneOffsetError. The limits of the integer range have a test of their own. The last
 * tests go through DeriveOffsets, which takes the caption from the settings and puts the result
 * into their Zone, and they look at what repeated and failing calls leave there.
 */
#include "engine/clock_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/errors.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

struct OffsetRow {
    const char* Name;
    const char* Caption;
    std::int32_t Hours;
    // Carries the sign of the whole offset: "-03:30" is -3 and -30, so 60 * Hours + Minutes gives
    // -210 minutes.
    std::int32_t Minutes;
};

class ZoneOffsetTest : public testing::TestWithParam<OffsetRow> {};

TEST_P(ZoneOffsetTest, ReadsHoursAndMinutes) {
    const OffsetRow& row = GetParam();
    const ZoneOffset offset = ParseZoneOffset(row.Caption);
    EXPECT_EQ(offset.Hours, row.Hours);
    EXPECT_EQ(offset.Minutes, row.Minutes);
}

// Only the text up to the first closing parenthesis counts, so "(East)" does no harm. A caption
// without an offset, or without that parenthesis, gives 0 and 0 and no error. The minus sign
// counts even where the hours are zero: "-00:30" must give -30, although -00 as a number has lost
// its sign. Minutes may bring a sign themselves, as in "+01:-15".
INSTANTIATE_TEST_SUITE_P(
    Captions, ZoneOffsetTest,
    testing::Values(OffsetRow{"Eniwetok", "(GMT -12:00) Eniwetok", -12, 0},
                    OffsetRow{"NewfoundlandNegatesMinutes", "(GMT -03:30) Newfoundland", -3, -30},
                    OffsetRow{"LondonWithoutOffset", "(GMT) London", 0, 0},
                    OffsetRow{"DublinWithoutOffset", "(GMT) Dublin", 0, 0},
                    OffsetRow{"Tehran", "(GMT +03:30) Tehran", 3, 30},
                    OffsetRow{"Bombay", "(GMT +05:30) Bombay", 5, 30},
                    OffsetRow{"Rangoon", "(GMT +06:30) Rangoon", 6, 30},
                    OffsetRow{"ChathamIsland", "(GMT +12:45) Chatham Island", 12, 45},
                    OffsetRow{"PlusTwelve", "(GMT +12:00) Fiji", 12, 0},
                    OffsetRow{"CutAtFirstParenthesis", "(GMT -05:00) Indiana (East)", -5, 0},
                    OffsetRow{"CityWithParentheses", "(GMT -08:00) Pacific Time (US & Canada)", -8, 0},
                    OffsetRow{"EmptyCaption", "", 0, 0}, OffsetRow{"NoClosingParenthesis", "(GMT +05:30 Bombay", 0, 0},
                    OffsetRow{"MinusZeroHoursStillNegatesMinutes", "(GMT -00:30) X", 0, -30},
                    OffsetRow{"UnsignedHours", "(GMT 05:30) X", 5, 30},
                    OffsetRow{"SignedMinutesAreIntegersToo", "(GMT +01:-15) X", 1, -15}),
    RowName{});

struct BadOffsetRow {
    const char* Name;
    const char* Caption;
    // The complete what() text, compared character by character.
    const char* Message;
};

class BadZoneOffsetTest : public testing::TestWithParam<BadOffsetRow> {};

TEST_P(BadZoneOffsetTest, FailsQuotingTheCaption) {
    const BadOffsetRow& row = GetParam();
    // Caught by hand because the message is compared as well as the type. An exception of another
    // type passes this handler and GoogleTest reports it as a failure.
    try {
        (void)ParseZoneOffset(row.Caption);
        FAIL() << "no error for " << row.Caption;
    } catch (const ZoneOffsetError& e) {
        EXPECT_EQ(std::string(e.what()), row.Message);
    }
}

// The message quotes the piece that failed and then the whole caption. Without a colon that piece
// is the entire offset, "+0530"; otherwise it is the hours or the minutes alone. The split is at
// the first colon, so "+05:30:00" leaves "30:00" as minutes. Blanks are not trimmed: of the two in
// "(GMT  5:30)" the second stays with the hours as ' 5', and '3 ' fails likewise.
INSTANTIATE_TEST_SUITE_P(
    Captions, BadZoneOffsetTest,
    testing::Values(
        BadOffsetRow{"LetterInHours", "(GMT +0x:30) X",
                     "'+0x' is not a valid integer value in the zone caption \"(GMT +0x:30) X\""},
        BadOffsetRow{"NoColon", "(GMT +0530) X",
                     "'+0530' is not a valid zone offset (hours:minutes) in the zone caption \"(GMT +0530) X\""},
        BadOffsetRow{"BlankBeforeHours", "(GMT  5:30) X",
                     "' 5' is not a valid integer value in the zone caption \"(GMT  5:30) X\""},
        BadOffsetRow{"TrailingLetter", "(GMT 5x:30) X",
                     "'5x' is not a valid integer value in the zone caption \"(GMT 5x:30) X\""},
        BadOffsetRow{"EmptyHours", "(GMT :30) X",
                     "'' is not a valid integer value in the zone caption \"(GMT :30) X\""},
        BadOffsetRow{"SignOnly", "(GMT -:30) X",
                     "'-' is not a valid integer value in the zone caption \"(GMT -:30) X\""},
        BadOffsetRow{"TwoSigns", "(GMT +-5:30) X",
                     "'+-5' is not a valid integer value in the zone caption \"(GMT +-5:30) X\""},
        BadOffsetRow{"EmptyMinutes", "(GMT +05:) X",
                     "'' is not a valid integer value in the zone caption \"(GMT +05:) X\""},
        BadOffsetRow{"BlankAfterMinutes", "(GMT +05:3 ) X",
                     "'3 ' is not a valid integer value in the zone caption \"(GMT +05:3 ) X\""},
        BadOffsetRow{"SecondColon", "(GMT +05:30:00) X",
                     "'30:00' is not a valid integer value in the zone caption \"(GMT +05:30:00) X\""},
        BadOffsetRow{"BeyondThirtyTwoBits", "(GMT +2147483648:00) X",
                     "'+2147483648' is not a valid integer value in the zone caption \"(GMT +2147483648:00) X\""}),
    RowName{});

// These are the last values accepted; one more, +2147483648, is in the table of failures above.
TEST(ZoneOffsetLimitsTest, ThirtyTwoBitExtremesAreIntegers) {
    EXPECT_EQ(ParseZoneOffset("(GMT +2147483647:00) X").Hours, 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus would
    // be applied only after the literal had taken a wider type.
    EXPECT_EQ(ParseZoneOffset("(GMT -2147483648:00) X").Hours, -2147483647 - 1);
}

TEST(DeriveOffsetsTest, DerivesFromScratchEachTime) {
    TestClock settings;
    settings.TimeZoneCaption = "(GMT -03:30) Newfoundland";
    DeriveOffsets(settings);
    // A second call on the same caption would show any adding up: -6 and -60 instead of -3 and
    // -30.
    DeriveOffsets(settings);
    EXPECT_EQ(settings.Zone.OffsetHours, -3);
    EXPECT_EQ(settings.Zone.OffsetMinutes, -30);
    // This caption has no offset, so the earlier -3 and -30 must be overwritten with zeros, not
    // left standing.
    settings.TimeZoneCaption = "(GMT) London";
    DeriveOffsets(settings);
    EXPECT_EQ(settings.Zone.OffsetHours, 0);
    EXPECT_EQ(settings.Zone.OffsetMinutes, 0);
}

TEST(DeriveOffsetsTest, FailureLeavesTheOffsetsAsTheyWere) {
    TestClock settings;
    settings.TimeZoneCaption = "(GMT +05:30) Bombay";
    DeriveOffsets(settings);
    // The hours are good and the minutes, "3x", are not, so the error comes halfway through the
    // offset. The 5 and 30 of the first call must survive, which rules out clearing the fields
    // before the parse has succeeded.
    settings.TimeZoneCaption = "(GMT +05:3x) Bombay";
    EXPECT_THROW(DeriveOffsets(settings), ZoneOffsetError);
    EXPECT_EQ(settings.Zone.OffsetHours, 5);
    EXPECT_EQ(settings.Zone.OffsetMinutes, 30);
}

} // namespace
} // namespace velmora::engine
