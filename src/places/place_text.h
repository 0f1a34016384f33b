#pragma once

#include <cstdint>
#include <string>

#include "places/place.h"

namespace velmora::places {

// The wall-clock time at the place at utcSeconds after 1970-01-01 00:00 UTC, on the 24-hour dial:
// "09:05". Uses the place's offset as the finder gave it.
std::string LocalTimeText(const Place& place, std::int64_t utcSeconds);

// One line for the command line: name, country, zone and local time, separated by tabs.
std::string PlaceLine(const Place& place, std::int64_t utcSeconds);

} // namespace velmora::places
