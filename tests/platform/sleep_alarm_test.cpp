// The alarm that a timer's worker sleeps on: rings at its time, not before; can be set, moved and
// taken back from another thread; and an interrupt ends a wait at once.
#include "platform/sleep_alarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace velmora::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Woken = SleepAlarm::Woken;

TEST(SleepAlarmTest, AlarmInThePastRingsAtOnce) {
    SleepAlarm alarm;
    alarm.ArmAt(Clock::now() - 1s);
    EXPECT_EQ(alarm.Wait(), Woken::Rang);
}

TEST(SleepAlarmTest, InterruptBeforeTheWaitEndsIt) {
    SleepAlarm alarm;
    alarm.ArmAt(Clock::now() + 3600s);
    alarm.Interrupt();
    EXPECT_EQ(alarm.Wait(), Woken::Interrupted);
}

// The sleeper waits before the alarm has any time; another thread sets it later. The wait ends
// with the ring, never before the time that was set.
TEST(SleepAlarmTest, TimeSetByAnotherThreadWhileWaiting) {
    SleepAlarm alarm;
    Clock::time_point due;
    std::thread setter([&alarm, &due] {
        std::this_thread::sleep_for(20ms);
        due = Clock::now() + 30ms;
        alarm.ArmAt(due);
    });
    const Woken woken = alarm.Wait();
    const Clock::time_point ended = Clock::now();
    setter.join();
    EXPECT_EQ(woken, Woken::Rang);
    EXPECT_GE(ended, due);
}

// A time set again replaces the earlier one, and a disarmed alarm does not ring: after the earlier
// time has certainly passed, only the interrupt is there to end the wait.
TEST(SleepAlarmTest, MovedOrDisarmedAlarmDoesNotRingAtTheOldTime) {
    for (const bool disarm : {false, true}) {
        SleepAlarm alarm;
        alarm.ArmAt(Clock::now() + 1ms);
        if (disarm) {
            alarm.Disarm();
        } else {
            alarm.ArmAt(Clock::now() + 3600s);
        }
        std::this_thread::sleep_for(30ms);
        alarm.Interrupt();
        EXPECT_EQ(alarm.Wait(), Woken::Interrupted) << (disarm ? "disarmed" : "moved");
    }
}

TEST(SleepAlarmTest, RingAndInterruptTogether) {
    SleepAlarm alarm;
    alarm.ArmAt(Clock::now() - 1ms);
    alarm.Interrupt();
    EXPECT_EQ(alarm.Wait(), Woken::RangAndInterrupted);
}

} // namespace
} // namespace velmora::platform
