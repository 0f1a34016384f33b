/*
 * Converts between instants and the time a clock shows, moves a planned instant in steps and
 * writes the results as short texts. An instant counts seconds from 1970-01-01 00:00 UTC; a wall
 * time is counted the same way from the clock's own date and time, so wall time minus instant is
 * the zone's offset. ClockOffsets wraps that difference as a function, through which
 * InstantsOfWallTime and StepPlan see the zone. ApplySettings must have filled the ClockZone
 * before, or its offsets do not count.
 */
#include "plan_time.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string_view>

#include "civil_days.h"
#include "clock_settings.h"
#include "decimal_text.h"

namespace velmora::engine {

namespace {

using civil::FloorDiv;
using civil::FloorMod;

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;
constexpr std::int64_t SecondsPerHour = 60 * 60;

// Three letters each, as people write them in a message (the caption macros keep their own names).
constexpr std::array<std::string_view, 7> WeekdayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// How far around a wall time the offsets are looked for: more than the largest offset of any zone
// (14 hours) plus a shift, either way.
constexpr int SearchHours = 30;

std::string TwoDigits(std::int64_t value) {
    // No terminating zero is written, so the string is built from the returned length. The 20
    // characters just hold the smallest 64-bit value with its sign.
    char text[decimal::MaxDigits];
    return std::string(text, decimal::WriteTwoDigits(text, value));
}

std::string Decimal(std::int64_t value) {
    char text[decimal::MaxDigits];
    return std::string(text, decimal::WriteDecimal(text, value));
}

// "Bombay" from "(GMT +05:30) Bombay", as the $CITY macro reads it.
std::string CityOfCaption(std::string_view caption) {
    const std::size_t close = caption.find(')');
    // With ")" as the last character, as in "(GMT)", close + 2 lies past the end and substr would
    // throw, so the whole caption serves as the city.
    if (close == std::string_view::npos || close + 2 > caption.size()) {
        return std::string(caption);
    }
    return std::string(caption.substr(close + 2));
}

} // namespace

// Months outside 1..12 carry into the year: month 13 of 2025 has month0 12 and counts as January
// 2026. Hours, minutes and seconds are simply added, so a minute of 90 is worth an hour and a
// half.
std::int64_t WallSeconds(const ZoneDateTime& t) {
    const std::int64_t month0 = std::int64_t{t.Month} - 1;
    const std::int64_t days = civil::DaysFromCivil(std::int64_t{t.Year} + FloorDiv(month0, 12),
                                                   static_cast<int>(FloorMod(month0, 12)) + 1, t.Day);
    return days * SecondsPerDay + std::int64_t{t.Hour} * SecondsPerHour + std::int64_t{t.Minute} * 60 + t.Second;
}

ZoneDateTime WallTimeOf(std::int64_t wallSeconds) {
    // Rounding down keeps the time of day non-negative before 1970: -1 gives day -1 and second
    // 86399, that is 23:59:59 on 31 December 1969.
    const std::int64_t days = FloorDiv(wallSeconds, SecondsPerDay);
    const std::int64_t ofDay = wallSeconds - days * SecondsPerDay; // [0, 86399]
    const civil::CivilDate date = civil::CivilFromDays(days);
    ZoneDateTime t;
    t.Year = static_cast<std::uint16_t>(date.Year);
    t.Month = static_cast<std::uint16_t>(date.Month);
    t.Day = static_cast<std::uint16_t>(date.Day);
    t.Weekday = civil::WeekdayFromDays(days);
    t.Hour = static_cast<std::int32_t>(ofDay / SecondsPerHour); // [0, 23]
    t.Minute = static_cast<std::int32_t>(ofDay / 60 % 60);      // [0, 59]
    t.Second = static_cast<std::int32_t>(ofDay % 60);           // [0, 59]
    return t;
}

ClockReading ReadingAtUtc(std::int64_t utcSeconds, std::int32_t biasMinutes) {
    // The bias is UTC minus local time, hence the subtraction: a bias of -330 puts the local time
    // 5 h 30 min ahead of UTC.
    const ZoneDateTime local = WallTimeOf(utcSeconds - std::int64_t{biasMinutes} * 60);
    ClockReading reading;
    reading.Year = local.Year;
    reading.Month = local.Month;
    reading.Day = local.Day;
    reading.Weekday = local.Weekday;
    reading.Hour = local.Hour;
    reading.Minute = local.Minute;
    reading.Second = local.Second;
    reading.BiasMinutes = biasMinutes;
    return reading;
}

ZoneDateTime ZoneTimeAt(const ClockSettings& settings, const ClockZone& zone, std::int64_t utcSeconds) {
    // A reading on a machine that runs on UTC: local time and bias give back the same instant
    // whatever the bias, so the zone's time depends on the instant alone.
    return ZoneNow(settings, zone, ReadingAtUtc(utcSeconds, 0));
}

// The returned function holds references, so settings and zone must outlive it, and later changes
// to them show in its results.
OffsetFunction ClockOffsets(const ClockSettings& settings, const ClockZone& zone) {
    return [&settings, &zone](std::int64_t utcSeconds) {
        return WallSeconds(ZoneTimeAt(settings, zone, utcSeconds)) - utcSeconds;
    };
}

// Returns the instants in ascending order. When clocks go back from -4 h to -5 h at 06:00 UTC,
// wall time 01:30 gives 05:30 and 06:30 UTC, and both pass the check. When they go forward at
// 07:00 UTC, 02:30 gives 06:30 and 07:30 UTC, neither has the offset it was made with, and the
// result is empty.
std::vector<std::int64_t> InstantsOfWallTime(std::int64_t wallSeconds, const OffsetFunction& offsetAt) {
    // Every offset the zone has near that wall time; each gives one candidate instant, which
    // counts when the zone really has that offset then.
    std::set<std::int64_t> offsets;
    for (int hour = -SearchHours; hour <= SearchHours; ++hour) {
        offsets.insert(offsetAt(wallSeconds + hour * SecondsPerHour));
    }
    std::set<std::int64_t> instants;
    for (const std::int64_t offset : offsets) {
        const std::int64_t candidate = wallSeconds - offset;
        if (offsetAt(candidate) == offset) {
            instants.insert(candidate);
        }
    }
    return {instants.begin(), instants.end()};
}

// Quarters and hours move the instant itself, whatever the offset does. Days keep the wall time
// instead, so a step across a change of offset may last 23 or 25 hours.
std::int64_t StepPlan(std::int64_t planned, PlanStep step, int notches, const OffsetFunction& offsetAt) {
    switch (step) {
    case PlanStep::Quarter:
        return planned + std::int64_t{notches} * 15 * 60;
    case PlanStep::Hour:
        return planned + std::int64_t{notches} * SecondsPerHour;
    case PlanStep::Day:
        break;
    }
    const std::int64_t direction = notches < 0 ? -1 : 1;
    // One day at a time, each from the result of the last: if 02:30 is skipped and the plan lands
    // on 03:30, the following days keep 03:30.
    for (int i = 0; i < std::abs(notches); ++i) {
        const std::int64_t plainDay = planned + direction * SecondsPerDay;
        const std::int64_t wall = planned + offsetAt(planned) + direction * SecondsPerDay;
        const std::vector<std::int64_t> instants = InstantsOfWallTime(wall, offsetAt);
        // A skipped wall time: as far as a plain day.
        std::int64_t next = plainDay;
        // Needed because next starts at plainDay, at distance 0: without the flag no instant could
        // ever be nearer, and the wall time would not be kept.
        bool found = false;
        for (const std::int64_t instant : instants) { // ascending: the earlier one wins a tie
            if (!found || std::abs(instant - plainDay) < std::abs(next - plainDay)) {
                next = instant;
                found = true;
            }
        }
        planned = next;
    }
    return planned;
}

// Days are split off first: 95400 seconds are 1590 minutes and give "+1 day 2:30". Zero gives
// "+0:00".
std::string OffsetMark(std::int64_t seconds) {
    std::string mark = seconds < 0 ? "\xE2\x88\x92" : "+";
    const std::int64_t minutes = (seconds < 0 ? -seconds : seconds) / 60; // cut off, not rounded
    const std::int64_t days = minutes / (24 * 60);
    if (days > 0) {
        mark += Decimal(days) + (days == 1 ? " day " : " days ");
    }
    mark += Decimal(minutes / 60 % 24) + ":" + TwoDigits(minutes % 60);
    return mark;
}

std::string DayTimeText(const ZoneDateTime& t, bool hour24) {
    // The remainders here and for the month keep the table indexes in range for odd fields:
    // weekday 7 reads as "Sun", month 0 as "Dec".
    std::string text(WeekdayAbbreviations[static_cast<std::size_t>(FloorMod(t.Weekday, 7))]);
    text += ' ';
    text += Decimal(t.Day);
    text += ' ';
    text += MonthAbbreviations[static_cast<std::size_t>(FloorMod(std::int64_t{t.Month} - 1, 12))];
    text += ' ';
    text += FormatTimeText(t, hour24, false);
    return text;
}

std::string GmtOffsetText(std::int64_t offsetSeconds) {
    if (offsetSeconds == 0) {
        return "GMT";
    }
    // The sign is taken off before dividing, so that hours and minutes both come out non-negative:
    // -12600 gives 210 minutes and "GMT -03:30".
    const std::int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    return std::string("GMT ") + (offsetSeconds < 0 ? '-' : '+') + TwoDigits(minutes / 60) + ":" +
           TwoDigits(minutes % 60);
}

std::string CopyLine(const ClockSettings& settings, const ClockZone& zone, std::int64_t utcSeconds) {
    const ZoneDateTime t = ZoneTimeAt(settings, zone, utcSeconds);
    const std::string city =
        settings.CityString.empty() ? CityOfCaption(settings.TimeZoneCaption) : settings.CityString;
    // The offset comes from the very time shown, so it includes any daylight-saving shift in force
    // at that instant, unlike the one in the caption.
    return DayTimeText(t, settings.Hour24) + "  " + city + " (" + GmtOffsetText(WallSeconds(t) - utcSeconds) + ")";
}

// The reading's fields are taken as they are, without its bias, since they already hold local
// time.
std::string PlannedLocalText(const ClockReading& local) {
    ZoneDateTime t;
    t.Year = local.Year;
    t.Month = local.Month;
    t.Day = local.Day;
    t.Weekday = local.Weekday;
    t.Hour = local.Hour;
    t.Minute = local.Minute;
    t.Second = local.Second;
    return DayTimeText(t, true);
}

} // namespace velmora::engine
