#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora::engine {

struct ClockSettings;
struct ZoneDateTime;

extern const std::array<std::string_view, 7> WeekdayNames;
extern const std::array<std::string_view, 7> ShortWeekdayNames;
extern const std::array<std::string_view, 13> MonthNames;      // [1] = "January"; [0] unused
extern const std::array<std::string_view, 13> ShortMonthNames; // [1] = "Jan"; [0] unused
extern const std::array<int, 12> MonthDays;

// The information line for a carried date-time. When the template contains "$DATE", the date
// text is also stored into dateString; otherwise dateString keeps its value.
std::string ExpandCaption(std::string_view captionString2, const ZoneDateTime& t, std::string& dateString);

// GMTString and CityString from TimeZoneCaption; CaptionString2 from CaptionString with "$GMT"
// and "$CITY" replaced.
void ExpandZoneMacros(ClockSettings& settings);

} // namespace velmora::engine
