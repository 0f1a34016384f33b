#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "places/place.h"

namespace velmora::places {

// Finds the places whose names match a query typed by the user.
//
// Case and accents are ignored. A query matches a name it equals, a name it begins, or a word of a
// name it begins ("york" finds New York). Old and new names both find a place (Kiev and Kyiv), a
// country's name finds the zones of that country, and a zone id finds its zone. The best match
// comes first: an equal name before a beginning, a name of the program's zone list before other
// places, a larger city before a smaller one.
class PlaceFinder {
public:
    virtual ~PlaceFinder() = default;

    // At most limit places for query, with their offsets at utcSeconds after 1970-01-01 00:00
    // UTC. A blank query finds nothing.
    virtual std::vector<Place> Find(std::string_view query, std::size_t limit, std::int64_t utcSeconds) const = 0;
};

// The finder over the world's cities (GeoNames cities of 15 000 people and more, as libgeonames
// ships them), the zones of the system's time-zone database and the program's zone list, with
// names in the language of locale ("de_DE", "fr", "en_US.UTF-8"; empty: English). Building it
// reads all of them once (some tenths of a second); the finder is then immutable, and Find may
// be called from any thread.
std::unique_ptr<PlaceFinder> MakeWorldPlaceFinder(const std::string& locale);

// The finder for the user's language, built on first use and kept for the program's life.
const PlaceFinder& UserPlaceFinder();

// The user's language as the environment names it: LC_ALL, else LC_MESSAGES, else LANG ("de_DE.UTF-8");
// empty when none is set or it is "C" or "POSIX".
std::string UserLocale();

} // namespace velmora::places
