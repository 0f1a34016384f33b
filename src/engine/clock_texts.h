#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "engine/zone_time.h"

namespace velmora::engine {

struct ClockSettings;
struct ClockZone;

// What one clock shows at one reading of the machine's clock.
struct ClockTexts {
    std::string TimeText; // "07:05", "12:00:00 AM", ...
    std::string InfoLine; // the expanded caption template
    // The clock's DateString after this reading: the date text when the template holds "$DATE",
    // otherwise the clock's own, unchanged. The clock window keeps it in its settings.
    std::string DateString;
};

// The time text and the information line of a clock for a reading: the zone's date and time,
// formatted by the clock's 12/24-hour and seconds settings, and its caption template expanded.
// The information line is cut to maxInfoBytes as ExpandCaption cuts it,
// so that the work stays bounded whatever the template holds.
ClockTexts ClockTextsAt(const ClockSettings& settings, const ClockZone& zone, const ClockReading& reading,
                        std::size_t maxInfoBytes = std::numeric_limits<std::size_t>::max());

} // namespace velmora::engine
