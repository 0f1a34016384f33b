#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/next_change.h"
#include "engine/zone_time.h"

namespace velmora {

namespace engine {
struct ClockSettings;
struct ClockZone;
} // namespace engine

// What one clock shows at one moment, with what a status bar or a script wants to know about it.
// Plain texts: the running copy sends them to a later `--print` or `--follow`.
struct LiveClock {
    std::string TimeText;    // "07:05", "12:00:00 AM"
    std::string InfoLine;    // the expanded caption template
    std::string City;        // "Bombay"
    std::string ZoneCaption; // "(GMT +05:30) Bombay"
    std::string Caption;     // the caption template with $GMT and $CITY expanded
    std::string Zone;        // "Australia/Lord_Howe", or the zone caption for a clock on its own rule
    std::string LocalGap;    // "5 hours 30 minutes ahead of local time"
    std::string NextChange;  // "Clocks go back 1 hour on ...", empty without a change within a year
    bool ChangeSoon = false; // the next change is no more than a week away
    bool ShowSeconds = false;

    friend bool operator==(const LiveClock&, const LiveClock&) = default;
};

// The clock's texts at a reading. The settings are not touched (the date text of $DATE is kept
// by the clock's own tick). The information line is cut to maxInfoBytes as the tick cuts it.
LiveClock LiveClockAt(const engine::ClockSettings& settings, const engine::ClockZone& zone,
                      const engine::ClockReading& reading,
                      std::size_t maxInfoBytes = std::numeric_limits<std::size_t>::max());

// The running copy's answer on the single-instance channel: a first line, one line per clock
// (tab-separated fields, tabs, line breaks and backslashes escaped), an end line.
std::string EncodeLiveClocks(const std::vector<LiveClock>& clocks);
// nullopt for an answer that is cut short or not of this form.
std::optional<std::vector<LiveClock>> DecodeLiveClocks(std::string_view answer);

} // namespace velmora
