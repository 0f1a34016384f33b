/*
 * Pins down the contents of the zone list: which caption stands at which position, how each
 * caption is built, and how a position outside the list fails. Entries are reached by number, so
 * an entry added or moved in the middle would silently turn one city into another. The form test
 * walks the whole list and passes each caption through ParseZoneOffset, which ties the text to the
 * order of the offsets.
 */
#include "engine/zone_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/clock_settings.h"
#include "zones.h"

namespace velmora::engine {
namespace {

TEST(ZoneListTest, PositionsThatOtherDataRelyOn) {
    // The size is asserted first because the lines below read fixed positions up to 130. One entry
    // inserted ahead of London, for example, would move it from 44 to 45.
    ASSERT_EQ(ZoneList().size(), 131u);
    EXPECT_EQ(ZoneCaption(0), "(GMT -12:00) Eniwetok");
    EXPECT_EQ(ZoneCaption(FirstClockZone), "(GMT +05:30) Bombay");
    EXPECT_EQ(ZoneCaption(31), "(GMT -03:30) Newfoundland");
    EXPECT_EQ(ZoneCaption(44), "(GMT) London");
    EXPECT_EQ(ZoneCaption(118), "(GMT +10:00) Sydney");
    EXPECT_EQ(ZoneCaption(130), "(GMT +12:45) Chatham Island");
    EXPECT_EQ(ZoneCaption(10), "(GMT -08:00) Pacific Time (US & Canada)");
    EXPECT_EQ(ZoneCaption(23), "(GMT -05:00) Indiana (East)");
}

// The named entries the tests use (tests/support/zones.h) are the entries of those cities.
TEST(ZoneListTest, TheTestsNamedEntriesAreTheirCities) {
    namespace z = test::zones;
    const std::pair<std::int32_t, std::string_view> named[] = {{z::Samoa, "Samoa"},
                                                               {z::PacificTime, "Pacific Time (US & Canada)"},
                                                               {z::SanFrancisco, "San Francisco"},
                                                               {z::NewYork, "New York"},
                                                               {z::Santiago, "Santiago"},
                                                               {z::RioDeJaneiro, "Rio De Janeiro"},
                                                               {z::Casablanca, "Casablanca"},
                                                               {z::Lisbon, "Lisbon"},
                                                               {z::London, "London"},
                                                               {z::Monrovia, "Monrovia"},
                                                               {z::Amsterdam, "Amsterdam"},
                                                               {z::Paris, "Paris"},
                                                               {z::Cairo, "Cairo"},
                                                               {z::Israel, "Israel"},
                                                               {z::Tehran, "Tehran"},
                                                               {z::Bombay, "Bombay"},
                                                               {z::Tokyo, "Tokyo"},
                                                               {z::Sydney, "Sydney"},
                                                               {z::Auckland, "Auckland"},
                                                               {z::ChathamIsland, "Chatham Island"}};
    for (const auto& [zone, city] : named) {
        const std::string_view caption = ZoneCaption(zone);
        // The first ") " closes the offset, so brackets in the city text do no harm: in "(GMT
        // -08:00) Pacific Time (US & Canada)" it is found at 11 and the city starts at 13.
        EXPECT_EQ(caption.substr(caption.find(") ") + 2), city) << "entry " << zone;
    }
}

// Every entry is "(GMT) city" (positions 39..45 only) or "(GMT shh:mm) city", and the offsets
// rise through the list.
TEST(ZoneListTest, EveryEntryHasTheCaptionForm) {
    // Starts at -1440, below the -720 of the first entry, so the first comparison holds.
    int previousMinutes = -24 * 60;
    for (int i = 0; i < ZoneCount; ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const std::string_view caption = ZoneCaption(i);
        const bool atGmt = i >= 39 && i <= 45;
        if (atGmt) {
            EXPECT_TRUE(caption.starts_with("(GMT) "));
        } else {
            // The offset form takes 13 characters up to the city, so a longer caption has city
            // text and the fixed indexes below stay in range. A shorter one must end the test
            // here.
            ASSERT_GT(caption.size(), 13u);
            EXPECT_EQ(caption.substr(0, 5), "(GMT ");
            EXPECT_TRUE(caption[5] == '+' || caption[5] == '-');
            EXPECT_EQ(caption.substr(8, 1), ":");
            EXPECT_EQ(caption.substr(11, 2), ") ");
        }
        const std::size_t cityStart = caption.find(')') + 2;
        EXPECT_LT(cityStart, caption.size()) << "no city text";
        const ZoneOffset offset = ParseZoneOffset(caption);
        // For "(GMT -03:30)" the sum is -210 only if Minutes carries the sign as Hours does; with
        // +30 it would be -150.
        const int minutes = offset.Hours * 60 + offset.Minutes;
        // Equal neighbours are allowed, since several cities share an offset.
        EXPECT_GE(minutes, previousMinutes);
        previousMinutes = minutes;
    }
    EXPECT_EQ(previousMinutes, 12 * 60 + 45);
}

TEST(ZoneListTest, PositionOutsideTheListIsARangeError) {
    EXPECT_THROW((void)ZoneCaption(-1), std::out_of_range);
    EXPECT_THROW((void)ZoneCaption(131), std::out_of_range);
    // EXPECT_THROW checks only the type, so the call is repeated to read the message, which names
    // the position and the valid range.
    try {
        (void)ZoneCaption(131);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Time zone 131 is not in the zone list (0..130)");
    }
}

} // namespace
} // namespace velmora::engine
