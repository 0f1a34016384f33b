#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::engine {

// The zone-list entry that a clock set to a place of the world gets, so that a program that
// knows only the zone list shows a sensible clock: the entry whose IANA zone is the place's zone
// with the place's standard offset; else the first entry whose offset equals the standard offset
// (seconds east of UTC); else the entry of the nearest offset, the earlier one on a tie.
std::int32_t ZoneEntryForPlace(std::int32_t standardOffsetSeconds, std::string_view ianaZone);

// The zone caption of a clock at a place: the offset part of the entry's caption and the
// place's name as the city ("(GMT +02:00) Kiew"). Throws std::out_of_range outside 0..130.
std::string PlaceCaption(std::int32_t entry, std::string_view placeName);

} // namespace velmora::engine
