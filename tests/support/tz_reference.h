#pragma once

// What the installed time-zone database says, read through glibc (localtime_r under TZ=:zone),
// a path that shares nothing with date/tz.h. Tests derive their expectations about zones whose
// rules change from one tz release to the next from here, so that they hold on every release.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

// Sets TZ to ":zone" for the scope (glibc then reads the zone's file) and restores it after.
class ScopedTz {
public:
    explicit ScopedTz(const std::string& zone);
    ~ScopedTz();
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> FOld;
};

// Seconds east of UTC at utcSeconds in the zone TZ names now.
long GlibcOffsetAt(std::int64_t utcSeconds);

// The first second of each new UTC offset in [from, to) in the zone TZ names now: an hourly
// scan, then bisection to the second.
std::vector<std::int64_t> GlibcTransitions(std::int64_t from, std::int64_t to);

// A wall-clock instant in the zone's standard time.
struct ReferenceLocal {
    int Year = 0;
    int Month = 0;   // [1, 12]
    int Day = 0;     // [1, 31]
    int Weekday = 0; // 0 = Sunday
    int Hour = 0;
    int Minute = 0;
    bool IsFirstSunday() const { return Weekday == 0 && Day <= 7; }
    bool IsLastSunday() const;
};

// The zone's daylight saving in one calendar year (UTC year boundaries), as glibc reads it:
// DaylightSaving when the offset changes and comes back; Expressible when the year has exactly
// one start and one end. Start and End are in standard time (the lower of the two offsets).
struct ReferenceYearRule {
    bool DaylightSaving = false;
    bool Expressible = true;
    ReferenceLocal Start;
    ReferenceLocal End;
    int ShiftMinutes = 0;
};
ReferenceYearRule GlibcYearRule(const std::string& zone, int year);

// Seconds after 1970-01-01 00:00 UTC.
std::int64_t UtcOf(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

} // namespace velmora::test
