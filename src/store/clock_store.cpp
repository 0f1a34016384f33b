#include "store/clock_store.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/zone_database.h"
#include "store/file_registry_backend.h"
#include "store/migration.h"
#include "store/registry.h"
#include "store/registry_layout.h"

namespace velmora::store {

namespace {

constexpr std::string_view TimeZoneNameValue = "TimeZoneName";

std::string UnknownZoneMessage(std::int32_t n, const engine::ClockSettings& settings) {
    return "Clock " + std::to_string(n + 1) + " (\"" + settings.TimeZoneCaption + "\", key Clocks\\" +
           std::to_string(n) + ") names the time zone \"" + settings.TimeZoneName +
           "\", which the system's time-zone database does not have; the clock shows the time of its zone "
           "offset and daylight-saving rule instead";
}

void FirstStart(ClockSetOwner& owner) {
    StoredClock& clock = owner.CreateClock();
    clock.InitNewClock();
    clock.CentreOnScreen();
    clock.ShowClock();
}

void LoadClock(ClockSetOwner& owner, TRegistry& reg, std::int32_t n, bool hidden) {
    StoredClock& clock = owner.CreateClock();
    // A missing key leaves the previous one current; the first read then fails.
    reg.OpenKey(ClockKey(CurrentClocksKey, n), false);

    engine::ClockSettings& settings = clock.Settings();
    clock.SetLeft(reg.ReadInteger("Clock.Left"));
    clock.SetTop(reg.ReadInteger("Clock.Top"));
    settings.TimeZone = reg.ReadInteger("TimeZone");
    // A shorter value replaces only the leading bytes of the record; a missing one none.
    engine::DstBytes dst = engine::ToBytes(settings.DstInfo);
    const bool hasDst = reg.ReadBinaryData("DST Info", dst) > 0;
    settings.DstInfo = engine::FromBytes(dst);
    settings.TimeZoneCaption = reg.ReadString("TimeZoneCaption");
    settings.CaptionString = reg.ReadString("CaptionString");
    settings.CaptionString2 = reg.ReadString("CaptionString2");
    clock.SetTimeColor(static_cast<engine::TColor>(reg.ReadInteger("Time.Color")));
    clock.SetTimeFontColor(static_cast<engine::TColor>(reg.ReadInteger("Time.Font.Color")));
    settings.GMTString = reg.ReadString("GMTString");
    settings.DateString = reg.ReadString("DateString");
    settings.CityString = reg.ReadString("CityString");
    settings.Hour24 = reg.ReadBool("Hour24");
    settings.ShowSeconds = reg.ReadBool("ShowSeconds");
    // Absent in files of earlier builds: the clock follows its offset and rule, as there.
    settings.TimeZoneName = reg.ReadString(TimeZoneNameValue);
    if (!settings.TimeZoneName.empty() && engine::FindDatabaseZone(settings.TimeZoneName) == nullptr)
        owner.ReportProblem(UnknownZoneMessage(n, settings));

    // ApplySettings rebuilds the record from the Configure dialog's page: loading the page from
    // the stored record keeps the clock's own rule across a restart.
    if (hasDst && IsWellFormedDstInfo(settings.DstInfo))
        owner.LoadStoredRule(settings.TimeZone, settings.DstInfo);
    else
        owner.LoadZoneRule(settings.TimeZone);
    clock.ApplySettings();
    clock.StartClock();
    if (!hidden)
        clock.ShowClock();
    reg.CloseKey();
}

void SaveClock(StoredClock& clock, TRegistry& reg) {
    const engine::ClockSettings& settings = clock.Settings();
    const engine::DstBytes dst = engine::ToBytes(settings.DstInfo);
    reg.WriteInteger("Clock.Left", clock.Left());
    reg.WriteInteger("Clock.Top", clock.Top());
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
    // Only for a clock on the time-zone database, so that other clocks keep their bytes; an
    // unknown name is written back as it was read.
    if (!settings.TimeZoneName.empty())
        reg.WriteString(TimeZoneNameValue, settings.TimeZoneName);
}

} // namespace

bool IsWellFormedDstInfo(const engine::DstInfo& info) {
    const auto monthOk = [](std::uint8_t m) { return m >= 1 && m <= 12; };
    return info.Start.Lead <= 1 && monthOk(info.Start.Month) && monthOk(info.End.Month) && info.Start.Hour <= 23 &&
           info.End.Hour <= 23;
}

void LoadClocks(ClockSetOwner& owner, RegistryBackend& backend) {
    auto reg = std::make_unique<TRegistry>(backend);
    if (!reg->OpenKey(CurrentVersionKey, false)) {
        // The migration uses an access object of its own; this one lets go of the store meanwhile.
        reg->Release();
        MigrateSettings(backend);
        reg = std::make_unique<TRegistry>(backend);
        if (!reg->OpenKey(CurrentVersionKey, false)) {
            // Nothing to read and nothing is written: the store is let go before the first
            // clock's Configure dialog, which may stay open for long.
            reg->Release();
            FirstStart(owner);
            return;
        }
    }

    const std::int32_t count = reg->ReadInteger(NumberOfClocksValue);
    const bool hidden = reg->ReadBool(HiddenValue);
    if (hidden)
        owner.SetClocksHidden(true);
    reg->OpenKey(CurrentClocksKey, false);
    const std::int32_t last = LastIndex(count);
    for (std::int32_t n = 0; n <= last; ++n)
        LoadClock(owner, *reg, n, hidden);
    reg->Release();
}

void LoadClocks(ClockSetOwner& owner) {
    FileRegistryBackend backend(DefaultRegistryFilePath());
    LoadClocks(owner, backend);
}

void SaveClocks(ClockSetOwner& owner, RegistryBackend& backend) {
    TRegistry reg(backend);
    reg.OpenKey(CurrentVersionKey, true);
    const std::int32_t count = owner.ClockCount();
    reg.WriteInteger(NumberOfClocksValue, count);
    reg.WriteBool(HiddenValue, owner.ClocksHidden());
    reg.OpenKey(CurrentClocksKey, true);
    const std::int32_t last = LastIndex(count);
    for (std::int32_t n = 0; n <= last; ++n) {
        StoredClock& clock = owner.ClockAt(n);
        reg.OpenKey(ClockKey(CurrentClocksKey, n), true);
        SaveClock(clock, reg);
        reg.CloseKey();
    }
    reg.Release();
}

void SaveClocks(ClockSetOwner& owner) {
    FileRegistryBackend backend(DefaultRegistryFilePath());
    SaveClocks(owner, backend);
}

} // namespace velmora::store
