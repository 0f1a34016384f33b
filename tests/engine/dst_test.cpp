/*
 * Pins down the daylight-saving rules in three stages: their 16-byte stored form, the default
 * rules by zone, and the decision whether a given moment is shifted. Rules are compared as hex
 * text, so a failure shows the bytes directly, and zones are mostly looked up by city rather than
 * by position. The evaluation tests hand standard-time readings to ApplyDaylightSaving, which
 * changes the minutes without carrying; NormaliseDateTime has to follow before the result is a
 * proper time of day.
 */
#include "engine/dst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/zone_list.h"
#include "engine/zone_time.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

// Prints upper-case pairs separated by spaces, the form the tables use. The array must not be
// empty, because pop_back on an empty string is undefined.
std::string Hex(const DstBytes& bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        // Two digits, the space and the terminating zero fill these four chars exactly.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", b);
        text += digits;
    }
    text.pop_back();
    return text;
}

// The list position of the zone whose city text is city.
std::int32_t ZoneOf(std::string_view city) {
    const auto& zones = ZoneList();
    const auto found = std::find_if(zones.begin(), zones.end(), [city](std::string_view caption) {
        // The first bracket closes the offset, and the 2 skips it and the space after it: "(GMT)
        // London" gives "London". Later brackets stay part of the city, as in "Pacific Time (US &
        // Canada)".
        return caption.substr(caption.find(')') + 2) == city;
    });
    // A misspelt city stops here with its name in the message, instead of passing on a position
    // past the end of the list.
    if (found == zones.end()) {
        throw std::invalid_argument("no zone " + std::string(city));
    }
    return static_cast<std::int32_t>(found - zones.begin());
}

// ---- Stored format --------------------------------------------------------------------------

TEST(DstBytesTest, LayoutIsTheStoredOne) {
    // Neighbouring fields hold different values, so two swapped ones would show in the bytes. Each
    // rule takes eight bytes, the start rule first, and its selector takes two of them, low byte
    // first: SundayOnOrAfter is -3, stored as FD FF, and 300 is stored as 2C 01.
    DstInfo info{};
    info.Start = {1, 0, SundayOnOrAfter, 7, 10, 2, 9};
    // The shift lives in the end rule's Lead as a signed byte: -30 is stored as E2, and
    // ShiftMinutes has to read it back as -30 and not as 226.
    info.End = {static_cast<std::uint8_t>(-30), 0, 300, 30, 3, 23, 30};
    EXPECT_EQ(Hex(ToBytes(info)), "01 00 FD FF 07 0A 02 09 E2 00 2C 01 1E 03 17 1E");
    EXPECT_TRUE(info.Enabled());
    EXPECT_EQ(info.ShiftMinutes(), -30);
    EXPECT_EQ(FromBytes(ToBytes(info)), info);
}

// Uses F0 to FF, far outside sensible months and hours, to show that neither direction clamps or
// corrects a field.
TEST(DstBytesTest, AnyBytesSurviveARoundTrip) {
    DstBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xF0 + i);
    }
    EXPECT_EQ(ToBytes(FromBytes(bytes)), bytes);
    // Bytes 2 and 3 are F2 and F3, and the low byte comes first.
    EXPECT_EQ(FromBytes(bytes).Start.Selector, static_cast<std::int16_t>(0xF3F2));
}

// ---- Default table --------------------------------------------------------------------------

struct DefaultRow {
    const char* Name;
    // As Hex prints them, start rule before end rule. Selector FF FF is the first Sunday of the
    // month, FE FF the last one, and FD FF the first Sunday on or after the day in the rule's last
    // byte. A positive selector is a fixed day of the month.
    const char* Bytes;
    std::vector<std::string_view> Cities;
};

class DefaultDstRowTest : public testing::TestWithParam<DefaultRow> {};

TEST_P(DefaultDstRowTest, EveryNamedZoneHasTheRow) {
    const DefaultRow& row = GetParam();
    for (const std::string_view city : row.Cities) {
        const std::int32_t zone = ZoneOf(city);
        // One row covers several zones, so the message names the city that failed.
        EXPECT_EQ(Hex(ToBytes(DefaultDst(zone))), row.Bytes) << city << " (" << zone << ")";
        // The table and the lookup function are two ways to the same rule and must agree.
        EXPECT_EQ(DefaultDstTable()[static_cast<std::size_t>(zone)], DefaultDst(zone));
    }
}

// The London row reads as follows: 01 switches the rule on, FE FF with 04 and 01 is the last
// Sunday of April at 01:00, 3C is a shift of 60 minutes, and FE FF with 0A and 01 is the last
// Sunday of October at 01:00. Where the start month is later than the end month, as in the Sydney
// row with 0A and 03, daylight saving runs across the new year.
INSTANTIATE_TEST_SUITE_P(
    Rules, DefaultDstRowTest,
    testing::Values(
        DefaultRow{"UnitedStates",
                   "01 00 FF FF 00 04 02 00 3C 00 FE FF 00 0A 02 00",
                   {"Alaska", "Anchorage", "Los Angeles", "Pacific Time (US & Canada)", "San Francisco", "Vancouver",
                    "Chicago", "Mexico City", "Montreal", "New York", "Newfoundland"}},
        DefaultRow{"CentralEurope",
                   "01 00 FE FF 00 03 02 00 3C 00 FE FF 00 0A 02 00",
                   {"Amsterdam", "Berlin", "Brussels", "Geneva", "Madrid", "Paris", "Prague", "Rome", "Stockholm",
                    "Vienna", "Warsaw", "Helsinki", "Istanbul"}},
        DefaultRow{"DublinLisbon", "01 00 FE FF 00 03 01 00 3C 00 FE FF 00 0A 01 00", {"Dublin", "Lisbon"}},
        DefaultRow{"London", "01 00 FE FF 00 04 01 00 3C 00 FE FF 00 0A 01 00", {"London"}},
        DefaultRow{"Athens", "01 00 FE FF 00 03 03 00 3C 00 FE FF 00 0A 03 00", {"Athens"}},
        DefaultRow{"Baghdad", "01 00 FE FF 00 03 01 00 3C 00 FE FF 00 09 01 00", {"Baghdad"}},
        DefaultRow{"Russia", "01 00 FE FF 00 03 00 00 3C 00 FE FF 00 0A 00 00", {"Moscow", "Vladivostok", "Kamchatka"}},
        DefaultRow{"SouthEastAustralia",
                   "01 00 FE FF 00 0A 02 00 3C 00 FE FF 00 03 02 00",
                   {"Adelaide", "Melbourne", "Sydney"}},
        DefaultRow{"NewZealand",
                   "01 00 FF FF 00 0A 00 00 3C 00 FD FF 00 03 00 0F",
                   {"Auckland", "Wellington", "Chatham Island"}},
        DefaultRow{"Santiago", "01 00 FD FF 00 0A 00 09 3C 00 FD FF 00 03 00 09", {"Santiago"}},
        DefaultRow{"RioDeJaneiro", "01 00 FD FF 00 0A 00 01 3C 00 FD FF 00 02 00 0B", {"Rio De Janeiro"}},
        DefaultRow{"Cairo", "01 00 01 00 00 05 00 00 3C 00 01 00 00 0A 00 00", {"Cairo"}},
        DefaultRow{"Israel", "01 00 1D 00 00 03 00 00 3C 00 06 00 00 09 00 00", {"Israel"}}),
    RowName{});

// Checks both directions: a listed zone must hold the disabled rule and an unlisted one an enabled
// rule, so no zone can change sides unnoticed.
TEST(DefaultDstTableTest, ExactlyTheListedZonesHaveNoDaylightSaving) {
    std::set<std::int32_t> none;
    // Both ends belong to the range, so range(12, 12) adds a single zone.
    const auto range = [&none](std::int32_t from, std::int32_t to) {
        for (std::int32_t i = from; i <= to; ++i) {
            none.insert(i);
        }
    };
    range(0, 6);
    range(12, 12);
    range(14, 17);
    range(20, 24);
    range(27, 29);
    range(32, 34);
    range(36, 39);
    for (const std::int32_t i : {41, 42, 45, 48, 49, 61, 62, 66, 68, 117, 125, 127, 128}) {
        none.insert(i);
    }
    range(70, 108);
    range(110, 115);
    range(120, 123);
    // A set drops duplicates, so a position entered twice would leave fewer than 89. This guards
    // the list itself before the table is judged by it.
    ASSERT_EQ(none.size(), 89u);
    for (std::int32_t zone = 0; zone < ZoneCount; ++zone) {
        SCOPED_TRACE(std::string(ZoneCaption(zone)));
        if (none.contains(zone)) {
            // A disabled default still carries the 60-minute shift, 3C; only the zero in the first
            // byte switches it off.
            EXPECT_EQ(Hex(ToBytes(DefaultDst(zone))), "00 00 00 00 00 00 00 00 3C 00 00 00 00 00 00 00");
        } else {
            EXPECT_TRUE(DefaultDst(zone).Enabled());
        }
    }
}

// Uses bare positions on purpose: lookups by city would follow a reordered list, while these
// numbers would not.
TEST(DefaultDstTableTest, FirstAndLastRows) {
    EXPECT_FALSE(DefaultDst(0).Enabled()); // Eniwetok
    EXPECT_EQ(DefaultDst(130), DefaultDst(ZoneOf("Auckland")));
    EXPECT_EQ(DefaultDst(44).Start.Month, 4); // London: April
    EXPECT_EQ(DefaultDst(43).Start.Month, 3); // Lisbon: March
}

// Tries one below the first position, one above the last and the largest 32-bit value. The whole
// message is compared, including the rejected number.
TEST(DefaultDstTableTest, ZoneOutsideTheListIsARangeError) {
    for (const std::int32_t zone : {-1, 131, 2147483647}) {
        try {
            (void)DefaultDst(zone);
            // Reached only when nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining values are still tried.
            ADD_FAILURE() << "no error for " << zone;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Time zone " + std::to_string(zone) + " has no default daylight-saving rule (zones are 0..130)");
        }
    }
}

// ---- Evaluation -----------------------------------------------------------------------------

struct InForceRow {
    const char* Name;
    DstInfo Rule;
    // Standard time in the zone. Both ends of a rule are judged on this scale, so the end needs no
    // correction for the shift in force.
    ZoneDateTime Standard;
    bool InForce;
};

class DaylightSavingTest : public testing::TestWithParam<InForceRow> {};

TEST_P(DaylightSavingTest, ShiftsOnlyWhileInForce) {
    const InForceRow& row = GetParam();
    ZoneDateTime t = row.Standard;
    ApplyDaylightSaving(row.Rule, t);
    ZoneDateTime expected = row.Standard;
    if (row.InForce) {
        // The shift goes into the minutes with no carry: 12:00 becomes 12:60, and 00:10 with a
        // shift of -30 gets minute -20. Comparing the whole value also shows that no other field
        // moved.
        expected.Minute += row.Rule.ShiftMinutes();
    }
    EXPECT_EQ(t, expected);
}

// The tables call this while their rows are being built, so an unknown city throws before a test
// body runs.
DstInfo Zone(std::string_view city) {
    return DefaultDst(ZoneOf(city));
}

DstInfo Custom(DstRule start, DstRule end) {
    return {start, end};
}

// Clears only the switch and keeps dates and shift, so a missing shift in the result can come from
// nothing else.
DstInfo Disabled(DstInfo rule) {
    rule.Start.Lead = 0;
    return rule;
}

constexpr DstRule LeapFebruaryStart{1, 0, LastSunday, 0, 2, 2, 0};
constexpr DstRule OctoberEnd{60, 0, LastSunday, 0, 10, 2, 0};

// The start moment is already shifted and the end moment no longer is, which the pairs of rows one
// minute apart check. If the start comes later in the year than the end, the period wraps: Sydney
// is shifted in January and November but not in June. Equal start and end make an empty period,
// not a full year.
INSTANTIATE_TEST_SUITE_P(
    Rules, DaylightSavingTest,
    testing::Values(
        // New York 1998: 5 April 02:00 to 25 October 02:00 standard time.
        InForceRow{"NewYorkJanuaryFirst", Zone("New York"), At(1998, 1, 1, 0, 0), false},
        InForceRow{"NewYorkMinuteBeforeStart", Zone("New York"), At(1998, 4, 5, 1, 59), false},
        InForceRow{"NewYorkAtStart", Zone("New York"), At(1998, 4, 5, 2, 0), true},
        InForceRow{"NewYorkSaturdayBeforeStart", Zone("New York"), At(1998, 4, 4, 12, 0), false},
        InForceRow{"NewYorkJuly", Zone("New York"), At(1998, 7, 15, 12, 0), true},
        InForceRow{"NewYorkMinuteBeforeEnd", Zone("New York"), At(1998, 10, 25, 1, 59), true},
        InForceRow{"NewYorkAtEnd", Zone("New York"), At(1998, 10, 25, 2, 0), false},
        InForceRow{"NewYorkDecemberLast", Zone("New York"), At(1998, 12, 31, 23, 59), false},
        InForceRow{"LondonBeforeLastSundayOfApril", Zone("London"), At(1998, 4, 26, 0, 59), false},
        InForceRow{"LondonAtLastSundayOfApril", Zone("London"), At(1998, 4, 26, 1, 0), true},
        // Sydney: last Sunday of October (25th in 1998) to last Sunday of March (29th).
        InForceRow{"SydneyJanuary", Zone("Sydney"), At(1998, 1, 15, 12, 0), true},
        InForceRow{"SydneyMinuteBeforeEnd", Zone("Sydney"), At(1998, 3, 29, 1, 59), true},
        InForceRow{"SydneyAtEnd", Zone("Sydney"), At(1998, 3, 29, 2, 0), false},
        InForceRow{"SydneyJune", Zone("Sydney"), At(1998, 6, 15, 12, 0), false},
        InForceRow{"SydneyMinuteBeforeStart", Zone("Sydney"), At(1998, 10, 25, 1, 59), false},
        InForceRow{"SydneyAtStart", Zone("Sydney"), At(1998, 10, 25, 2, 0), true},
        InForceRow{"SydneyNovember", Zone("Sydney"), At(1998, 11, 15, 12, 0), true},
        // Auckland: first Sunday of October to the first Sunday on or after 15 March.
        InForceRow{"Auckland1998BeforeEnd", Zone("Auckland"), At(1998, 3, 14, 23, 59), true},
        InForceRow{"Auckland1998AtEnd", Zone("Auckland"), At(1998, 3, 15, 0, 0), false},
        InForceRow{"Auckland1998BeforeStart", Zone("Auckland"), At(1998, 10, 3, 23, 59), false},
        InForceRow{"Auckland1998AtStart", Zone("Auckland"), At(1998, 10, 4, 0, 0), true},
        InForceRow{"Auckland1998YearEnd", Zone("Auckland"), At(1998, 12, 31, 23, 59), true},
        InForceRow{"Auckland1999FifteenthIsAMonday", Zone("Auckland"), At(1999, 3, 15, 12, 0), true},
        InForceRow{"Auckland1999BeforeEnd", Zone("Auckland"), At(1999, 3, 20, 23, 59), true},
        InForceRow{"Auckland1999AtEnd", Zone("Auckland"), At(1999, 3, 21, 0, 0), false},
        // Santiago: first Sundays on or after the 9th of October and of March.
        InForceRow{"Santiago1998BeforeEnd", Zone("Santiago"), At(1998, 3, 14, 23, 59), true},
        InForceRow{"Santiago1998AtEnd", Zone("Santiago"), At(1998, 3, 15, 0, 0), false},
        InForceRow{"Santiago1998EndIsOnTheFullHour", Zone("Santiago"), At(1998, 3, 15, 0, 8), false},
        InForceRow{"Santiago1998BeforeStart", Zone("Santiago"), At(1998, 10, 10, 23, 59), false},
        InForceRow{"Santiago1998AtStart", Zone("Santiago"), At(1998, 10, 11, 0, 0), true},
        InForceRow{"Santiago1998StartIsOnTheFullHour", Zone("Santiago"), At(1998, 10, 11, 0, 8), true},
        InForceRow{"Santiago1999BeforeEnd", Zone("Santiago"), At(1999, 3, 13, 23, 59), true},
        InForceRow{"Santiago1999AtEnd", Zone("Santiago"), At(1999, 3, 14, 0, 0), false},
        InForceRow{"RioBeforeEnd", Zone("Rio De Janeiro"), At(1998, 2, 14, 23, 59), true},
        InForceRow{"RioAtEnd", Zone("Rio De Janeiro"), At(1998, 2, 15, 0, 0), false},
        InForceRow{"RioAtStart", Zone("Rio De Janeiro"), At(1998, 10, 4, 0, 0), true},
        // Cairo and Israel: fixed days, whatever the weekday.
        InForceRow{"CairoBeforeStart", Zone("Cairo"), At(1998, 4, 30, 23, 59), false},
        InForceRow{"CairoAtStartOnAFriday", Zone("Cairo"), At(1998, 5, 1, 0, 0), true},
        InForceRow{"CairoBeforeEnd", Zone("Cairo"), At(1998, 9, 30, 23, 59), true},
        InForceRow{"CairoAtEnd", Zone("Cairo"), At(1998, 10, 1, 0, 0), false},
        InForceRow{"IsraelBeforeStart", Zone("Israel"), At(1998, 3, 28, 23, 59), false},
        InForceRow{"IsraelAtStart", Zone("Israel"), At(1998, 3, 29, 0, 0), true},
        InForceRow{"IsraelBeforeEnd", Zone("Israel"), At(1998, 9, 5, 23, 59), true},
        InForceRow{"IsraelAtEnd", Zone("Israel"), At(1998, 9, 6, 0, 0), false},
        // Last Sunday of February: the 29th in 2004, the 22nd in 2009.
        InForceRow{"LeapFebruaryEarlierSunday", Custom(LeapFebruaryStart, OctoberEnd), At(2004, 2, 22, 12, 0), false},
        InForceRow{"LeapFebruaryBeforeStart", Custom(LeapFebruaryStart, OctoberEnd), At(2004, 2, 29, 1, 59), false},
        InForceRow{"LeapFebruaryAtStart", Custom(LeapFebruaryStart, OctoberEnd), At(2004, 2, 29, 2, 0), true},
        InForceRow{"PlainFebruaryAtStart", Custom(LeapFebruaryStart, OctoberEnd), At(2009, 2, 22, 2, 0), true},
        InForceRow{"FixedDayZeroIsTheFirst", Custom({1, 0, 0, 0, 5, 0, 0}, OctoberEnd), At(1998, 5, 1, 0, 0), true},
        InForceRow{"NegativeShift", Custom({1, 0, 1, 0, 5, 0, 0}, {static_cast<std::uint8_t>(-30), 0, 1, 0, 6, 0, 0}),
                   At(1998, 5, 15, 0, 10), true},
        InForceRow{"SameMomentNeverInForce", Custom({1, 0, 1, 0, 5, 0, 0}, {60, 0, 1, 0, 5, 0, 0}),
                   At(1998, 5, 1, 0, 0), false},
        InForceRow{"DisabledNorthern", Disabled(Zone("New York")), At(1998, 7, 15, 12, 0), false},
        InForceRow{"DisabledSouthern", Disabled(Zone("Sydney")), At(1998, 1, 15, 12, 0), false},
        InForceRow{"AllZeroRecord", DstInfo{}, At(1998, 7, 15, 12, 0), false}),
    RowName{});

// A hand-edited record (month 0 or 200, selectors out of range) decides without failing.
TEST(DaylightSavingLimitsTest, NonsenseRecordsDoNotFail) {
    for (const std::int16_t selector :
         {std::int16_t{-32768}, std::int16_t{-4}, std::int16_t{40}, FirstSunday, LastSunday, SundayOnOrAfter}) {
        for (const std::uint8_t month : {0, 13, 200, 255}) {
            // Hour and day of 255 are out of range as well, while the shift stays at 60 so that
            // the outcome remains readable.
            const DstInfo rule{{1, 0, selector, 0, month, 255, 255}, {60, 0, selector, 0, 2, 0, 255}};
            ZoneDateTime t = At(1998, 7, 15, 12, 0);
            ApplyDaylightSaving(rule, t);
            // Which way such a rule decides is left open. The time starts at minute 0, so 0 means
            // no shift and 60 means the whole shift; a different value would mean the record had
            // damaged the time.
            EXPECT_TRUE(t.Minute == 0 || t.Minute == 60);
        }
    }
}

TEST(DaylightSavingCarryTest, ShiftAcrossMidnightGivesTheNextDay) {
    ZoneDateTime t = At(1998, 7, 15, 23, 30);
    ApplyDaylightSaving(Zone("New York"), t);
    // The shifted time stands at 23:90 here. This step carries the 60 minutes into the hour and
    // the full day into the date, giving 00:30 on the 16th.
    NormaliseDateTime(t);
    EXPECT_EQ(t, At(1998, 7, 16, 0, 30));
}

} // namespace
} // namespace velmora::engine
