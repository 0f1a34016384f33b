#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "color.h"
#include "dst.h"
#include "zone_database.h"

namespace velmora::engine {

// The settings of one clock; field names follow their stored value names.
struct ClockSettings {
    std::int32_t TimeZone = 0;
    std::string TimeZoneCaption;
    std::string CaptionString;
    std::string CaptionString2;
    std::string GMTString;
    std::string DateString;
    std::string CityString;
    bool Hour24 = false;
    bool ShowSeconds = false;
    engine::DstInfo DstInfo{};
    TColor TimeColor = cl3DDkShadow;
    TColor TimeFontColor = clCaptionText;
    // The IANA zone (such as "America/New_York") whose rules the clock takes from the system
    // time-zone database. Empty: the clock follows its zone offset and its DstInfo rule.
    std::string TimeZoneName;
    // Derived from TimeZoneCaption by DeriveOffsets; never stored. OffsetMinutes holds only the
    // zone's own minutes: the machine's bias comes with each clock reading (see ZoneNow).
    std::int32_t OffsetHours = 0;
    std::int32_t OffsetMinutes = 0;
    // Set by DeriveOffsets. Until then the clock shows the machine's local time unchanged: the
    // reading's bias is not applied either.
    bool OffsetsDerived = false;
    // The database zone named by TimeZoneName, found by DeriveOffsets; never stored. Null when the
    // name is empty or the database has no such zone: the clock then follows its offset and rule.
    const date::time_zone* DatabaseZone = nullptr;
    // The database period of the last tick (see DatabasePeriod): a cache that ZoneNow refills, so
    // that most ticks need no look-up. It changes no result.
    mutable engine::DatabasePeriod DatabasePeriod;
};

inline constexpr std::string_view DefaultCaptionTemplate = "$DATE, ($GMT) $CITY";

struct ZoneOffset {
    std::int32_t Hours = 0;
    std::int32_t Minutes = 0; // negative with the hours for offsets west of GMT
};

// The offset written in a zone caption such as "(GMT -03:30) Newfoundland". An empty offset part
// ("(GMT) London", an empty caption, no ")") is 0:00. Throws ZoneOffsetError when the offset
// part cannot be read.
ZoneOffset ParseZoneOffset(std::string_view caption);

// Sets OffsetHours and OffsetMinutes from TimeZoneCaption and DatabaseZone from TimeZoneName, from
// scratch. Throws as ParseZoneOffset, changing nothing then; an unknown TimeZoneName is no failure.
void DeriveOffsets(ClockSettings& settings);

// Whether the clock follows the system time-zone database: its TimeZoneName names a zone there.
bool UsesTimeZoneDatabase(const ClockSettings& settings);

} // namespace velmora::engine
