#include "engine/rule_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/dst.h"
#include "engine/zone_list.h"
#include "test_support.h"

namespace velmora::engine {
namespace {

using Half = RulePage::Half;
using Mode = RulePage::Mode;
using List = RulePage::List;

constexpr std::int32_t NewYork = 26;
constexpr std::int32_t Santiago = 30;
constexpr std::int32_t RioDeJaneiro = 35;
constexpr std::int32_t London = 44;
constexpr std::int32_t Cairo = 60;
constexpr std::int32_t Israel = 64;
constexpr std::int32_t Bombay = 85;
constexpr std::int32_t Auckland = 124;

std::string Hex(const DstInfo& rule) {
    std::string text;
    for (const std::uint8_t b : ToBytes(rule)) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    return text;
}

// What the user does to one group: nothing, or a row with its three list items.
struct GroupEdit {
    Mode Row = Mode::None; // None: untouched
    int Items[3] = {0, 0, 0};
};

void Edit(RulePage& page, Half half, const GroupEdit& edit, std::int32_t zone) {
    if (edit.Row == Mode::None) {
        return;
    }
    page.ChooseMode(half, edit.Row, zone);
    const std::size_t first = edit.Row == Mode::FirstLast ? List::FirstLastItem : List::DayItem;
    for (std::size_t i = 0; i < 3; ++i) {
        page.ChooseItem(half, static_cast<List>(first + i), edit.Items[i], zone);
    }
}

// The rule goes to the file and comes back onto a page that another clock's rule has left in
// another state, as the loader does it; the rule rebuilt from there goes to the file again.
DstInfo SavedAndLoaded(const DstInfo& saved, std::int32_t zone) {
    RulePage page;
    page.LoadRule({{1, 0, 17, 16, 5, 0, 0}, {60, 0, 30, 29, 10, 0, 0}}, Cairo); // day 17 of May
    page.LoadZoneRule(Israel);
    page.LoadRule(FromBytes(ToBytes(saved)), zone);
    return page.RebuildDstInfo(zone);
}

struct PageRow {
    std::string Name;
    std::int32_t Zone;
    bool Enabled;
    GroupEdit Start;
    GroupEdit End;
};

class PageEditsTest : public testing::TestWithParam<PageRow> {};

// Save -> load -> save gives the same bytes, and the first save is the page's rule.
TEST_P(PageEditsTest, SaveLoadSaveGivesTheSameBytes) {
    const PageRow& row = GetParam();
    RulePage page;
    page.LoadZoneRule(row.Zone);
    page.SetDaylight(true); // the groups take input only while the rule is on
    Edit(page, Half::Start, row.Start, row.Zone);
    Edit(page, Half::End, row.End, row.Zone);
    page.SetDaylight(row.Enabled);
    const DstInfo saved = page.RebuildDstInfo(row.Zone);
    EXPECT_EQ(saved.Enabled(), row.Enabled);
    EXPECT_EQ(Hex(page.RebuildDstInfo(row.Zone)), Hex(saved)) << "a rebuild changes nothing";
    const DstInfo again = SavedAndLoaded(saved, row.Zone);
    EXPECT_EQ(Hex(again), Hex(saved));
    EXPECT_EQ(Hex(SavedAndLoaded(again, row.Zone)), Hex(saved));
}

std::vector<PageRow> PageRows() {
    const GroupEdit untouched;
    const GroupEdit lastNovember{Mode::FirstLast, {1, 10, 29}};   // Last, November, 02:30 pm
    const GroupEdit firstFebruary{Mode::FirstLast, {0, 1, 47}};   // First, February, 11:30 pm
    const GroupEdit day31December{Mode::DayOfMonth, {30, 11, 1}}; // 31 December, 12:30 am
    const GroupEdit day1January{Mode::DayOfMonth, {0, 0, 0}};     // 1 January, 12:00 am
    const struct {
        const char* Name;
        std::int32_t Zone;
    } zones[] = {{"NewYork", NewYork},  {"London", London}, {"Auckland", Auckland}, {"Santiago", Santiago},
                 {"Rio", RioDeJaneiro}, {"Cairo", Cairo},   {"Israel", Israel},     {"Bombay", Bombay}};
    std::vector<PageRow> rows;
    for (const auto& z : zones) {
        const std::string n = z.Name;
        rows.push_back({n + "Default", z.Zone, true, untouched, untouched});
        rows.push_back({n + "FirstLastBoth", z.Zone, true, lastNovember, firstFebruary});
        rows.push_back({n + "DayOfMonthBoth", z.Zone, true, day31December, day1January});
        rows.push_back({n + "DayStartFirstLastEnd", z.Zone, true, day1January, lastNovember});
        rows.push_back({n + "SwitchedOff", z.Zone, false, firstFebruary, day31December});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Zones, PageEditsTest, testing::ValuesIn(PageRows()), RowName{});

struct StoredRow {
    std::string Name;
    std::int32_t Zone;
    DstInfo Rule;
};

class StoredRulesTest : public testing::TestWithParam<StoredRow> {};

// Rules that the page cannot show or take back as they are come back byte for byte.
TEST_P(StoredRulesTest, ComeBackByteForByte) {
    const StoredRow& row = GetParam();
    EXPECT_EQ(Hex(SavedAndLoaded(row.Rule, row.Zone)), Hex(row.Rule));
}

INSTANTIATE_TEST_SUITE_P(
    Records, StoredRulesTest,
    testing::Values(
        StoredRow{"AucklandLastSundayOfAprilAsItsEnd", Auckland, {{1, 0, -1, 0, 10, 0, 0}, {60, 0, -2, 0, 4, 3, 0}}},
        StoredRow{"SantiagoFirstLastInBothHalves", Santiago, {{1, 0, -1, 0, 10, 0, 0}, {60, 0, -2, 0, 3, 0, 0}}},
        StoredRow{"RioFixedDaysInBothHalves", RioDeJaneiro, {{1, 0, 3, 2, 10, 0, 0}, {60, 0, 20, 19, 2, 0, 0}}},
        StoredRow{"RioSwitchedOffWithItsOwnForm", RioDeJaneiro, {{0, 0, -1, 0, 11, 0, 0}, {60, 0, -1, 0, 2, 0, 0}}},
        StoredRow{"NewYorkSundayOnOrAfterThe8th", NewYork, {{1, 0, -3, 0, 3, 2, 8}, {60, 0, -1, 0, 11, 2, 0}}},
        StoredRow{"CairoDay40", Cairo, {{1, 0, 40, 39, 5, 0, 0}, {60, 0, 1, 0, 10, 0, 0}}},
        StoredRow{"LondonShiftOf30Minutes", London, {{1, 0, -2, 0, 3, 1, 0}, {30, 0, -2, 0, 10, 1, 0}}}),
    RowName{});

TEST(RulePageTest, LoadingAZoneShowsItsDefaultRule) {
    RulePage page;
    page.LoadZoneRule(NewYork);
    EXPECT_TRUE(page.Daylight());
    EXPECT_EQ(page.GroupOf(Half::Start), (RulePage::Group{Mode::FirstLast, {0, 3, 4, 1, 2, 0}})); // First April 2 am
    EXPECT_EQ(page.GroupOf(Half::End), (RulePage::Group{Mode::FirstLast, {1, 9, 4, 1, 2, 0}}));   // Last October 2 am
    // No daylight saving: the flag goes off, the groups stay.
    page.LoadZoneRule(Bombay);
    EXPECT_FALSE(page.Daylight());
    EXPECT_EQ(page.GroupOf(Half::Start).Items[List::FirstLastMonth], 3);
    // A SundayOnOrAfter half has no row to show; its lists keep what they hold.
    page.LoadZoneRule(Auckland);
    EXPECT_EQ(page.GroupOf(Half::End).Selected, Mode::None);
    EXPECT_EQ(page.GroupOf(Half::End).Items[List::FirstLastMonth], 9);
    EXPECT_THROW(page.LoadZoneRule(ZoneCount), std::out_of_range);
    EXPECT_THROW(page.LoadZoneRule(-1), std::out_of_range);
    EXPECT_THROW((void)page.RebuildDstInfo(ZoneCount), std::out_of_range);
}

TEST(RulePageTest, OnlyTheStartGroupsListsPickTheirRow) {
    RulePage page;
    page.LoadZoneRule(NewYork);
    page.ChooseItem(Half::Start, List::DayMonth, 5, NewYork);
    EXPECT_EQ(page.GroupOf(Half::Start).Selected, Mode::DayOfMonth);
    page.ChooseItem(Half::Start, List::FirstLastItem, 1, NewYork);
    EXPECT_EQ(page.GroupOf(Half::Start).Selected, Mode::FirstLast);
    page.ChooseItem(Half::End, List::DayMonth, 5, NewYork);
    EXPECT_EQ(page.GroupOf(Half::End).Selected, Mode::FirstLast);
    // From code a list changes no row.
    page.SetItem(Half::Start, List::DayMonth, 6);
    EXPECT_EQ(page.GroupOf(Half::Start).Selected, Mode::FirstLast);
}

TEST(RulePageTest, EditingAHalfThePageCouldNotShowStartsFromTheZonesDefault) {
    RulePage page;
    page.LoadZoneRule(Israel); // the day rows hold Israel's days
    // New York's default with a SundayOnOrAfter start: the page shows no row for it.
    page.LoadRule({{1, 0, -3, 0, 3, 2, 8}, {60, 0, -1, 0, 11, 2, 0}}, NewYork);
    EXPECT_EQ(page.GroupOf(Half::Start).Selected, Mode::None);
    page.ChooseItem(Half::Start, List::FirstLastTime, 5, NewYork); // 02:30 am
    // First Sunday of April (the default) at the chosen time.
    const DstInfo rule = page.RebuildDstInfo(NewYork);
    EXPECT_EQ(Hex(rule).substr(0, 24), "01 00 FF FF 00 04 02 1E ");
}

TEST(RulePageTest, AKeptHalfHoldsOnlyForItsZoneAndUntilItsGroupChanges) {
    RulePage page;
    const DstInfo own{{1, 0, -1, 0, 3, 2, 0}, {60, 0, -3, 0, 10, 2, 15}};
    page.LoadRule(own, NewYork);
    EXPECT_EQ(page.RebuildDstInfo(NewYork), own);
    // Another zone reads the page, not the kept halves: a group without a row reads as its day
    // row, which still shows the new page's "2".
    EXPECT_EQ(page.RebuildDstInfo(London).End.Selector, 2);
    page.ChooseMode(Half::End, Mode::FirstLast, NewYork);
    EXPECT_EQ(page.RebuildDstInfo(NewYork).End.Selector, LastSunday); // New York's own end, now shown
}

} // namespace
} // namespace velmora::engine
