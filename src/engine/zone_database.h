#pragma once

#include <cstdint>
#include <string_view>

#include "dst.h"
#include "zone_time.h"

namespace date {
class time_zone;
}

namespace velmora::engine {

// The system time-zone database (/usr/share/zoneinfo), read through date/tz.h. Its API is the
// C++20 std::chrono zone API under another namespace.

// The database's zone (or link) named ianaName, with its rules already read; nullptr when the
// name is empty, the database has no such zone or its file cannot be read. Never throws.
const date::time_zone* FindDatabaseZone(std::string_view ianaName) noexcept;

// One period of a database zone with a single UTC offset: [Begin, End) in seconds after
// 1970-01-01 00:00 UTC. Kept from one conversion to the next, it spares the look-up while the
// instants stay inside it. Filled only by DatabaseZoneTime.
struct DatabasePeriod {
    const date::time_zone* Zone = nullptr; // nullptr: holds nothing
    std::int64_t Begin = 0;
    std::int64_t End = 0;
    std::int64_t Offset = 0; // seconds east of UTC
};

// The zone's wall-clock date and time at utcSeconds after 1970-01-01 00:00 UTC, weekday included.
// period is looked at first and refilled when it does not cover the instant.
ZoneDateTime DatabaseZoneTime(const date::time_zone& zone, std::int64_t utcSeconds, DatabasePeriod& period);
ZoneDateTime DatabaseZoneTime(const date::time_zone& zone, std::int64_t utcSeconds);

// The zone's daylight saving in one calendar year as a DstInfo rule: transition times in the
// zone's standard time, as the rule's evaluation reads them.
struct DatabaseYearRule {
    // The zone moves its clocks and comes back within the year.
    bool DaylightSaving = false;
    // Rule holds the year's one start and one end. False when the year has some other pattern
    // (several periods, a change that stays); Rule is then all zero.
    bool Expressible = true;
    DstInfo Rule{};
};
DatabaseYearRule DatabaseRuleForYear(const date::time_zone& zone, int year);

} // namespace velmora::engine
