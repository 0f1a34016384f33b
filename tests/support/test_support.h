#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/clock_settings.h"
#include "engine/clock_texts.h"
#include "engine/clock_zone.h"
#include "engine/zone_time.h"

namespace velmora::engine {

// A date-time whose weekday comes from std::chrono, so that tables need not spell it out.
inline ZoneDateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    ZoneDateTime t;
    t.Year = static_cast<std::uint16_t>(year);
    t.Month = static_cast<std::uint16_t>(month);
    t.Day = static_cast<std::uint16_t>(day);
    t.Weekday = static_cast<std::int32_t>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    return t;
}

inline ClockReading ReadingOf(const ZoneDateTime& t, std::int32_t biasMinutes, std::int32_t millisecond = 0) {
    return {t.Year, t.Month, t.Day, t.Weekday, t.Hour, t.Minute, t.Second, millisecond, biasMinutes};
}

// A clock's settings with what it derives from them, as a clock window holds both.
struct TestClock : ClockSettings {
    ClockZone Zone;
};

inline void DeriveOffsets(TestClock& clock) {
    DeriveOffsets(clock, clock.Zone);
}
inline bool UsesTimeZoneDatabase(const TestClock& clock) {
    return UsesTimeZoneDatabase(clock.Zone);
}
inline ZoneDateTime ZoneNow(const TestClock& clock, const ClockReading& reading) {
    return ZoneNow(clock, clock.Zone, reading);
}

// Test names from the Name field of a table row.
struct RowName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& row) const { return row.param.Name; }
};

// Readable failure output for GoogleTest.
inline void PrintTo(const ZoneDateTime& t, std::ostream* os) {
    *os << t.Year << '-' << t.Month << '-' << t.Day << " wd" << t.Weekday << ' ' << t.Hour << ':' << t.Minute << ':'
        << t.Second;
}

} // namespace velmora::engine
