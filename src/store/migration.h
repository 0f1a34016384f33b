#pragma once

#include <string_view>

#include "store/registry.h"
#include "store/registry_backend.h"

namespace velmora::store {

// Carries the settings of the newest earlier version (2.3, then 2.2, then 2.1) over to the
// current key: converts the old key in place, then moves it with everything below it. Does
// nothing when no earlier key exists. A set it cannot carry over (an unreadable or negative count,
// a count above the clock keys present, a counted clock key missing) is refused before anything is
// written, so the settings file stays as it was. Failures propagate.
void MigrateSettings(RegistryBackend& backend);

// The key of the newest earlier version present, the one MigrateSettings carries over; empty when
// there is none.
std::string_view EarlierVersionKey(Registry& reg);

// Adds "ClockAdjust" 0 to each clock key of a 2.2 or 2.1 set.
void Convert22To23(Registry& reg, std::string_view versionKey, std::string_view clocksKey);

// Adds "Hiden" false to the version key and "Hour24" false and "ShowSeconds" true to each clock key.
void Convert23To24(Registry& reg, std::string_view versionKey, std::string_view clocksKey);

} // namespace velmora::store
