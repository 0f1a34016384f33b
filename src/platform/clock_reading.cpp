#include "clock_reading.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/zone_file_watch.h"

namespace velmora::platform {

namespace {

class SystemClockSource final : public ClockSource {
public:
    engine::ClockReading Read() override { return ReadSystemClock(); }

    // The time of day of the system clock (UTC): only its changes matter to the callers.
    std::int64_t TimeOfDayMs() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;
        return (static_cast<std::int64_t>(now.tv_sec) % SecondsPerDay) * 1000 + now.tv_nsec / 1'000'000;
    }
};

SystemClockSource SystemClock;
std::atomic<ClockSource*> Current{&SystemClock};

// Makes the C library look at the machine's zone again when /etc/localtime may have changed.
// glibc's tzset looks at the file (a stat) on every call: with the watch, a reading costs no
// file-system call while the zone stays, and still sees a new one at once.
void FollowMachineZone() {
    static std::mutex mutex;
    static ZoneFileWatch watch("/etc", "localtime");
    const std::lock_guard lock(mutex);
    if (watch.Changed()) {
        tzset();
    }
}

} // namespace

engine::ClockReading ReadingAt(std::time_t t, long nanoseconds) {
    // Without TZ, glibc looks at /etc/localtime again only when asked: this lets a change of the
    // machine's zone reach the next reading without a restart.
    FollowMachineZone();
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        throw std::runtime_error("The system time " + std::to_string(static_cast<long long>(t)) +
                                 " cannot be converted to a local date and time");
    }
    engine::ClockReading reading;
    reading.Year = static_cast<std::uint16_t>(local.tm_year + 1900);
    reading.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
    reading.Day = static_cast<std::uint16_t>(local.tm_mday);
    reading.Weekday = local.tm_wday;
    reading.Hour = local.tm_hour;
    reading.Minute = local.tm_min;
    reading.Second = local.tm_sec; // 60 during a leap second; the engine's carry takes it
    reading.Millisecond = static_cast<std::int32_t>(nanoseconds / 1'000'000);
    // tm_gmtoff is local time minus UTC in seconds; the bias counts the other way, in minutes.
    reading.BiasMinutes = static_cast<std::int32_t>(-local.tm_gmtoff / 60);
    return reading;
}

engine::ClockReading ReadSystemClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ReadingAt(now.tv_sec, now.tv_nsec);
}

engine::ClockReading ClockSource::ReadAt(std::int64_t utcSeconds) {
    return ReadingAt(static_cast<std::time_t>(utcSeconds), 0);
}

ClockSource& CurrentClock() {
    return *Current.load();
}

ClockSource* SetClockSource(ClockSource* source) {
    return Current.exchange(source != nullptr ? source : &SystemClock);
}

bool WaitForClockStep(std::chrono::milliseconds limit) {
    ClockSource& clock = CurrentClock();
    const std::int64_t start = clock.TimeOfDayMs();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (clock.TimeOfDayMs() == start) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
    }
    return true;
}

} // namespace velmora::platform
