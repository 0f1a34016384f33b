#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "zone_time.h"

namespace velmora::engine {

struct ClockSettings;
struct ClockZone;

// How far ahead a clock's next change of offset is looked for.
inline constexpr std::int64_t ChangeHorizonSeconds = 366 * 24 * 60 * 60;
// A change this close is near enough to be pointed out (the `dst-soon` class, the gaps in the tip).
inline constexpr std::int64_t ChangeSoonSeconds = 7 * 24 * 60 * 60;

// One change of a clock's offset from UTC.
struct ClockChange {
    std::int64_t At = 0;           // the first second with the new offset, after 1970-01-01 00:00 UTC
    std::int64_t OffsetBefore = 0; // seconds east of UTC up to At
    std::int64_t OffsetAfter = 0;  // seconds east of UTC from At on
    ZoneDateTime WallBefore;       // what the clock would read at At without the change

    friend bool operator==(const ClockChange&, const ClockChange&) = default;
};

// The clock's first change of offset after utcSeconds and no more than ChangeHorizonSeconds later:
// by the time-zone database for a clock that follows it, otherwise by the clock's own daylight-
// saving rule applied to its zone's standard time. None for a clock whose settings were never
// applied (it shows the machine's time) or whose zone does not change within the horizon.
std::optional<ClockChange> NextClockChange(const ClockSettings& settings, const ClockZone& zone,
                                           std::int64_t utcSeconds);

// "Clocks go back 1 hour on Sunday 1 November 2026 at 02:00 (in 3 days)": the day and time the
// clock reads when it changes, and how far that day is from the clock's date at utcNow ("today",
// "tomorrow", "in 3 days").
std::string ClockChangeSentence(const ClockChange& change, std::int64_t utcNow);

// "1 hour", "30 minutes", "5 hours 45 minutes"; the sign is ignored.
std::string DurationText(std::int64_t seconds);

// A clock's offset from the machine's local time: "5 hours 30 minutes ahead of local time",
// "2 hours behind local time", "same time as local time".
std::string LocalGapText(std::int64_t clockMinusLocalSeconds);

// The seconds between what the clock shows at a reading and the reading's local time.
std::int64_t ClockMinusLocalSeconds(const ZoneDateTime& clock, const ClockReading& reading);

// The machine's offset from UTC at an instant, in seconds east of UTC (the platform provides it).
using LocalOffsetAt = std::function<std::int64_t(std::int64_t utcSeconds)>;

// The tool tip over a clock's information line: the next change, and when it is no more than
// ChangeSoonSeconds away, the clock's gap to the local time just before and just after it. Empty
// when the clock has no change within the horizon.
std::string ClockChangeTip(const ClockSettings& settings, const ClockZone& zone, std::int64_t utcNow,
                           const LocalOffsetAt& localOffset);

} // namespace velmora::engine
