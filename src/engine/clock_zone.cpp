/*
 * Derives a clock's offsets and database zone, then rebuilds its daylight-saving rule only when no
 * database zone was found.
 */
#include "engine/clock_zone.h"

#include "engine/rule_page.h"

namespace velmora::engine {

void DeriveOffsets(const ClockSettings& settings, ClockZone& zone) {
    // Parsed into a local before zone is written, so a throw leaves zone as it was; "(GMT -03:30)"
    // gives -3 and -30.
    const ZoneOffset offset = ParseZoneOffset(settings.TimeZoneCaption);
    zone.OffsetHours = offset.Hours;
    zone.OffsetMinutes = offset.Minutes;
    zone.DatabaseZone = FindDatabaseZone(settings.TimeZoneName);
    zone.OffsetsDerived = true;
}

bool UsesTimeZoneDatabase(const ClockZone& zone) {
    return zone.OffsetsDerived && zone.DatabaseZone != nullptr;
}

void ApplySettings(ClockSettings& settings, const RulePage& page, ClockZone& zone) {
    DeriveOffsets(settings, zone);
    // Reads the DatabaseZone just set, so DeriveOffsets must run first.
    if (!UsesTimeZoneDatabase(zone)) {
        settings.DstInfo = page.RebuildDstInfo(settings.TimeZone);
    }
}

} // namespace velmora::engine
