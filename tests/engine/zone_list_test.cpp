#include "engine/zone_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/clock_settings.h"

namespace velmora::engine {
namespace {

TEST(ZoneListTest, PositionsThatOtherDataRelyOn) {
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

// Every entry is "(GMT) city" (positions 39..45 only) or "(GMT shh:mm) city", and the offsets
// rise through the list.
TEST(ZoneListTest, EveryEntryHasTheCaptionForm) {
    int previousMinutes = -24 * 60;
    for (int i = 0; i < ZoneCount; ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const std::string_view caption = ZoneCaption(i);
        const bool atGmt = i >= 39 && i <= 45;
        if (atGmt) {
            EXPECT_TRUE(caption.starts_with("(GMT) "));
        } else {
            ASSERT_GT(caption.size(), 13u);
            EXPECT_EQ(caption.substr(0, 5), "(GMT ");
            EXPECT_TRUE(caption[5] == '+' || caption[5] == '-');
            EXPECT_EQ(caption.substr(8, 1), ":");
            EXPECT_EQ(caption.substr(11, 2), ") ");
        }
        const std::size_t cityStart = caption.find(')') + 2;
        EXPECT_LT(cityStart, caption.size()) << "no city text";
        const ZoneOffset offset = ParseZoneOffset(caption);
        const int minutes = offset.Hours * 60 + offset.Minutes;
        EXPECT_GE(minutes, previousMinutes);
        previousMinutes = minutes;
    }
    EXPECT_EQ(previousMinutes, 12 * 60 + 45);
}

TEST(ZoneListTest, PositionOutsideTheListIsARangeError) {
    EXPECT_THROW((void)ZoneCaption(-1), std::out_of_range);
    EXPECT_THROW((void)ZoneCaption(131), std::out_of_range);
    try {
        (void)ZoneCaption(131);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Time zone 131 is not in the zone list (0..130)");
    }
}

} // namespace
} // namespace velmora::engine
