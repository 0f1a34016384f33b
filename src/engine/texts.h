#pragma once

#include <array>
#include <cstddef>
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

// The first maxBytes bytes of that line at most, cut before a UTF-8 sequence that would not fit
// whole. Only the start of the template that yields them is read, so the work is bounded by
// maxBytes whatever the template's length; a macro lying wholly past the cut is not expanded and
// leaves dateString as it is.
std::string ExpandCaption(std::string_view captionString2, const ZoneDateTime& t, std::string& dateString,
                          std::size_t maxBytes);

// text cut to at most maxBytes bytes, never inside a UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// GMTString and CityString from TimeZoneCaption; CaptionString2 from CaptionString with "$GMT"
// and "$CITY" replaced.
void ExpandZoneMacros(ClockSettings& settings);

} // namespace velmora::engine
