#include "app/print_clocks.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "engine/clock_settings.h"
#include "engine/zone_list.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"
#include "store/clock_set_owner.h"
#include "store/clock_store.h"
#include "store/file_registry_backend.h"
#include "store/memory_registry_backend.h"

namespace velmora {

namespace {

constexpr int DayItemCount = 31;
constexpr int MonthItemCount = 12;

int MonthItem(int month) {
    return std::clamp(month, 1, MonthItemCount) - 1; // [0, 11]
}

int TimeItem(int hour, int minute) {
    return std::clamp(hour, 0, 23) * 2 + (minute != 0 ? 1 : 0); // [0, 47]
}

void SetTime(engine::DstRule& half, int item) {
    half.Hour = static_cast<std::uint8_t>(item / 2);          // [0, 23]
    half.Minute = static_cast<std::uint8_t>((item % 2) * 30); // 0 or 30
}

// A clock of the saved set as the loader fills it; it only keeps its settings.
class TPrintedClock : public store::StoredClock {
public:
    explicit TPrintedClock(TDstPageModel& page) : FPage(page) {}

    std::int32_t Left() const override { return FLeft; }
    std::int32_t Top() const override { return FTop; }
    void SetLeft(std::int32_t left) override { FLeft = left; }
    void SetTop(std::int32_t top) override { FTop = top; }
    engine::ClockSettings& Settings() override { return FSettings; }
    void SetTimeColor(engine::TColor color) override { FSettings.TimeColor = color; }
    void SetTimeFontColor(engine::TColor color) override { FSettings.TimeFontColor = color; }
    // As the clock window's ApplySettings, in the same order.
    void ApplySettings() override {
        engine::DeriveOffsets(FSettings);
        FSettings.DstInfo = FPage.Rebuild(FSettings.TimeZone);
        FApplied = true;
    }
    void StartClock() override {}
    void ShowClock() override {}
    // A fresh installation has no saved clock to print.
    void InitNewClock() override {}
    void CentreOnScreen() override {}

    bool Applied() const { return FApplied; }

private:
    TDstPageModel& FPage;
    engine::ClockSettings FSettings;
    std::int32_t FLeft = 0;
    std::int32_t FTop = 0;
    bool FApplied = false;
};

class TPrintOwner : public store::ClockSetOwner {
public:
    std::int32_t ClockCount() const override { return static_cast<std::int32_t>(FClocks.size()); }
    store::StoredClock& ClockAt(std::int32_t index) override { return *FClocks.at(static_cast<std::size_t>(index)); }
    bool ClocksHidden() const override { return FHidden; }
    void SetClocksHidden(bool hidden) override { FHidden = hidden; }
    store::StoredClock& CreateClock() override {
        FClocks.push_back(std::make_unique<TPrintedClock>(FPage));
        return *FClocks.back();
    }
    void LoadZoneRule(std::int32_t timeZone) override {
        // The dialog selects nothing for a zone outside its list, and then finds no selection.
        if (timeZone < 0 || timeZone >= engine::ZoneCount)
            throw std::out_of_range("List index out of bounds (-1)");
        FPage.LoadRule(engine::DefaultDst(timeZone));
    }
    void LoadStoredRule(std::int32_t, const engine::DstInfo& rule) override { FPage.LoadRule(rule); }

    const std::vector<std::unique_ptr<TPrintedClock>>& Clocks() const { return FClocks; }

private:
    TDstPageModel FPage;
    std::vector<std::unique_ptr<TPrintedClock>> FClocks;
    bool FHidden = false;
};

} // namespace

void TDstPageModel::LoadRule(const engine::DstInfo& rule) {
    FDSTChecked = rule.Enabled();
    // A rule without any transitions (both months 0) leaves the groups as they are.
    if (!rule.Enabled() && rule.Start.Month == 0 && rule.End.Month == 0)
        return;
    LoadHalf(FStart, rule.Start);
    LoadHalf(FEnd, rule.End);
}

void TDstPageModel::LoadHalf(TGroup& group, const engine::DstRule& half) {
    if (half.Selector >= 0) {
        group.DayChecked = true;
        group.FirstLastChecked = false;
        group.Day = std::clamp<int>(half.Selector, 1, DayItemCount) - 1;
        group.DayMonth = MonthItem(half.Month);
        group.DayTime = TimeItem(half.Hour, half.Minute);
    } else if (half.Selector >= engine::LastSunday) {
        group.FirstLastChecked = true;
        group.DayChecked = false;
        group.FirstLast = -(half.Selector + 1); // [0, 1]
        group.FirstLastMonth = MonthItem(half.Month);
        group.FirstLastTime = TimeItem(half.Hour, half.Minute);
    } else {
        // The page cannot show this form: neither row is chosen, the lists keep what they hold.
        group.FirstLastChecked = false;
        group.DayChecked = false;
    }
}

void TDstPageModel::ReadHalf(const TGroup& group, engine::DstRule& half) {
    if (half.Selector <= engine::SundayOnOrAfter)
        return;
    if (group.FirstLastChecked) {
        half.Selector = static_cast<std::int16_t>(-group.FirstLast - 1); // -1 or -2
        half.Month = static_cast<std::uint8_t>(group.FirstLastMonth + 1);
        SetTime(half, group.FirstLastTime);
    } else {
        half.Selector = static_cast<std::int16_t>(group.Day + 1);
        half.Day = static_cast<std::uint8_t>(group.Day);
        half.Month = static_cast<std::uint8_t>(group.DayMonth + 1);
        SetTime(half, group.DayTime);
    }
}

engine::DstInfo TDstPageModel::Rebuild(std::int32_t timeZone) const {
    engine::DstInfo rule = engine::DefaultDst(timeZone);
    rule.Start.Lead = FDSTChecked ? 1 : 0;
    ReadHalf(FStart, rule.Start);
    ReadHalf(FEnd, rule.End);
    return rule;
}

std::vector<engine::ClockTexts> SavedClockTexts(store::RegistryBackend& backend, const engine::ClockReading& reading) {
    TPrintOwner owner;
    store::LoadClocks(owner, backend);
    std::vector<engine::ClockTexts> texts;
    for (const auto& clock : owner.Clocks()) {
        if (clock->Applied())
            texts.push_back(engine::ClockTextsAt(clock->Settings(), reading));
    }
    return texts;
}

int PrintClocks(const std::string& filePath, std::ostream& out, std::ostream& err) {
    try {
        const std::string path = filePath.empty() ? store::DefaultRegistryFilePath() : filePath;
        // A copy in memory: what the loader would carry over or write stays there.
        store::MemoryRegistryBackend backend(store::ReadRegistryFile(path));
        for (const engine::ClockTexts& texts : SavedClockTexts(backend, platform::CurrentClock().Read()))
            out << texts.TimeText << '\t' << texts.InfoLine << '\n';
        out.flush();
        return 0;
    } catch (...) {
        err << platform::CurrentExceptionMessage() << '\n';
        return 1;
    }
}

} // namespace velmora
