/*
 * Carries the settings of an earlier version over to the current key by editing them under their
 * old key and then moving that key. MigrateSettings drives one Registry through four steps: find
 * the newest earlier key, check its clock set, add the values that later versions expect, move the
 * result. The steps share that Registry and its currently open key, so each one opens the keys it
 * needs by full path.
 */
#include "store/migration.h"

#include <array>

#include "store/registry_layout.h"

namespace velmora::store {

namespace {

struct EarlierVersion {
    std::string_view VersionKey;
    std::string_view ClocksKey;
    // False for 2.3, which takes only Convert23To24; a 2.2 or 2.1 set goes through Convert22To23
    // first.
    bool Needs22To23;
};

// Newest first; the step from 2.1 to 2.2 changed nothing.
constexpr std::array<EarlierVersion, 3> EarlierVersions{{
    {"\\Software\\Orvanti\\Velmora\\2.3", "\\Software\\Orvanti\\Velmora\\2.3\\Clocks", false},
    {"\\Software\\Orvanti\\Velmora\\2.2", "\\Software\\Orvanti\\Velmora\\2.2\\Clocks", true},
    {"\\Software\\Orvanti\\Velmora\\2.1", "\\Software\\Orvanti\\Velmora\\2.1\\Clocks", true},
}};

} // namespace

void Convert22To23(Registry& reg, std::string_view versionKey, std::string_view clocksKey) {
    reg.OpenKey(versionKey, false);
    // Read while the version key is still open, because the next OpenKey makes the clocks key the
    // current one.
    const std::int32_t count = reg.ReadInteger(NumberOfClocksValue);
    reg.OpenKey(clocksKey, true);
    const std::int32_t last = LastIndex(count);
    for (std::int32_t n = 0; n <= last; ++n) {
        reg.OpenKey(ClockKey(clocksKey, n), true);
        reg.WriteInteger("ClockAdjust", 0);
        reg.CloseKey();
    }
    reg.CloseKey();
}

void Convert23To24(Registry& reg, std::string_view versionKey, std::string_view clocksKey) {
    reg.OpenKey(versionKey, false);
    // Belongs to the version key, so it is written before the clocks key is opened.
    reg.WriteBool(HiddenValue, false);
    const std::int32_t count = reg.ReadInteger(NumberOfClocksValue);
    reg.OpenKey(clocksKey, true);
    const std::int32_t last = LastIndex(count);
    for (std::int32_t n = 0; n <= last; ++n) {
        reg.OpenKey(ClockKey(clocksKey, n), true);
        reg.WriteBool("Hour24", false);
        reg.WriteBool("ShowSeconds", true);
        reg.CloseKey();
    }
    reg.CloseKey();
}

namespace {

// Everything the conversion steps rely on, checked before they write anything, so that a refused
// migration leaves the settings file as it was: a readable count, bounded by the clock keys
// present, and a key for each clock it counts.
void CheckEarlierSet(Registry& reg, const EarlierVersion& version) {
    reg.OpenKey(version.VersionKey, false);
    const std::int32_t count = reg.ReadInteger(NumberOfClocksValue);
    const bool hasClocksKey = reg.OpenKey(version.ClocksKey, false);
    CheckClockCount(count, hasClocksKey ? reg.GetKeyNames().size() : 0);
    // The bound on the count does not show which numbers exist: with a count of 2 and keys for
    // clocks 0 and 2, two names are present but clock 1 is missing, and the set is refused here.
    for (std::int32_t n = 0; n < count; ++n) {
        if (!reg.KeyExists(ClockKey(version.ClocksKey, n))) {
            throw RegistryError("Invalid clock count: '" + std::string(NumberOfClocksValue) + "' is " +
                                std::to_string(count) + ", but the key " + ClockKey(version.ClocksKey, n) +
                                " is missing");
        }
    }
    reg.CloseKey();
}

// The first match in table order wins, so with both 2.3 and 2.1 present only 2.3 is carried over.
// The pointer refers to the constant table and stays valid.
const EarlierVersion* FindEarlierVersion(Registry& reg) {
    for (const EarlierVersion& version : EarlierVersions) {
        if (reg.KeyExists(version.VersionKey)) {
            return &version;
        }
    }
    return nullptr;
}
} // namespace

std::string_view EarlierVersionKey(Registry& reg) {
    const EarlierVersion* version = FindEarlierVersion(reg);
    return version == nullptr ? std::string_view() : version->VersionKey;
}

void MigrateSettings(RegistryBackend& backend) {
    Registry reg(backend);
    if (const EarlierVersion* version = FindEarlierVersion(reg)) {
        CheckEarlierSet(reg, *version);
        if (version->Needs22To23) {
            Convert22To23(reg, version->VersionKey, version->ClocksKey);
        }
        Convert23To24(reg, version->VersionKey, version->ClocksKey);
        // Comes last, since the conversions address the keys by their old paths.
        reg.MoveKey(version->VersionKey, CurrentVersionKey, true);
    }
    reg.CloseKey();
    reg.Release();
}

} // namespace velmora::store
