#include "zone_database.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "civil_days.h"

namespace velmora::engine {

namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = date::sys_seconds;

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// Local seconds after 1970-01-01 00:00 as a carried date-time.
ZoneDateTime FromLocalSeconds(std::int64_t local) {
    const std::int64_t days = civil::FloorDiv(local, SecondsPerDay);
    const std::int64_t ofDay = local - days * SecondsPerDay; // [0, 86399]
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

// One transition of the page's kind: the Sunday forms where the day is one, else the fixed day.
DstRule TransitionAt(std::int64_t localStandard) {
    const ZoneDateTime t = FromLocalSeconds(localStandard);
    DstRule rule{};
    rule.Month = static_cast<std::uint8_t>(t.Month);
    rule.Hour = static_cast<std::uint8_t>(t.Hour);
    rule.Minute = static_cast<std::uint8_t>(t.Minute);
    if (t.Weekday == 0 && t.Day <= 7) {
        rule.Selector = FirstSunday;
    } else if (t.Weekday == 0 && t.Day + 7 > MonthLength(t.Year, t.Month)) {
        rule.Selector = LastSunday;
    } else {
        rule.Selector = static_cast<std::int16_t>(t.Day);
    }
    rule.Day = static_cast<std::uint8_t>(t.Day - 1); // the page's day list item
    return rule;
}

} // namespace

const date::time_zone* FindDatabaseZone(std::string_view ianaName) noexcept {
    if (ianaName.empty()) {
        return nullptr;
    }
    try {
        const date::time_zone* zone = date::locate_zone(ianaName);
        // The zone's file is read on its first use: read it now, so that a later conversion of
        // this zone cannot fail.
        (void)zone->get_info(SysSeconds{});
        return zone;
    } catch (...) {
        return nullptr;
    }
}

ZoneDateTime DatabaseZoneTime(const date::time_zone& zone, std::int64_t utcSeconds, DatabasePeriod& period) {
    if (period.Zone != &zone || utcSeconds < period.Begin || utcSeconds >= period.End) {
        const date::sys_info info = zone.get_info(SysSeconds{Seconds{utcSeconds}});
        period = {&zone, info.begin.time_since_epoch().count(), info.end.time_since_epoch().count(),
                  info.offset.count()};
    }
    return FromLocalSeconds(utcSeconds + period.Offset);
}

ZoneDateTime DatabaseZoneTime(const date::time_zone& zone, std::int64_t utcSeconds) {
    DatabasePeriod period;
    return DatabaseZoneTime(zone, utcSeconds, period);
}

DatabaseYearRule DatabaseRuleForYear(const date::time_zone& zone, int year) {
    struct Change {
        std::int64_t At;    // UTC seconds
        std::int64_t After; // offset from then on, seconds
    };
    const SysSeconds first{Seconds{civil::DaysFromCivil(year, 1, 1) * SecondsPerDay}};
    const SysSeconds last{Seconds{civil::DaysFromCivil(std::int64_t{year} + 1, 1, 1) * SecondsPerDay}};
    date::sys_info info = zone.get_info(first);
    const std::int64_t initial = info.offset.count();
    std::vector<Change> changes;
    std::int64_t current = initial;
    while (info.end < last && changes.size() < 8) {
        info = zone.get_info(info.end);
        // A new period may change only the abbreviation or the daylight flag.
        if (info.offset.count() != current) {
            changes.push_back({info.begin.time_since_epoch().count(), info.offset.count()});
            current = info.offset.count();
        }
    }

    DatabaseYearRule result;
    if (changes.size() < 2) {
        return result; // none, or a change of the standard offset
    }
    result.DaylightSaving = true;
    if (changes.size() != 2 || changes[1].After != initial) {
        result.Expressible = false;
        return result;
    }
    // The higher of the two offsets is daylight time, also where the database flags the other
    // one (Dublin's winter).
    const std::int64_t standard = std::min(initial, changes[0].After);
    const std::int64_t daylight = std::max(initial, changes[0].After);
    const Change& start = changes[0].After == daylight ? changes[0] : changes[1];
    const Change& end = changes[0].After == daylight ? changes[1] : changes[0];
    result.Rule.Start = TransitionAt(start.At + standard);
    result.Rule.Start.Lead = 1;
    result.Rule.End = TransitionAt(end.At + standard);
    result.Rule.End.Lead = static_cast<std::uint8_t>(static_cast<std::int8_t>((daylight - standard) / 60));
    return result;
}

} // namespace velmora::engine
