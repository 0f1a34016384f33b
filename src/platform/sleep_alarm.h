#pragma once

#include <chrono>
#include <mutex>

namespace velmora::platform {

// A one-shot alarm on the monotonic clock that one thread sleeps on while another thread sets its
// time: setting or moving the alarm does not wake the sleeper, only the alarm's expiry or
// Interrupt does. So a thread can sleep "until the time that someone will give me later" at the
// cost of a single wake-up. (Linux: one timer file descriptor. Interrupt makes it ring at once and
// Wait puts back the time it took the place of, so each alarm costs one descriptor.)
class SleepAlarm {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Descriptors an alarm leaves free under the process's limit of open files.
    static constexpr int FreeDescriptorsKept = 16;

    // Throws std::system_error when the kernel refuses the descriptor, or when it would leave fewer
    // than FreeDescriptorsKept free; the message then names the process's limit of open files.
    SleepAlarm();
    ~SleepAlarm();
    SleepAlarm(const SleepAlarm&) = delete;
    SleepAlarm& operator=(const SleepAlarm&) = delete;

    // Any thread. Sets the alarm to ring at deadline (at once when it has passed already),
    // replacing a time set before; Disarm takes it back.
    void ArmAt(TimePoint deadline);
    void Disarm();

    // Any thread: ends the current or the next Wait.
    void Interrupt();

    enum class Woken { Rang, Interrupted, RangAndInterrupted };
    // The sleeping thread: blocks until the alarm rings or Interrupt is called, consuming both.
    // May also return Interrupted early (a signal), so the caller checks what it waits for.
    Woken Wait();

    // The end of a sleep of the given length that starts at steadyNow, the system clock reading
    // wallNow at that moment: steadyNow + length, moved on to the system clock's next whole
    // millisecond. Sleeps of several threads that end within the same millisecond of the system
    // clock so end at the same instant and wake their threads together, which lets the work they
    // hand on be done in one batch (clocks that tick just after a second boundary, for example).
    static TimePoint AlignedEnd(TimePoint steadyNow, std::chrono::system_clock::time_point wallNow,
                                std::chrono::milliseconds length);
    // The same for a sleep that starts now.
    static TimePoint AlignedEnd(std::chrono::milliseconds length);

private:
    void SetTimer(TimePoint deadline); // with FMutex held
    void StopTimer();                  // with FMutex held

    int FTimer = -1;
    std::mutex FMutex;
    bool FArmed = false;       // guarded by FMutex
    TimePoint FDeadline;       // guarded by FMutex; valid while FArmed
    bool FInterrupted = false; // guarded by FMutex: the timer rings now for Interrupt
};

} // namespace velmora::platform
