#pragma once

#include <cstdint>

#include "engine/zone_time.h"

namespace velmora {

// How long a clock's timer sleeps after a tick: until just after the next moment at which the
// clock's text can change, read from the reading the tick showed. Zones differ from the machine
// by whole minutes, so the machine's second and minute boundaries are the clock's too.
//
// With seconds shown the text changes at every second boundary; without them at every minute
// boundary, but the clock still wakes at least once a second so that a step of the machine's clock
// or a resume from suspend shows within a second.

// How far past a boundary a tick is aimed: the sleep is measured on the monotonic clock, which
// the wall clock may outrun slightly while it is being slewed.
constexpr int BoundaryMarginMs = 2;
// The longest sleep of a clock without seconds. A clock with seconds may sleep up to
// 1000 + BoundaryMarginMs after a reading on the boundary itself: capping that at 1000 would let a
// slowly slewed wall clock drift the ticks to just before their boundaries.
constexpr int LongestTickIntervalMs = 1000;

// Milliseconds from the reading to the clock's next tick; at least 1.
std::uint16_t NextTickInterval(const engine::ClockReading& reading, bool showSeconds);

} // namespace velmora
