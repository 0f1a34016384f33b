/*
 * Formats a place and its local time as plain text, with no system clock or zone lookup.
 */
#include "places/place_text.h"

#include <cstdio>

namespace velmora::places {

std::string LocalTimeText(const Place& place, std::int64_t utcSeconds) {
    constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;
    const std::int64_t local = utcSeconds + place.OffsetSeconds;
    // The added day lifts negative remainders: instant 0 with offset -18000 leaves -18000, which
    // becomes 68400, shown as 19:00.
    const std::int64_t ofDay = ((local % SecondsPerDay) + SecondsPerDay) % SecondsPerDay; // [0, 86399]
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60));
    return text;
}

std::string PlaceLine(const Place& place, std::int64_t utcSeconds) {
    return place.Name + '\t' + place.Country + '\t' + place.Zone + '\t' + LocalTimeText(place, utcSeconds);
}

} // namespace velmora::places
