#include "zone_time.h"

#include "civil_days.h"
#include "clock_settings.h"
#include "clock_zone.h"
#include "decimal_text.h"
#include "dst.h"
#include "texts.h"
#include "zone_database.h"

namespace velmora::engine {

namespace {

using civil::FloorDiv;
using civil::FloorMod;

bool IsLeap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Moves the date by d days. A Day or Month out of range (from a hand-made value) is carried
// as well: the month into the year, the day into the months.
void CarryDays(ZoneDateTime& t, std::int64_t d) {
    const std::int64_t day = std::int64_t{t.Day} + d;
    // Nearly every tick stays within its month.
    if (t.Month >= 1 && t.Month <= 12 && day >= 1 && day <= MonthLength(t.Year, t.Month)) {
        t.Day = static_cast<std::uint16_t>(day);
        return;
    }
    // Across a month or year end: count from the 1st of the month in days and back. This gives
    // the same date as stepping month by month, for any d.
    const std::int64_t month0 = std::int64_t{t.Month} - 1;
    const civil::CivilDate date = civil::CivilFromDays(civil::DaysFromCivil(
        std::int64_t{t.Year} + FloorDiv(month0, 12), static_cast<int>(FloorMod(month0, 12)) + 1, day));
    // The year wraps past 65535 (reachable only with offsets of thousands of years).
    t.Year = static_cast<std::uint16_t>(date.Year);
    t.Month = static_cast<std::uint16_t>(date.Month);
    t.Day = static_cast<std::uint16_t>(date.Day);
}

// The carry on 64-bit fields, so that no sum of a reading, an offset and a bias can overflow.
void Carry(ZoneDateTime& t, std::int64_t hour, std::int64_t minute, std::int64_t second) {
    minute += FloorDiv(second, 60);
    t.Second = static_cast<std::int32_t>(FloorMod(second, 60)); // [0, 59]
    hour += FloorDiv(minute, 60);
    t.Minute = static_cast<std::int32_t>(FloorMod(minute, 60)); // [0, 59]
    const std::int64_t d = FloorDiv(hour, 24);                  // [-2, 2] for real zones and biases
    t.Hour = static_cast<std::int32_t>(FloorMod(hour, 24));     // [0, 23]
    t.Weekday = static_cast<std::int32_t>(FloorMod(std::int64_t{t.Weekday} + d, 7)); // [0, 6]
    CarryDays(t, d);
}

} // namespace

bool IsLeapYear(int year) {
    return IsLeap(year);
}

int MonthLength(int year, int month) {
    const std::int64_t month0 = std::int64_t{month} - 1;
    const auto index = static_cast<std::size_t>(FloorMod(month0, 12)); // [0, 11]
    if (index == 1 && IsLeap(std::int64_t{year} + FloorDiv(month0, 12))) {
        return 29;
    }
    return MonthDays[index];
}

void NormaliseDateTime(ZoneDateTime& t) {
    Carry(t, t.Hour, t.Minute, t.Second);
}

std::int64_t UtcSecondsOf(const ClockReading& reading) {
    const std::int64_t month0 = std::int64_t{reading.Month} - 1;
    const std::int64_t days = civil::DaysFromCivil(std::int64_t{reading.Year} + FloorDiv(month0, 12),
                                                   static_cast<int>(FloorMod(month0, 12)) + 1, reading.Day);
    // Local time + bias = UTC; both come from the same instant of the reading.
    return days * 86400 + std::int64_t{reading.Hour} * 3600 +
           (std::int64_t{reading.Minute} + reading.BiasMinutes) * 60 + reading.Second;
}

ZoneDateTime ZoneNow(const ClockSettings& settings, const ClockZone& zone, const ClockReading& reading) {
    // The database's zone gives the time of the reading's UTC instant directly: neither the
    // caption's offset, nor DstInfo, nor the machine's own daylight saving plays a part.
    if (UsesTimeZoneDatabase(zone)) {
        return DatabaseZoneTime(*zone.DatabaseZone, UtcSecondsOf(reading), zone.DatabasePeriod);
    }
    ZoneDateTime t;
    t.Year = reading.Year;
    t.Month = reading.Month;
    t.Day = reading.Day;
    t.Weekday = reading.Weekday;
    // Local time + bias = UTC; + the zone's offset = the zone's standard time. Milliseconds are
    // dropped. Settings never applied show the local time unchanged.
    const std::int64_t bias = zone.OffsetsDerived ? reading.BiasMinutes : 0;
    Carry(t, std::int64_t{reading.Hour} + zone.OffsetHours, std::int64_t{reading.Minute} + zone.OffsetMinutes + bias,
          reading.Second);
    ApplyDaylightSaving(settings.DstInfo, t);
    NormaliseDateTime(t);
    return t;
}

std::string FormatTimeText(const ZoneDateTime& t, bool hour24, bool showSeconds) {
    std::int64_t hour = t.Hour;
    if (!hour24) {
        hour = FloorMod(hour, 12); // [0, 11]
        if (hour == 0) {
            hour = 12;
        }
    }
    char text[3 * (decimal::MaxDigits + 1) + 3];
    char* p = text + decimal::WriteTwoDigits(text, hour);
    *p++ = ':';
    p += decimal::WriteTwoDigits(p, t.Minute);
    if (showSeconds) {
        *p++ = ':';
        p += decimal::WriteTwoDigits(p, t.Second);
    }
    if (!hour24) {
        *p++ = ' ';
        *p++ = t.Hour < 12 ? 'A' : 'P';
        *p++ = 'M';
    }
    return std::string(text, p);
}

} // namespace velmora::engine
