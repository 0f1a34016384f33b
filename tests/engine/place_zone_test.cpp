/*
 * Checks how an IANA zone and its standard offset are matched to a numbered entry of the zone
 * list, and how that entry's caption is rewritten to name a chosen place.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/place_zone.h"
#include "engine/zone_list.h"

namespace velmora::engine {
namespace {

struct EntryCase {
    const char* Name;
    std::int32_t StandardOffsetSeconds;
    const char* Zone;
    std::int32_t Entry;
};

class ZoneEntryForPlaceTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ZoneEntryForPlaceTest, PicksTheEntry) {
    EXPECT_EQ(ZoneEntryForPlace(GetParam().StandardOffsetSeconds, GetParam().Zone), GetParam().Entry);
}

// The zone's own entry wins only if its offset agrees: Asia/Kolkata at 3600 gives 46, not 85. An
// offset without an entry goes to the nearest one; 20700 lies 900 seconds from both 19800 and
// 21600, and the lower index is taken.
const EntryCase EntryCases[] = {
    {"own_zone_wins_over_the_first_of_its_offset", 19800, "Asia/Kolkata", 85},
    {"own_zone_later_in_its_offset", 7200, "Africa/Cairo", 60},
    {"no_own_entry_takes_the_first_of_the_offset", 7200, "Europe/Kyiv", 59},
    {"west_of_gmt", -18000, "America/Panama", 21},
    {"west_of_gmt_own_zone", -18000, "America/Toronto", 25},
    {"gmt_itself", 0, "Africa/Abidjan", 39},
    {"own_zone_with_another_offset_is_not_taken", 3600, "Asia/Kolkata", 46},
    {"nearest_offset_above", 46800, "Pacific/Apia", 130},
    {"tie_takes_the_earlier", 20700, "Asia/Kathmandu", 85},
    {"nearest_offset_below_the_list", -50400, "Etc/GMT+14", 0},
};

INSTANTIATE_TEST_SUITE_P(Places, ZoneEntryForPlaceTest, ::testing::ValuesIn(EntryCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(PlaceCaptionTest, KeepsTheOffsetPartAndNamesThePlace) {
    EXPECT_EQ(PlaceCaption(59, "Kiew"), "(GMT +02:00) Kiew");
    EXPECT_EQ(PlaceCaption(39, "Abidjan"), "(GMT) Abidjan");
    EXPECT_EQ(PlaceCaption(10, "Seattle"), "(GMT -08:00) Seattle");
    // 131 is one past 130, the highest entry expected in the table above.
    EXPECT_THROW(PlaceCaption(131, "Nowhere"), std::out_of_range);
}

} // namespace
} // namespace velmora::engine
