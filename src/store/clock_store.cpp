#include "store/clock_store.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"
#include "engine/zone_database.h"
#include "engine/zone_list.h"
#include "store/file_registry_backend.h"
#include "store/migration.h"
#include "store/registry.h"
#include "store/registry_layout.h"

namespace velmora::store {

namespace {

// The value that holds a clock's zone in the system time-zone database. Written only when the
// clock follows the database, so that the clock keys of a set without it keep their bytes.
constexpr std::string_view TimeZoneNameValue = "TimeZoneName";

std::string UnknownZoneMessage(std::int32_t n, const std::string& key, const engine::ClockSettings& settings) {
    return "Clock " + std::to_string(n) + " (\"" + settings.TimeZoneCaption + "\", key " + key +
           ") names the time zone \"" + settings.TimeZoneName +
           "\", which the system's time-zone database does not have; the clock shows the time of its zone "
           "offset and daylight-saving rule instead";
}

// Where a load stands: the settings file, the key (with the clock's number) and the value being
// read, so that a failure can say where it happened.
class LoadPlace {
public:
    explicit LoadPlace(std::string file) : File(std::move(file)) {}

    void AtKey(std::string_view key, bool exists, std::int32_t clock = -1) {
        Key = key;
        KeyExists = exists;
        Clock = clock;
        Value.clear();
    }
    void AtValue(std::string_view name) { Value = name; }
    void Leave() { AtKey({}, true); }

    // Rethrows the failure in flight as the same kind of failure, its message followed by the
    // place. Only for use inside a catch block.
    [[noreturn]] void RethrowHere() const {
        const std::string place = Describe();
        try {
            throw;
        } catch (const engine::ZoneOffsetError& e) {
            throw engine::ZoneOffsetError(e.what() + place);
        } catch (const RegistryError& e) {
            throw RegistryError(e.what() + place);
        } catch (const std::overflow_error& e) {
            throw std::overflow_error(e.what() + place);
        } catch (const std::out_of_range& e) {
            throw std::out_of_range(e.what() + place);
        } catch (const std::logic_error& e) {
            throw std::logic_error(e.what() + place);
        } catch (const std::exception& e) {
            throw std::runtime_error(e.what() + place);
        }
    }

private:
    // " (settings file '…', clock 2, key \…\Clocks\2, value "Clock.Left")"
    std::string Describe() const {
        std::string text;
        const auto add = [&text](const std::string& part) { text += (text.empty() ? " (" : ", ") + part; };
        if (!File.empty()) {
            add("settings file '" + File + "'");
        }
        if (Clock >= 0) {
            add("clock " + std::to_string(Clock));
        }
        if (!Key.empty()) {
            add((KeyExists ? "key " : "missing key ") + Key);
        }
        if (!Value.empty()) {
            add("value \"" + Value + "\"");
        }
        return text.empty() ? text : text + ")";
    }

    std::string File;
    std::string Key;
    bool KeyExists = true;
    std::int32_t Clock = -1;
    std::string Value;
};

// Reads the key of clock n into a record; the reads follow the order of the stored values.
StoredClock ReadClock(Registry& reg, std::int32_t n, LoadPlace& place, std::vector<std::string>& problems) {
    const std::string key = ClockKey(CurrentClocksKey, n);
    // A missing key leaves the previous one current; the first read then fails.
    place.AtKey(key, reg.OpenKey(key, false), n);
    const auto integer = [&](std::string_view name) {
        place.AtValue(name);
        return reg.ReadInteger(name);
    };
    const auto boolean = [&](std::string_view name) {
        place.AtValue(name);
        return reg.ReadBool(name);
    };
    const auto text = [&](std::string_view name) {
        place.AtValue(name);
        return reg.ReadString(name);
    };

    StoredClock clock;
    engine::ClockSettings& settings = clock.Settings;
    clock.Left = integer("Clock.Left");
    clock.Top = integer("Clock.Top");
    settings.TimeZone = integer("TimeZone");
    // A shorter value replaces only the leading bytes of the record; a missing one none.
    place.AtValue("DST Info");
    engine::DstBytes dst = engine::ToBytes(settings.DstInfo);
    const bool hasDst = reg.ReadBinaryData("DST Info", dst) > 0;
    settings.DstInfo = engine::FromBytes(dst);
    settings.TimeZoneCaption = text("TimeZoneCaption");
    settings.CaptionString = text("CaptionString");
    settings.CaptionString2 = text("CaptionString2");
    settings.TimeColor = static_cast<engine::TColor>(integer("Time.Color"));
    settings.TimeFontColor = static_cast<engine::TColor>(integer("Time.Font.Color"));
    settings.GMTString = text("GMTString");
    settings.DateString = text("DateString");
    settings.CityString = text("CityString");
    settings.Hour24 = boolean("Hour24");
    settings.ShowSeconds = boolean("ShowSeconds");
    // Read verbatim; empty or missing: the clock follows its zone offset and its own rule.
    settings.TimeZoneName = text(TimeZoneNameValue);
    // A name the database lacks stays with the clock, to be saved back, and is not followed.
    if (!settings.TimeZoneName.empty() && engine::FindDatabaseZone(settings.TimeZoneName) == nullptr) {
        problems.push_back(UnknownZoneMessage(n, key, settings));
    }

    // Applying the settings rebuilds the record from the Configure dialog's page: loading the
    // page from the stored record keeps the clock's own rule across a restart. A zone outside
    // the list takes the zone's default, which fails with the list's range error as the clock is
    // built, whatever the record holds.
    const bool listedZone = settings.TimeZone >= 0 && settings.TimeZone < engine::ZoneCount;
    if (listedZone && hasDst && IsWellFormedDstInfo(settings.DstInfo)) {
        clock.Rule = RuleSource::StoredRecord;
    }
    place.AtValue({});
    reg.CloseKey();
    return clock;
}

void SaveClock(const StoredClock& clock, Registry& reg) {
    const engine::ClockSettings& settings = clock.Settings;
    const engine::DstBytes dst = engine::ToBytes(settings.DstInfo);
    reg.WriteInteger("Clock.Left", clock.Left);
    reg.WriteInteger("Clock.Top", clock.Top);
    reg.WriteInteger("TimeZone", settings.TimeZone);
    reg.WriteBinaryData("DST Info", dst);
    reg.WriteString("TimeZoneCaption", settings.TimeZoneCaption);
    reg.WriteString("CaptionString", settings.CaptionString);
    reg.WriteString("CaptionString2", settings.CaptionString2);
    reg.WriteInteger("Time.Color", static_cast<std::int32_t>(settings.TimeColor));
    reg.WriteInteger("Time.Font.Color", static_cast<std::int32_t>(settings.TimeFontColor));
    reg.WriteString("GMTString", settings.GMTString);
    reg.WriteString("DateString", settings.DateString);
    reg.WriteString("CityString", settings.CityString);
    reg.WriteBool("Hour24", settings.Hour24);
    reg.WriteBool("ShowSeconds", settings.ShowSeconds);
    // Empty only over a stored name, so that a clock switched back to its own rule stays so.
    if (!settings.TimeZoneName.empty() || reg.ValueExists(TimeZoneNameValue)) {
        reg.WriteString(TimeZoneNameValue, settings.TimeZoneName);
    }
}

} // namespace

bool IsWellFormedDstInfo(const engine::DstInfo& info) {
    const auto monthOk = [](std::uint8_t m) { return m >= 1 && m <= 12; };
    return info.Start.Lead <= 1 && monthOk(info.Start.Month) && monthOk(info.End.Month) && info.Start.Hour <= 23 &&
           info.End.Hour <= 23;
}

StoredClockSet LoadClocks(RegistryBackend& backend) {
    StoredClockSet set;
    set.Source = backend.Location();
    LoadPlace place(set.Source);
    auto reg = std::make_unique<Registry>(backend);
    if (!reg->OpenKey(CurrentVersionKey, false)) {
        // The migration uses an access object of its own; this one lets go of the store meanwhile.
        // Its failures name the key it carries over; their messages name the value.
        place.AtKey(EarlierVersionKey(*reg), true);
        reg->Release();
        try {
            MigrateSettings(backend);
        } catch (...) {
            place.RethrowHere();
        }
        reg = std::make_unique<Registry>(backend);
        if (!reg->OpenKey(CurrentVersionKey, false)) {
            // Nothing to read and nothing is written: the store is let go before the first
            // clock's Configure dialog, which may stay open for long.
            reg->Release();
            set.FirstStart = true;
            return set;
        }
    }

    try {
        place.AtKey(CurrentVersionKey, true);
        place.AtValue(NumberOfClocksValue);
        const std::int32_t count = reg->ReadInteger(NumberOfClocksValue);
        place.AtValue(HiddenValue);
        set.Hidden = reg->ReadBool(HiddenValue);
        // A negative or absurd count is refused before any clock is read: the file stays as it is.
        const bool hasClocksKey = reg->OpenKey(CurrentClocksKey, false);
        place.AtValue(NumberOfClocksValue);
        CheckClockCount(count, hasClocksKey ? reg->GetKeyNames().size() : 0);
        const std::int32_t last = LastIndex(count);
        set.Clocks.reserve(static_cast<std::size_t>(count));
        for (std::int32_t n = 0; n <= last; ++n) {
            try {
                set.Clocks.push_back(ReadClock(*reg, n, place, set.Problems));
            } catch (...) {
                try {
                    place.RethrowHere();
                } catch (...) {
                    set.Failure = std::current_exception();
                }
                break;
            }
        }
        place.Leave();
        reg->Release();
    } catch (...) {
        place.RethrowHere();
    }
    return set;
}

StoredClockSet LoadClocks() {
    FileRegistryBackend backend(DefaultRegistryFilePath());
    return LoadClocks(backend);
}

void SaveClocks(const StoredClockSet& set, RegistryBackend& backend) {
    Registry reg(backend);
    reg.OpenKey(CurrentVersionKey, true);
    const auto count = static_cast<std::int32_t>(set.Clocks.size());
    reg.WriteInteger(NumberOfClocksValue, count);
    reg.WriteBool(HiddenValue, set.Hidden);
    reg.OpenKey(CurrentClocksKey, true);
    for (std::int32_t n = 0; n < count; ++n) {
        reg.OpenKey(ClockKey(CurrentClocksKey, n), true);
        SaveClock(set.Clocks[static_cast<std::size_t>(n)], reg);
        reg.CloseKey();
    }
    reg.Release();
}

void SaveClocks(const StoredClockSet& set) {
    FileRegistryBackend backend(DefaultRegistryFilePath());
    SaveClocks(set, backend);
}

void RethrowForClock(const StoredClockSet& set, std::size_t n, std::string_view value) {
    LoadPlace place(set.Source);
    const auto clock = static_cast<std::int32_t>(n);
    // Only a clock whose key was read is built.
    place.AtKey(ClockKey(CurrentClocksKey, clock), true, clock);
    place.AtValue(value);
    place.RethrowHere();
}

std::string ProblemReport(const StoredClockSet& set) {
    std::string message;
    for (const std::string& problem : set.Problems) {
        message += (message.empty() ? "" : ".\n") + problem;
    }
    return message;
}

} // namespace velmora::store
