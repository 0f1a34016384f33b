/*
 * Finds the next moment at which a clock's offset from UTC changes, and puts that change into
 * words. NextClockChange chooses between two searches, one through the periods of the time-zone
 * database, the other through the transitions of the clock's own rule. Both give a ClockChange
 * whose WallBefore is read with the old offset. ClockChangeTip runs the search first, then builds
 * the sentence, and for a near change adds the gaps to local time on either side. Instants are UTC
 * seconds; wall and standard times are the same count shifted by an offset, so the two kinds must
 * not be compared without that shift.
 */
#include "next_change.h"

#include <date/tz.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "civil_days.h"
#include "clock_settings.h"
#include "clock_zone.h"
#include "decimal_text.h"
#include "dst.h"
#include "texts.h"

namespace velmora::engine {

namespace {

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

std::int64_t DayNumberOf(const ZoneDateTime& t) {
    return civil::DaysFromCivil(t.Year, t.Month, t.Day);
}

// Seconds after 1970-01-01 00:00 of a wall-clock reading of the zone as a carried date-time.
ZoneDateTime FromWallSeconds(std::int64_t wall) {
    // Floored, not truncated, so that times before 1970 work too: -1 gives day -1 and second
    // 86399, which is 23:59:59 on 31 December 1969.
    const std::int64_t days = civil::FloorDiv(wall, SecondsPerDay);
    const std::int64_t ofDay = wall - days * SecondsPerDay; // [0, 86399]
    const civil::CivilDate date = civil::CivilFromDays(days);
    ZoneDateTime t;
    t.Year = static_cast<std::uint16_t>(date.Year);
    t.Month = static_cast<std::uint16_t>(date.Month);
    t.Day = static_cast<std::uint16_t>(date.Day);
    t.Weekday = civil::WeekdayFromDays(days);
    t.Hour = static_cast<std::int32_t>(ofDay / 3600);      // [0, 23]
    t.Minute = static_cast<std::int32_t>(ofDay / 60 % 60); // [0, 59]
    t.Second = static_cast<std::int32_t>(ofDay % 60);      // [0, 59]
    return t;
}

// Walks from one database period to the next until the offset differs. A period's end is
// exclusive, so a change found here lies strictly after utc.
std::optional<ClockChange> NextDatabaseChange(const date::time_zone& zone, std::int64_t utc) {
    using date::sys_seconds;
    const std::int64_t horizon = utc + ChangeHorizonSeconds;
    date::sys_info info = zone.get_info(sys_seconds{std::chrono::seconds{utc}});
    // A new period may change only the abbreviation or the daylight flag; a year holds a few.
    for (int periods = 0; periods < 64; ++periods) {
        const std::int64_t end = info.end.time_since_epoch().count();
        // An end exactly on the horizon still counts.
        if (end > horizon) {
            return std::nullopt;
        }
        const date::sys_info next = zone.get_info(info.end);
        if (next.offset != info.offset) {
            ClockChange change;
            change.At = end;
            change.OffsetBefore = info.offset.count();
            change.OffsetAfter = next.offset.count();
            // Read with the old offset: a change at 01:00 UTC from an offset of 3600 gives 02:00,
            // whatever the new offset is.
            change.WallBefore = FromWallSeconds(end + change.OffsetBefore);
            return change;
        }
        info = next;
    }
    return std::nullopt;
}

// Whether the rule puts the standard date-time at `standard` seconds in daylight time.
bool InDaylightTime(const DstInfo& rule, std::int64_t standard) {
    ZoneDateTime t = FromWallSeconds(standard);
    const ZoneDateTime before = t;
    // The state is told by whether the rule alters the reading, which shows nothing when the shift
    // is zero; NextRuleChange returns before that case gets here.
    ApplyDaylightSaving(rule, t);
    return !(t == before);
}

// Collects the rule's transitions of two years in standard seconds, sorts them, and takes the
// first one ahead that really switches the state.
std::optional<ClockChange> NextRuleChange(const ClockSettings& settings, const ClockZone& zone, std::int64_t utc) {
    const DstInfo& rule = settings.DstInfo;
    const std::int64_t shift = std::int64_t{rule.ShiftMinutes()} * 60;
    if (!rule.Enabled() || shift == 0) {
        return std::nullopt;
    }
    // The zone's standard time is UTC plus the offset of its caption; transitions are standard times.
    const std::int64_t offset = std::int64_t{zone.OffsetHours} * 3600 + std::int64_t{zone.OffsetMinutes} * 60;
    // Transitions are compared in standard time, so the current instant is moved there first.
    // Hours and minutes of the offset must have the same sign: -3 and -30 give -12600.
    const std::int64_t standardNow = utc + offset;
    // The year is the zone's, not that of UTC: at 20:00 UTC on 31 December a zone at +05:30 is
    // already in the next year.
    const int year = static_cast<int>(civil::CivilFromDays(civil::FloorDiv(standardNow, SecondsPerDay)).Year);
    // The horizon reaches into the next year at most: the transitions of this year and the next
    // cover it.
    std::vector<std::int64_t> candidates; // standard seconds
    for (int y = year; y <= year + 1; ++y) {
        for (const DstRule* half : {&rule.Start, &rule.End}) {
            const DstMoment m = TransitionMoment(*half, y);
            if (m.Month < 1 || m.Month > 12) {
                continue; // a hand-edited month the rule's comparison never reaches
            }
            const std::int64_t days = civil::DaysFromCivil(y, static_cast<int>(m.Month), m.Day);
            candidates.push_back(days * SecondsPerDay + m.Hour * 3600 + m.Minute * 60);
        }
    }
    // Within a year the end may come before the start, so the first match is the earliest only
    // after sorting.
    std::sort(candidates.begin(), candidates.end());
    for (const std::int64_t at : candidates) {
        // A transition at this very second counts as past, as in the database search. The horizon
        // is measured in UTC, hence the offset is taken off.
        if (at <= standardNow || at - offset > utc + ChangeHorizonSeconds) {
            continue;
        }
        // Only a real change of state counts: a start and an end at the same moment, or a
        // transition the comparison passes over, change nothing.
        const bool before = InDaylightTime(rule, at - 60);
        // Transitions fall on whole minutes, so a minute earlier is still on the old side.
        const bool after = InDaylightTime(rule, at);
        if (before == after) {
            continue;
        }
        ClockChange change;
        change.At = at - offset;
        // With an offset of -18000, a shift of 3600 and an end at 01:00 standard time, At is 06:00
        // UTC, the offset goes from -14400 to -18000, and WallBefore reads 02:00.
        change.OffsetBefore = offset + (before ? shift : 0);
        change.OffsetAfter = offset + (after ? shift : 0);
        change.WallBefore = FromWallSeconds(change.At + change.OffsetBefore);
        return change;
    }
    return std::nullopt;
}

std::string TwoDigits(std::int64_t value) {
    char text[decimal::MaxDigits + 1];
    return std::string(text, static_cast<std::size_t>(decimal::WriteTwoDigits(text, value)));
}

std::string Count(std::int64_t n, std::string_view unit) {
    std::string text = std::to_string(n);
    text.append(" ").append(unit);
    if (n != 1) {
        text.push_back('s');
    }
    return text;
}

} // namespace

std::optional<ClockChange> NextClockChange(const ClockSettings& settings, const ClockZone& zone,
                                           std::int64_t utcSeconds) {
    if (!zone.OffsetsDerived) {
        return std::nullopt;
    }
    // DatabaseZone is dereferenced only behind this check; other clocks fall through to their own
    // rule.
    if (UsesTimeZoneDatabase(zone)) {
        return NextDatabaseChange(*zone.DatabaseZone, utcSeconds);
    }
    return NextRuleChange(settings, zone, utcSeconds);
}

std::string DurationText(std::int64_t seconds) {
    const std::int64_t magnitude = seconds < 0 ? -seconds : seconds;
    const std::int64_t hours = magnitude / 3600;
    const std::int64_t minutes = magnitude / 60 % 60;
    const std::int64_t rest = magnitude % 60;
    std::string text;
    const auto add = [&text](std::string part) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text += part;
    };
    if (hours != 0) {
        add(Count(hours, "hour"));
    }
    if (minutes != 0) {
        add(Count(minutes, "minute"));
    }
    // Zero parts are left out, but the text is never empty: 3605 gives "1 hour 5 seconds" and 0
    // gives "0 seconds".
    if (rest != 0 || text.empty()) {
        add(Count(rest, "second"));
    }
    return text;
}

std::string ClockChangeSentence(const ClockChange& change, std::int64_t utcNow) {
    // Not zero for a change that NextClockChange returns, so "back" needs no further test.
    const std::int64_t amount = change.OffsetAfter - change.OffsetBefore;
    const ZoneDateTime& at = change.WallBefore;
    std::string text = amount > 0 ? "Clocks go forward " : "Clocks go back ";
    text += DurationText(amount);
    text.append(" on ").append(WeekdayNames[static_cast<std::size_t>(at.Weekday)]);
    text.append(" ").append(std::to_string(at.Day));
    text.append(" ").append(MonthNames[at.Month]);
    text.append(" ").append(std::to_string(at.Year));
    text.append(" at ").append(TwoDigits(at.Hour)).append(":").append(TwoDigits(at.Minute));
    if (at.Second != 0) {
        text.append(":").append(TwoDigits(at.Second));
    }
    // Until the change the clock keeps OffsetBefore, so its date now follows from it.
    const std::int64_t days =
        DayNumberOf(at) - civil::FloorDiv(utcNow + change.OffsetBefore, SecondsPerDay); // [0, 366] ahead
    // Calendar days are counted, not spans of 24 hours: at 23:00 on Saturday, a change at 02:00 on
    // Sunday is "tomorrow".
    if (days <= 0) {
        text += " (today)";
    } else if (days == 1) {
        text += " (tomorrow)";
    } else {
        text += " (in " + std::to_string(days) + " days)";
    }
    return text;
}

std::string LocalGapText(std::int64_t clockMinusLocalSeconds) {
    if (clockMinusLocalSeconds == 0) {
        return "same time as local time";
    }
    return DurationText(clockMinusLocalSeconds) + (clockMinusLocalSeconds > 0 ? " ahead of" : " behind") +
           " local time";
}

std::int64_t ClockMinusLocalSeconds(const ZoneDateTime& clock, const ClockReading& reading) {
    const std::int64_t clockSeconds =
        DayNumberOf(clock) * SecondsPerDay + std::int64_t{clock.Hour} * 3600 + clock.Minute * 60 + clock.Second;
    // Counting months from zero lets a month outside 1 to 12 carry into the year: 13 becomes
    // January of the next year, 0 December of the previous one.
    const std::int64_t month0 = std::int64_t{reading.Month} - 1;
    const std::int64_t readingDays =
        civil::DaysFromCivil(std::int64_t{reading.Year} + civil::FloorDiv(month0, 12),
                             static_cast<int>(civil::FloorMod(month0, 12)) + 1, reading.Day);
    const std::int64_t localSeconds =
        readingDays * SecondsPerDay + std::int64_t{reading.Hour} * 3600 + reading.Minute * 60 + reading.Second;
    return clockSeconds - localSeconds;
}

std::string ClockChangeTip(const ClockSettings& settings, const ClockZone& zone, std::int64_t utcNow,
                           const LocalOffsetAt& localOffset) {
    const std::optional<ClockChange> change = NextClockChange(settings, zone, utcNow);
    if (!change) {
        return {};
    }
    std::string tip = ClockChangeSentence(*change, utcNow);
    // Calling an empty std::function throws, so without localOffset the tip ends after the
    // sentence.
    if (change->At - utcNow <= ChangeSoonSeconds && localOffset) {
        // The machine may change its own offset at the same instant: each side is compared with
        // the local time of that side.
        const std::int64_t before = change->OffsetBefore - localOffset(change->At - 1);
        // At already has the new offset and At - 1 is the last second of the old one. If the clock
        // goes from 3600 to 7200 while the machine stays at 0, the gaps are 1 hour and 2 hours.
        const std::int64_t after = change->OffsetAfter - localOffset(change->At);
        tip += "\nBefore the change: " + LocalGapText(before);
        tip += "\nAfter the change: " + LocalGapText(after);
    }
    return tip;
}

} // namespace velmora::engine
