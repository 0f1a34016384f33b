#pragma once

#include <cstdint>

#include "clock_settings.h"
#include "zone_database.h"

namespace velmora::engine {

class RulePage;

// What a clock derives from its settings to tell its zone's time; never stored. Whoever ticks a
// clock owns one (the clock window, the command-line printer); ApplySettings fills it.
struct ClockZone {
    // From TimeZoneCaption. OffsetMinutes holds only the zone's own minutes: the machine's bias
    // comes with each clock reading (see ZoneNow).
    std::int32_t OffsetHours = 0;
    std::int32_t OffsetMinutes = 0;
    // Until the offsets are derived the clock shows the machine's local time unchanged: the
    // reading's bias is not applied either.
    bool OffsetsDerived = false;
    // The database zone named by TimeZoneName. Null when the name is empty or the database has no
    // such zone: the clock then follows its offset and rule.
    const date::time_zone* DatabaseZone = nullptr;
    // The database period of the last tick (see DatabasePeriod): a cache that ZoneNow refills, so
    // that most ticks need no look-up. It changes no result.
    mutable engine::DatabasePeriod DatabasePeriod;
};

// A clock's stored settings with what ApplySettings derived from them: a clock outside a window (the
// printer, --follow, the running copy's answer).
struct AppliedClock {
    ClockSettings Settings;
    ClockZone Zone;
};

// Derives the offsets from TimeZoneCaption and the database zone from TimeZoneName, from scratch.
// Throws as ParseZoneOffset, changing nothing then; an unknown TimeZoneName is no failure.
void DeriveOffsets(const ClockSettings& settings, ClockZone& zone);

// Whether the clock follows the system time-zone database: its TimeZoneName names a zone there.
bool UsesTimeZoneDatabase(const ClockZone& zone);

// The one step that applies a clock's settings: the offsets derived, then the daylight-saving rule
// rebuilt from the Clock Adjust page for the clock's zone (a clock that follows the time-zone
// database keeps its own rule as it is, unused, for the day it is switched back). Throws as
// DeriveOffsets, changing nothing, or std::out_of_range for a zone outside the list, after the
// offsets.
void ApplySettings(ClockSettings& settings, const RulePage& page, ClockZone& zone);

} // namespace velmora::engine
