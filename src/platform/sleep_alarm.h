#pragma once

#include <chrono>

namespace velmora::platform {

// A one-shot alarm on the monotonic clock that one thread sleeps on while another thread sets its
// time: setting or moving the alarm does not wake the sleeper, only the alarm's expiry or
// Interrupt does. So a thread can sleep "until the time that someone will give me later" at the
// cost of a single wake-up. (Linux: a timer file descriptor and an event counter, polled together.)
class SleepAlarm {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    SleepAlarm(); // throws std::system_error when the kernel refuses the descriptors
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

private:
    int FTimer = -1;
    int FEvents = -1;
};

} // namespace velmora::platform
