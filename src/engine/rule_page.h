#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "dst.h"

namespace velmora::engine {

// The state of the Clock Adjust page: the daylight-saving flag and, per half of the rule, a group
// with its mode and the items of its six lists. The page carries a rule from the zone list (or a
// stored record) to a clock: load, edit, rebuild. The Configure dialog shows it; the loader and
// the command-line printer use it without a screen.
class RulePage {
public:
    enum class Half : std::size_t { Start = 0, End = 1 };
    // Which row of a group is chosen: First/Last Sunday, day of month, or none (a half that the
    // page cannot show).
    enum class Mode { FirstLast, DayOfMonth, None };
    // The lists of a group, in the order of Group::Items.
    enum List : std::size_t { FirstLastItem, FirstLastMonth, FirstLastTime, DayItem, DayMonth, DayTime };

    static constexpr int FirstLastCount = 2;
    static constexpr int MonthCount = 12;
    static constexpr int DayCount = 31;
    static constexpr int TimeCount = 48; // half-hours of a day

    struct Group {
        Mode Selected = Mode::FirstLast;
        // First, March, 12:00 am; 2, March, 12:00 am: what a new page shows.
        std::array<int, 6> Items{0, 2, 0, 1, 2, 0};

        friend bool operator==(const Group&, const Group&) = default;
    };

    static constexpr int ItemCount(List list) {
        switch (list) {
        case FirstLastItem:
            return FirstLastCount;
        case FirstLastMonth:
        case DayMonth:
            return MonthCount;
        case DayItem:
            return DayCount;
        case FirstLastTime:
        case DayTime:
            break;
        }
        return TimeCount;
    }

    bool Daylight() const { return FDaylight; }
    const Group& GroupOf(Half half) const { return FGroups.at(Index(half)); }

    // The "Daylight Savings Time" choice; the groups keep what they hold.
    void SetDaylight(bool daylight) { FDaylight = daylight; }
    // A row or a list item set from code: no change of the user's, so nothing else follows.
    void SetMode(Half half, Mode mode) { EditedGroup(half).Selected = mode; }
    void SetItem(Half half, List list, int item);

    // Shows a rule loaded for zone timeZone: the flag, then, unless the rule is off with no
    // transitions at all, both groups. A fixed-day half shows the day its Selector names (0 counts
    // as the 1st); a SundayOnOrAfter half leaves its group without a mode and its lists as they
    // are. Values outside the lists show the nearest item. Each half is also kept as it is, until
    // its group changes (see RebuildDstInfo).
    void LoadRule(const DstInfo& rule, std::int32_t timeZone);
    // LoadRule of the zone's default row. Throws std::out_of_range for a zone outside 0..130 (the
    // list then has no entry selected: "List index out of bounds (-1)"); nothing changes then.
    void LoadZoneRule(std::int32_t timeZone);

    // The user picks a row of a group (its radio button) or an item of one of its lists, while
    // zone timeZone is selected. A group whose loaded half had no mode to show starts from the
    // zone's default half first, when the page can show that, so that its lists never hold a rule
    // nobody chose. In the start group a list also picks its row; in the end group it does not.
    void ChooseMode(Half half, Mode mode, std::int32_t timeZone);
    void ChooseItem(Half half, List list, int item, std::int32_t timeZone);

    // The rule of a clock in zone timeZone as the page gives it: the zone's default row with
    // Enabled and the two transitions taken from the page (a SundayOnOrAfter half of the default
    // stays). A day-of-month choice sets Selector to the day and Day to its list item. A half that
    // LoadRule loaded for this zone and whose group still shows what it showed then is taken as it
    // was loaded, byte for byte, also where the page could not show it. Throws std::out_of_range
    // for a zone outside 0..130.
    DstInfo RebuildDstInfo(std::int32_t timeZone) const;

    friend bool operator==(const RulePage&, const RulePage&) = default;

private:
    // A loaded half and what its group showed right after the load.
    struct KeptHalf {
        DstRule Half;
        Group Shown;

        friend bool operator==(const KeptHalf&, const KeptHalf&) = default;
    };

    static constexpr std::size_t Index(Half half) { return static_cast<std::size_t>(half); }
    Group& EditedGroup(Half half) { return FGroups.at(Index(half)); }
    // The user is about to change a group: see ChooseMode.
    void GroupEdited(Half half, std::int32_t timeZone);

    bool FDaylight = false;
    std::array<Group, 2> FGroups{};
    std::array<std::optional<KeptHalf>, 2> FKept{};
    std::int32_t FKeptZone = -1;
};

} // namespace velmora::engine
