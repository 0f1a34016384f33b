#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "zone_list.h"

namespace velmora::engine {

struct ZoneDateTime;

// One half of a daylight-saving record. Byte layout is the stored format.
struct DstRule {
    std::uint8_t Lead; // Enabled in Start, ShiftMinutes (signed) in End
    std::uint8_t Reserved;
    std::int16_t Selector; // little-endian; see the selector constants
    std::uint8_t Day;
    std::uint8_t Month;
    std::uint8_t Hour;
    std::uint8_t Minute; // the day N in the SundayOnOrAfter form

    friend bool operator==(const DstRule&, const DstRule&) = default;
};

struct DstInfo {
    DstRule Start;
    DstRule End;

    constexpr bool Enabled() const { return Start.Lead != 0; }
    constexpr std::int8_t ShiftMinutes() const { return static_cast<std::int8_t>(End.Lead); }

    friend bool operator==(const DstInfo&, const DstInfo&) = default;
};

static_assert(sizeof(DstRule) == 8);
static_assert(offsetof(DstRule, Selector) == 2 && offsetof(DstRule, Day) == 4 && offsetof(DstRule, Minute) == 7);
static_assert(sizeof(DstInfo) == 16 && offsetof(DstInfo, End) == 8);
static_assert(std::is_trivially_copyable_v<DstInfo> && std::is_standard_layout_v<DstInfo>);
static_assert(std::endian::native == std::endian::little, "DstInfo is stored in host byte order");

inline constexpr std::int16_t FirstSunday = -1;
inline constexpr std::int16_t LastSunday = -2;
inline constexpr std::int16_t SundayOnOrAfter = -3;

using DstBytes = std::array<std::uint8_t, 16>;
DstBytes ToBytes(const DstInfo& info);
DstInfo FromBytes(const DstBytes& bytes);

// One default record per zone, in zone-list order, ShiftMinutes already 60.
const std::array<DstInfo, ZoneCount>& DefaultDstTable();

// Row timeZone of DefaultDstTable as a copy; throws std::out_of_range outside 0..130.
DstInfo DefaultDst(std::int32_t timeZone);

// A transition's moment in a year, in the zone's standard time, as ApplyDaylightSaving compares
// it field by field. Day may lie past the end of the month (a fixed day 31 in a month of 30): the
// transition then takes effect at the first minute after it.
struct DstMoment {
    std::int64_t Month;
    std::int64_t Day;
    std::int64_t Hour;
    std::int64_t Minute;
};
DstMoment TransitionMoment(const DstRule& rule, int year);

// When the rule puts the carried standard date-time t in daylight time, adds ShiftMinutes to
// t.Minute (the caller carries again); otherwise leaves t unchanged.
void ApplyDaylightSaving(const DstInfo& info, ZoneDateTime& t);

} // namespace velmora::engine
