// The alarm that a timer's worker sleeps on: rings at its time, not before; can be set, moved and
// taken back from another thread; and an interrupt ends a wait at once.
#include "platform/sleep_alarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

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

TEST(SleepAlarmTest, InterruptKeepsTheTimeSetBefore) {
    SleepAlarm alarm;
    const auto due = Clock::now() + 150ms;
    alarm.ArmAt(due);
    alarm.Interrupt();
    EXPECT_EQ(alarm.Wait(), Woken::Interrupted);
    // The interrupt rang in the alarm's place; the time set before it still rings, not earlier.
    EXPECT_EQ(alarm.Wait(), Woken::Rang);
    EXPECT_GE(Clock::now(), due);
}

std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

TEST(SleepAlarmTest, OneDescriptorPerAlarmAndTheLimitNamedWhenReached) {
    // Every clock has an alarm: under the usual limit of 1024 open files, two descriptors each
    // refused a set of about 500 clocks.
    const std::size_t before = OpenDescriptors();
    std::vector<std::unique_ptr<SleepAlarm>> alarms;
    for (int i = 0; i < 20; ++i) {
        alarms.push_back(std::make_unique<SleepAlarm>());
    }
    EXPECT_EQ(OpenDescriptors() - before, 20u);

    // At the process's limit, the failure names it.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // The lowest free descriptor is the one a new alarm would take: the limit stops there.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    low.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::string message;
    try {
        SleepAlarm refused;
    } catch (const std::system_error& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_NE(message.find("limit of " + std::to_string(low.rlim_cur) + " open files"), std::string::npos) << message;

    // Short of it, an alarm that would leave too few descriptors free is refused the same way,
    // and its descriptor is closed again.
    low.rlim_cur = static_cast<rlim_t>(lowestFree + SleepAlarm::FreeDescriptorsKept);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    message.clear();
    try {
        SleepAlarm refused;
    } catch (const std::system_error& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_NE(message.find("limit of " + std::to_string(low.rlim_cur) + " open files"), std::string::npos) << message;
    EXPECT_EQ(OpenDescriptors(), before + 20);
}

} // namespace
} // namespace velmora::platform
