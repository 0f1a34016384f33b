/*
 * Matches a place to an entry of the zone list by zone name and standard offset, and failing that
 * by offset alone, and builds the place's caption from the entry's offset part.
 */
#include "place_zone.h"

#include <cstdlib>

#include "clock_settings.h"
#include "zone_list.h"

namespace velmora::engine {

namespace {

std::int32_t EntryOffsetSeconds(std::int32_t entry) {
    const ZoneOffset offset = ParseZoneOffset(ZoneCaption(entry));
    return offset.Hours * 3600 + offset.Minutes * 60; // minutes carry the sign of the hours
}

} // namespace

std::int32_t ZoneEntryForPlace(std::int32_t standardOffsetSeconds, std::string_view ianaZone) {
    for (std::int32_t i = 0; i < ZoneCount; ++i) {
        if (IanaZoneName(i) == ianaZone && EntryOffsetSeconds(i) == standardOffsetSeconds) {
            return i;
        }
    }
    std::int32_t nearest = 0;
    std::int64_t nearestDistance = -1;
    for (std::int32_t i = 0; i < ZoneCount; ++i) {
        const std::int64_t distance = std::llabs(std::int64_t{EntryOffsetSeconds(i)} - standardOffsetSeconds);
        if (nearestDistance < 0 || distance < nearestDistance) {
            // An equal offset has distance 0, so this loop covers that case as well; the strict
            // comparison keeps the earlier entry on a tie.
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::string PlaceCaption(std::int32_t entry, std::string_view placeName) {
    const std::string_view caption = ZoneCaption(entry);
    // Keeps everything up to and including the bracket, "(GMT +02:00)".
    return std::string(caption.substr(0, caption.find(')') + 1)) + " " + std::string(placeName);
}

} // namespace velmora::engine
