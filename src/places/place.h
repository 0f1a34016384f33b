#pragma once

#include <cstdint>
#include <string>

namespace velmora::places {

// A place that a clock can show: a city, or a zone's own city.
struct Place {
    std::string Name; // in the user's language (the English name where it has none)
    std::string EnglishName;
    std::string Region;                     // state or province; empty where unknown
    std::string Country;                    // in the user's language
    std::string CountryCode;                // ISO 3166 alpha-2; empty for a zone of no country
    std::string Zone;                       // IANA zone, under the name the installed tz database gives it
    std::int32_t OffsetSeconds = 0;         // east of UTC, at the instant of the query
    std::int32_t StandardOffsetSeconds = 0; // the same without daylight saving

    bool operator==(const Place&) const = default;
};

} // namespace velmora::places
