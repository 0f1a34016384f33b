#include "platform/sleep_alarm.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include <poll.h>
#include <sys/resource.h>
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
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const std::string atLimit = "timerfd_create: the process has reached its limit of " +
                                std::to_string(limit.rlim_cur) + " open files (ulimit -n)";
    if (FTimer < 0) {
        if (errno == EMFILE) {
            throw std::system_error(errno, std::generic_category(), atLimit);
        }
        ThrowSystemError("timerfd_create");
    }
    // Descriptors are handed out lowest first, so the new one's number tells how full the table
    // is. The windows (a shared-memory segment per repaint) and the save need a few more; an alarm
    // that would leave fewer is refused here rather than the program hanging or failing later.
    if (limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(FTimer) + FreeDescriptorsKept >= limit.rlim_cur) {
        ::close(FTimer);
        throw std::system_error(EMFILE, std::generic_category(),
                                atLimit + " but for the " + std::to_string(FreeDescriptorsKept) +
                                    " that the windows and the save need");
    }
}

SleepAlarm::~SleepAlarm() {
    ::close(FTimer);
}

void SleepAlarm::SetTimer(TimePoint deadline) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    itimerspec when{};
    // An all-zero time would disarm the timer; the epoch of the monotonic clock is long past anyway.
    when.it_value.tv_sec = static_cast<time_t>(since / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(since % 1'000'000'000);
    if (when.it_value.tv_sec <= 0 && when.it_value.tv_nsec <= 0) {
        when.it_value.tv_sec = 0;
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

void SleepAlarm::StopTimer() {
    const itimerspec off{};
    ::timerfd_settime(FTimer, 0, &off, nullptr);
}

void SleepAlarm::ArmAt(TimePoint deadline) {
    std::lock_guard lock(FMutex);
    FArmed = true;
    FDeadline = deadline;
    // While an interrupt is pending the timer rings for it; the wait then sets this time.
    if (!FInterrupted) {
        SetTimer(deadline);
    }
}

void SleepAlarm::Disarm() {
    std::lock_guard lock(FMutex);
    FArmed = false;
    if (!FInterrupted) {
        StopTimer();
    }
}

void SleepAlarm::Interrupt() {
    std::lock_guard lock(FMutex);
    FInterrupted = true;
    SetTimer(TimePoint()); // rings at once
}

SleepAlarm::Woken SleepAlarm::Wait() {
    for (;;) {
        pollfd fds[1] = {{FTimer, POLLIN, 0}};
        const bool polled = ::poll(fds, 1, -1) >= 0;
        Drain(FTimer);
        std::lock_guard lock(FMutex);
        const bool interrupted = std::exchange(FInterrupted, false);
        bool rang = false;
        if (FArmed && std::chrono::steady_clock::now() >= FDeadline) {
            rang = true;
            FArmed = false;
        } else if (interrupted) {
            // The interrupt took the timer: the time set before it comes back.
            if (FArmed) {
                SetTimer(FDeadline);
            } else {
                StopTimer();
            }
        }
        if (rang && interrupted) {
            return Woken::RangAndInterrupted;
        }
        if (rang) {
            return Woken::Rang;
        }
        // Interrupted by a signal, or short of kernel memory: the caller looks at its state and
        // waits again, as after any other early wake.
        if (interrupted || !polled) {
            return Woken::Interrupted;
        }
        // A disarm or re-arm took back an expiry that poll saw: sleep on.
    }
}

} // namespace velmora::platform
