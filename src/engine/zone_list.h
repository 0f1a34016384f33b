#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora::engine {

// The fixed table of zone captions. Order and count are a stored format: a clock's TimeZone is
// a position in it.
inline constexpr int ZoneCount = 131;
inline constexpr std::int32_t FirstClockZone = 85; // "(GMT +05:30) Bombay"

const std::array<std::string_view, ZoneCount>& ZoneList();

// The caption at position index; throws std::out_of_range outside 0..130.
std::string_view ZoneCaption(std::int32_t index);

// The IANA zone of the system time-zone database for each entry, in zone-list order: the zone
// that the entry's city or region follows today ("(GMT +05:30) Bombay" -> "Asia/Kolkata").
const std::array<std::string_view, ZoneCount>& IanaZoneList();

// The IANA zone of the entry at position index; throws std::out_of_range outside 0..130.
std::string_view IanaZoneName(std::int32_t index);

} // namespace velmora::engine
