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

// A sleep ends on the system clock's next whole millisecond after its length, so that sleeps of
// several timers that end within one millisecond end at the same instant.
TEST(SleepAlarmTest, AlignedEndIsTheNextWholeMillisecondOfTheSystemClock) {
    using Wall = std::chrono::system_clock;
    const Clock::time_point steady{1000h};
    const Wall::time_point onTheMillisecond{std::chrono::seconds(1'765'000'000) + 123ms};
    struct Row {
        std::chrono::microseconds IntoTheMillisecond;
        std::chrono::milliseconds Length;
        std::chrono::microseconds Sleep;
    };
    const Row rows[] = {
        {0us, 1000ms, 1'000'000us}, // on a whole millisecond already
        {1us, 1000ms, 1'000'999us}, // just past one: nearly a millisecond longer
        {300us, 998ms, 998'700us},  // moved on by the rest of the millisecond
        {999us, 1ms, 1'001us},      // the shortest sleep
        {500us, 0ms, 500us},        // no sleep at all still ends on the millisecond
    };
    for (const Row& row : rows) {
        const Clock::time_point end = SleepAlarm::AlignedEnd(steady + row.IntoTheMillisecond,
                                                             onTheMillisecond + row.IntoTheMillisecond, row.Length);
        EXPECT_EQ(end - steady, row.IntoTheMillisecond + row.Sleep)
            << row.IntoTheMillisecond.count() << " us into the millisecond, " << row.Length.count() << " ms";
    }

    // Two timers whose ticks ran 0.2 ms and 0.7 ms after a second boundary, each sleeping to just
    // past the next one from the milliseconds it read, wake at one instant.
    const Clock::time_point first = SleepAlarm::AlignedEnd(steady + 200us, onTheMillisecond + 200us, 1002ms);
    const Clock::time_point second = SleepAlarm::AlignedEnd(steady + 700us, onTheMillisecond + 700us, 1002ms);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first - steady, 1003ms);
}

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
