#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

#include "engine/zone_time.h"

namespace velmora::platform {

// Reads the machine's local date, time and weekday together with its bias to UTC at that same
// instant (one reading of the system clock). Plain POSIX; no Qt.
engine::ClockReading ReadSystemClock();

// The reading for the instant t seconds and nanoseconds after the epoch, in the machine's current
// zone: TZ as the C library last took it (tzset), or /etc/localtime, looked at again whenever it
// may have changed (a watch on the file; without one, on each call). Throws std::runtime_error when the
// instant cannot be shown as a local date.
engine::ClockReading ReadingAt(std::time_t t, long nanoseconds);

// The source of clock readings used by the clock windows. Tests install a fake.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual engine::ClockReading Read() = 0;
    // The reading the machine takes at another instant, in seconds after 1970-01-01 00:00 UTC,
    // with the machine's bias at that instant (by default from the machine's zone, as ReadingAt).
    virtual engine::ClockReading ReadAt(std::int64_t utcSeconds);
    // Time of day in milliseconds, for the wait before a clock's timer starts.
    virtual std::int64_t TimeOfDayMs() = 0;
};

ClockSource& CurrentClock();
// Installs another source (nullptr restores the system clock); returns the previous one.
ClockSource* SetClockSource(ClockSource* source);

// Waits until the time-of-day reading changes (at most one step of the system clock); returns
// true then. A source that does not step within limit of real time ends the wait with false, so
// that it cannot hang the caller.
bool WaitForClockStep(std::chrono::milliseconds limit = std::chrono::seconds(1));

} // namespace velmora::platform
