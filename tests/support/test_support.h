#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "engine/clock_settings.h"
#include "engine/clock_texts.h"
#include "engine/clock_zone.h"
#include "engine/next_change.h"
#include "engine/plan_time.h"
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
inline std::optional<ClockChange> NextClockChange(const TestClock& clock, std::int64_t utcSeconds) {
    return NextClockChange(clock, clock.Zone, utcSeconds);
}
inline std::string ClockChangeTip(const TestClock& clock, std::int64_t utcNow, const LocalOffsetAt& localOffset) {
    return ClockChangeTip(clock, clock.Zone, utcNow, localOffset);
}
inline ZoneDateTime ZoneTimeAt(const TestClock& clock, std::int64_t utcSeconds) {
    return ZoneTimeAt(clock, clock.Zone, utcSeconds);
}
inline OffsetFunction ClockOffsets(const TestClock& clock) {
    return ClockOffsets(clock, clock.Zone);
}
inline std::string CopyLine(const TestClock& clock, std::int64_t utcSeconds) {
    return CopyLine(clock, clock.Zone, utcSeconds);
}

// The machine's zone for a scope: TZ=:zone (glibc then reads that zone's tzfile), restored after.
class TzScope {
public:
    explicit TzScope(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) {
            FOld = old;
        }
        setenv("TZ", (":" + zone).c_str(), 1);
        tzset();
    }
    ~TzScope() {
        if (FOld) {
            setenv("TZ", FOld->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TzScope(const TzScope&) = delete;
    TzScope& operator=(const TzScope&) = delete;

private:
    std::optional<std::string> FOld;
};

// glibc's local date and time at a UTC instant, in the zone of TZ: the independent reference for
// what the time-zone database says.
inline ZoneDateTime GlibcLocalTime(std::int64_t utcSeconds, long* offsetSeconds = nullptr) {
    const auto t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        ADD_FAILURE() << "glibc cannot convert " << utcSeconds;
        return {};
    }
    if (offsetSeconds != nullptr) {
        *offsetSeconds = local.tm_gmtoff;
    }
    ZoneDateTime z;
    z.Year = static_cast<std::uint16_t>(local.tm_year + 1900);
    z.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
    z.Day = static_cast<std::uint16_t>(local.tm_mday);
    z.Weekday = local.tm_wday;
    z.Hour = local.tm_hour;
    z.Minute = local.tm_min;
    z.Second = local.tm_sec;
    return z;
}

// Seconds after 1970-01-01 00:00 UTC.
inline std::int64_t UtcSeconds(int year, unsigned month, unsigned day, int hour = 0, int minute = 0) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return std::int64_t{date.time_since_epoch().count()} * 86400 + hour * 3600 + minute * 60;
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
