#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "color.h"
#include "dst.h"

namespace velmora::engine {

// The settings of one clock as the settings file keeps them; field names follow their stored value
// names. What a clock derives from them lives in its ClockZone.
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

    friend bool operator==(const ClockSettings&, const ClockSettings&) = default;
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

} // namespace velmora::engine
