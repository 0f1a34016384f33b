#pragma once

// A clock source that always reads the same instant until the test changes it. The time of day
// steps on every call, so that a wait for a clock step ends at once.

#include <cstdint>

#include "engine/plan_time.h"
#include "engine/zone_time.h"
#include "platform/clock_reading.h"

namespace velmora::test {

class FakeClock : public platform::ClockSource {
public:
    FakeClock() = default;
    explicit FakeClock(const engine::ClockReading& reading) : Reading(reading) {}

    engine::ClockReading Reading;
    std::int64_t Milliseconds = 0;

    engine::ClockReading Read() override { return Reading; }
    // Another instant, on a machine that keeps the bias of Reading.
    engine::ClockReading ReadAt(std::int64_t utcSeconds) override {
        return engine::ReadingAtUtc(utcSeconds, Reading.BiasMinutes);
    }
    std::int64_t TimeOfDayMs() override { return ++Milliseconds; }
};

} // namespace velmora::test
