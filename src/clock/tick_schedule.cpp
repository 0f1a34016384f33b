#include "clock/tick_schedule.h"

#include <algorithm>

namespace velmora {

std::uint16_t NextTickInterval(const engine::ClockReading& reading, bool showSeconds) {
    const int millisecond = std::clamp(reading.Millisecond, 0, 999);
    // A leap second (60) ends its minute like second 59.
    const int second = std::clamp(reading.Second, 0, 59);
    const int toNextSecond = 1000 - millisecond + BoundaryMarginMs; // [3, 1002]
    if (showSeconds) {
        return static_cast<std::uint16_t>(toNextSecond);
    }
    const int toNextMinute = (59 - second) * 1000 + toNextSecond;
    // An early wake near the minute costs one short extra sleep; a missed resume costs a minute.
    return static_cast<std::uint16_t>(std::min(toNextMinute, LongestTickIntervalMs));
}

} // namespace velmora
