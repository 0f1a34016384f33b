#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/zone_time.h"

namespace velmora::engine {

struct ClockSettings;
struct ClockZone;

// Planning across zones: one UTC instant, shown by every clock in its own zone. Instants are
// seconds after 1970-01-01 00:00 UTC; a wall time is the same count for a date and time on a
// zone's clock, as if that zone were UTC.

// The wall time of a carried date-time, and back (weekday included).
std::int64_t WallSeconds(const ZoneDateTime& t);
ZoneDateTime WallTimeOf(std::int64_t wallSeconds);

// The reading that a machine biasMinutes behind UTC takes at the instant (UTC = local + bias).
ClockReading ReadingAtUtc(std::int64_t utcSeconds, std::int32_t biasMinutes);

// The clock's date and time at the instant: by the time-zone database when the clock follows it,
// otherwise by its zone offset and its own daylight-saving rule. The machine's zone plays no part.
ZoneDateTime ZoneTimeAt(const ClockSettings& settings, const ClockZone& zone, std::int64_t utcSeconds);

// A zone's offset east of UTC in seconds at an instant.
using OffsetFunction = std::function<std::int64_t(std::int64_t utcSeconds)>;
OffsetFunction ClockOffsets(const ClockSettings& settings, const ClockZone& zone);

// The instants at which a zone's clock shows the wall time, ascending: one; two for a time that
// the zone's clocks pass twice (the repeated hour when they go back); none for a time they skip.
std::vector<std::int64_t> InstantsOfWallTime(std::int64_t wallSeconds, const OffsetFunction& offsetAt);

enum class PlanStep {
    Quarter, // 15 minutes
    Hour,
    Day, // the same time of day on the next (or previous) day of the zone the step is made in
};

// The planned instant moved by notches steps, back when notches is negative. Quarters and hours
// are spans of real time. A day step keeps the wall time of the zone given by offsetAt, so a day
// across a change of its clocks lasts 23 or 25 hours; where that time is skipped, or is passed
// twice, the instant nearest to 24 hours away is taken.
std::int64_t StepPlan(std::int64_t planned, PlanStep step, int notches, const OffsetFunction& offsetAt);

// The mark of a plan that lies `seconds` away from now, minutes cut off: "+3:15", "+0:00",
// "−1 day 2:00" (with a minus sign, U+2212), "+2 days 0:45".
std::string OffsetMark(std::int64_t seconds);

// "Tue 15 Dec 16:00", or "Tue 15 Dec 04:00 PM" on a 12-hour clock.
std::string DayTimeText(const ZoneDateTime& t, bool hour24);

// "GMT +05:30", "GMT -04:00"; "GMT" for UTC itself.
std::string GmtOffsetText(std::int64_t offsetSeconds);

// One line of the copied times: "Tue 15 Dec 16:00  Bombay (GMT +05:30)", with the clock's
// 12/24-hour choice, its city, and its real offset at that instant.
std::string CopyLine(const ClockSettings& settings, const ClockZone& zone, std::int64_t utcSeconds);

// The planned local time in the tray icon's tip while planning, from the machine's reading at the
// planned instant: "Tue 15 Dec 16:00".
std::string PlannedLocalText(const ClockReading& local);

} // namespace velmora::engine
