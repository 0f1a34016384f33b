#pragma once

#include <cstdint>
#include <string>

namespace velmora::engine {

struct ClockSettings;
struct ClockZone;

// The broken-down date and time of one tick. Before NormaliseDateTime, Hour, Minute and Second
// may hold any value.
struct ZoneDateTime {
    std::uint16_t Year = 0;
    std::uint16_t Month = 1;  // 1..12
    std::uint16_t Day = 1;    // 1..length of the month
    std::int32_t Weekday = 0; // 0 = Sunday .. 6 = Saturday
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;

    friend bool operator==(const ZoneDateTime&, const ZoneDateTime&) = default;
};

// One reading of the machine's clock: the local date and time with its weekday, and the
// machine's bias to UTC at that same instant, in minutes (UTC = local time + BiasMinutes).
struct ClockReading {
    std::uint16_t Year = 2000;
    std::uint16_t Month = 1;
    std::uint16_t Day = 1;
    std::int32_t Weekday = 6;
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;
    std::int32_t Millisecond = 0;
    std::int32_t BiasMinutes = 0;

    friend bool operator==(const ClockReading&, const ClockReading&) = default;
};

bool IsLeapYear(int year);
int MonthLength(int year, int month);

// Brings every field into range by carrying (floor division, Gregorian leap years).
void NormaliseDateTime(ZoneDateTime& t);

// The reading's instant in seconds after 1970-01-01 00:00 UTC (milliseconds dropped).
std::int64_t UtcSecondsOf(const ClockReading& reading);

// The zone's wall-clock date and time for a reading. A clock that follows the time-zone database
// (UsesTimeZoneDatabase) gets its database zone's time at the reading's UTC instant. Otherwise:
// local time to UTC with the reading's bias, plus the zone's offset, plus the daylight-saving
// shift when the clock's rule is in force.
ZoneDateTime ZoneNow(const ClockSettings& settings, const ClockZone& zone, const ClockReading& reading);

// "07:05", "12:00:00 AM", ...
std::string FormatTimeText(const ZoneDateTime& t, bool hour24, bool showSeconds);

} // namespace velmora::engine
