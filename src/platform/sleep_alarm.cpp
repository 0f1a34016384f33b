#include "platform/sleep_alarm.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Reads a counter descriptor without blocking; true when it had counted something.
bool Drain(int fd) {
    std::uint64_t count = 0;
    return ::read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

} // namespace

SleepAlarm::SleepAlarm() {
    // steady_clock is CLOCK_MONOTONIC, so its time points are the timer's absolute times.
    FTimer = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (FTimer < 0) {
        ThrowSystemError("timerfd_create");
    }
    FEvents = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FEvents < 0) {
        const int error = errno;
        ::close(FTimer);
        errno = error;
        ThrowSystemError("eventfd");
    }
}

SleepAlarm::~SleepAlarm() {
    ::close(FEvents);
    ::close(FTimer);
}

void SleepAlarm::ArmAt(TimePoint deadline) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    itimerspec when{};
    // An all-zero time would disarm the timer; the epoch of the monotonic clock is long past anyway.
    when.it_value.tv_sec = static_cast<time_t>(since / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(since % 1'000'000'000);
    if (when.it_value.tv_sec <= 0 && when.it_value.tv_nsec <= 0) {
        when.it_value.tv_nsec = 1;
    }
    ::timerfd_settime(FTimer, TFD_TIMER_ABSTIME, &when, nullptr);
}

SleepAlarm::TimePoint SleepAlarm::AlignedEnd(TimePoint steadyNow, std::chrono::system_clock::time_point wallNow,
                                             std::chrono::milliseconds length) {
    const auto wallEnd = wallNow + length;
    const auto rest = std::chrono::ceil<std::chrono::milliseconds>(wallEnd) - wallEnd; // [0, 1 ms)
    return steadyNow + length + std::chrono::duration_cast<TimePoint::duration>(rest);
}

SleepAlarm::TimePoint SleepAlarm::AlignedEnd(std::chrono::milliseconds length) {
    const TimePoint steadyNow = std::chrono::steady_clock::now();
    return AlignedEnd(steadyNow, std::chrono::system_clock::now(), length);
}

void SleepAlarm::Disarm() {
    const itimerspec off{};
    ::timerfd_settime(FTimer, 0, &off, nullptr);
}

void SleepAlarm::Interrupt() {
    const std::uint64_t one = 1;
    // Only a full counter can refuse, and then a wake is pending anyway.
    (void)!::write(FEvents, &one, sizeof one);
}

SleepAlarm::Woken SleepAlarm::Wait() {
    for (;;) {
        pollfd fds[2] = {{FTimer, POLLIN, 0}, {FEvents, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            // Interrupted by a signal, or short of kernel memory: the caller looks at its state and
            // waits again, as after any other early wake.
            return Woken::Interrupted;
        }
        // A disarm or re-arm may have taken back an expiry that poll saw: read, do not trust poll.
        const bool rang = (fds[0].revents & POLLIN) != 0 && Drain(FTimer);
        const bool interrupted = (fds[1].revents & POLLIN) != 0 && Drain(FEvents);
        if (rang && interrupted) {
            return Woken::RangAndInterrupted;
        }
        if (rang) {
            return Woken::Rang;
        }
        if (interrupted) {
            return Woken::Interrupted;
        }
    }
}

} // namespace velmora::platform
