#include "engine/rule_page.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/zone_list.h"

namespace velmora::engine {

namespace {

using Group = RulePage::Group;
using List = RulePage::List;
using Mode = RulePage::Mode;

int MonthItem(int month) {
    return std::clamp(month, 1, RulePage::MonthCount) - 1; // [0, 11]
}

int TimeItem(int hour, int minute) {
    return std::clamp(hour, 0, 23) * 2 + (minute != 0 ? 1 : 0); // [0, 47]
}

void SetTime(DstRule& half, int item) {
    half.Hour = static_cast<std::uint8_t>(item / 2);          // [0, 23]
    half.Minute = static_cast<std::uint8_t>((item % 2) * 30); // 0 or 30
}

void ShowHalf(Group& group, const DstRule& half) {
    if (half.Selector >= 0) {
        // A fixed day lives in Selector; 0 counts as the 1st.
        group.Selected = Mode::DayOfMonth;
        group.Items[List::DayItem] = std::clamp<int>(half.Selector, 1, RulePage::DayCount) - 1;
        group.Items[List::DayMonth] = MonthItem(half.Month);
        group.Items[List::DayTime] = TimeItem(half.Hour, half.Minute);
    } else if (half.Selector >= LastSunday) {
        group.Selected = Mode::FirstLast;
        group.Items[List::FirstLastItem] = -(half.Selector + 1); // [0, 1]
        group.Items[List::FirstLastMonth] = MonthItem(half.Month);
        group.Items[List::FirstLastTime] = TimeItem(half.Hour, half.Minute);
    } else {
        // SundayOnOrAfter cannot be shown: no mode, the lists keep what they hold.
        group.Selected = Mode::None;
    }
}

void ReadHalf(const Group& group, DstRule& half) {
    if (half.Selector <= SundayOnOrAfter) {
        return; // the page cannot express this form; the default stands
    }
    const auto& items = group.Items;
    if (group.Selected == Mode::FirstLast) {
        half.Selector = static_cast<std::int16_t>(-items[List::FirstLastItem] - 1); // -1 or -2
        half.Month = static_cast<std::uint8_t>(items[List::FirstLastMonth] + 1);
        SetTime(half, items[List::FirstLastTime]);
    } else {
        // Also a group without a mode. The evaluation takes a fixed day from Selector; Day
        // carries the same choice as a list item for readers of the stored record.
        const int day = items[List::DayItem]; // [0, 30]
        half.Selector = static_cast<std::int16_t>(day + 1);
        half.Day = static_cast<std::uint8_t>(day);
        half.Month = static_cast<std::uint8_t>(items[List::DayMonth] + 1);
        SetTime(half, items[List::DayTime]);
    }
}

bool ListedZone(std::int32_t timeZone) {
    return timeZone >= 0 && timeZone < ZoneCount;
}

} // namespace

void RulePage::SetItem(Half half, List list, int item) {
    EditedGroup(half).Items.at(list) = std::clamp(item, 0, ItemCount(list) - 1);
}

void RulePage::LoadRule(const DstInfo& rule, std::int32_t timeZone) {
    FDaylight = rule.Enabled();
    // A rule that is off still shows its own transitions, so that a clock's switched-off rule is
    // neither lost nor replaced by another clock's. Only a rule without any (the default of a zone
    // without daylight saving, both months 0) leaves the groups as they are.
    if (!rule.Enabled() && rule.Start.Month == 0 && rule.End.Month == 0) {
        return;
    }
    ShowHalf(EditedGroup(Half::Start), rule.Start);
    ShowHalf(EditedGroup(Half::End), rule.End);
    FKept = {KeptHalf{rule.Start, GroupOf(Half::Start)}, KeptHalf{rule.End, GroupOf(Half::End)}};
    FKeptZone = timeZone;
}

void RulePage::LoadZoneRule(std::int32_t timeZone) {
    if (!ListedZone(timeZone)) {
        // As the zone list tells it: a zone outside the list leaves no entry selected.
        throw std::out_of_range("List index out of bounds (-1)");
    }
    LoadRule(DefaultDst(timeZone), timeZone);
}

void RulePage::GroupEdited(Half half, std::int32_t timeZone) {
    std::optional<KeptHalf>& kept = FKept.at(Index(half));
    if (!kept || kept->Half.Selector >= LastSunday) {
        return; // the group showed the half; the user's change applies to what it showed
    }
    kept.reset();
    if (!ListedZone(timeZone)) {
        return;
    }
    // The group's lists still hold what an earlier rule left there: the change starts from the
    // zone's default half, when the page can show that.
    const DstInfo defaults = DefaultDst(timeZone);
    const DstRule& start = half == Half::Start ? defaults.Start : defaults.End;
    if (start.Selector < LastSunday) {
        return; // the rebuild keeps the default's half anyway
    }
    ShowHalf(EditedGroup(half), start);
}

void RulePage::ChooseMode(Half half, Mode mode, std::int32_t timeZone) {
    GroupEdited(half, timeZone);
    SetMode(half, mode);
}

void RulePage::ChooseItem(Half half, List list, int item, std::int32_t timeZone) {
    GroupEdited(half, timeZone);
    SetItem(half, list, item);
    // Only the start group's lists pick their row.
    if (half == Half::Start) {
        SetMode(half, list <= List::FirstLastTime ? Mode::FirstLast : Mode::DayOfMonth);
    }
}

DstInfo RulePage::RebuildDstInfo(std::int32_t timeZone) const {
    DstInfo rule = DefaultDst(timeZone);
    const auto kept = [this, timeZone](Half half) -> const DstRule* {
        const std::optional<KeptHalf>& k = FKept.at(Index(half));
        return timeZone == FKeptZone && k && GroupOf(half) == k->Shown ? &k->Half : nullptr;
    };
    if (const DstRule* start = kept(Half::Start)) {
        rule.Start = *start;
    } else {
        ReadHalf(GroupOf(Half::Start), rule.Start);
    }
    // Enabled is the check box's, also over a kept half; a kept end half brings its own shift.
    rule.Start.Lead = FDaylight ? 1 : 0;
    if (const DstRule* end = kept(Half::End)) {
        rule.End = *end;
    } else {
        ReadHalf(GroupOf(Half::End), rule.End);
    }
    return rule;
}

} // namespace velmora::engine
