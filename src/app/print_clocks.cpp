#include "app/print_clocks.h"

#include <memory>
#include <ostream>
#include <stdexcept>

#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/rule_page.h"
#include "engine/zone_list.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"
#include "store/clock_store.h"
#include "store/file_registry_backend.h"
#include "store/memory_registry_backend.h"
#include "store/stored_clock_set.h"

namespace velmora {

namespace {

// A clock of the saved set as the loader fills it; it only keeps its settings.
class TPrintedClock : public store::StoredClock {
public:
    explicit TPrintedClock(const engine::RulePage& rulePage) : FRulePage(rulePage) {}

    std::int32_t Left() const override { return FLeft; }
    std::int32_t Top() const override { return FTop; }
    void SetLeft(std::int32_t left) override { FLeft = left; }
    void SetTop(std::int32_t top) override { FTop = top; }
    engine::ClockSettings& Settings() override { return FSettings; }
    void SetTimeColor(engine::TColor color) override { FSettings.TimeColor = color; }
    void SetTimeFontColor(engine::TColor color) override { FSettings.TimeFontColor = color; }
    // As the clock window's ApplySettings, in the same order.
    void ApplySettings() override {
        engine::ApplySettings(FSettings, FRulePage, FZone);
        FApplied = true;
    }
    void StartClock() override {}
    void ShowClock() override {}
    // A fresh installation has no saved clock to print.
    void InitNewClock() override {}
    void CentreOnScreen() override {}

    bool Applied() const { return FApplied; }
    const engine::ClockZone& Zone() const { return FZone; }

private:
    const engine::RulePage& FRulePage;
    engine::ClockSettings FSettings;
    engine::ClockZone FZone;
    std::int32_t FLeft = 0;
    std::int32_t FTop = 0;
    bool FApplied = false;
};

// The clock set with a Clock Adjust page of its own, as the program's loader has it in the
// Configure dialog: no window and no dialog.
class TPrintOwner : public store::ClockSetOwner {
public:
    std::int32_t ClockCount() const override { return static_cast<std::int32_t>(FClocks.size()); }
    store::StoredClock& ClockAt(std::int32_t index) override { return *FClocks.at(static_cast<std::size_t>(index)); }
    bool ClocksHidden() const override { return FHidden; }
    void SetClocksHidden(bool hidden) override { FHidden = hidden; }
    store::StoredClock& CreateClock() override {
        FClocks.push_back(std::make_unique<TPrintedClock>(FRulePage));
        return *FClocks.back();
    }
    void LoadZoneRule(std::int32_t timeZone) override { FRulePage.LoadZoneRule(timeZone); }
    void LoadStoredRule(std::int32_t timeZone, const engine::DstInfo& rule) override {
        FRulePage.LoadRule(rule, timeZone);
    }
    // Printing goes on; the clock follows its own rule, as the program's clock would.
    void ReportProblem(const std::string& message) override {
        if (FProblems) {
            *FProblems << message << '\n';
        }
    }
    void SetProblemStream(std::ostream* problems) { FProblems = problems; }

    const std::vector<std::unique_ptr<TPrintedClock>>& Clocks() const { return FClocks; }

private:
    engine::RulePage FRulePage;
    std::vector<std::unique_ptr<TPrintedClock>> FClocks;
    std::ostream* FProblems = nullptr;
    bool FHidden = false;
};

} // namespace

std::vector<engine::AppliedClock> SavedClocks(store::RegistryBackend& backend, std::ostream* problems) {
    TPrintOwner owner;
    owner.SetProblemStream(problems);
    store::LoadClocks(owner, backend);
    std::vector<engine::AppliedClock> clocks;
    for (const auto& clock : owner.Clocks()) {
        if (clock->Applied()) {
            clocks.push_back({clock->Settings(), clock->Zone()});
        }
    }
    return clocks;
}

std::vector<engine::AppliedClock> SavedClocks(const std::string& filePath, std::ostream* problems) {
    const std::string path = filePath.empty() ? store::DefaultRegistryFilePath() : filePath;
    // A copy in memory: what the loader would carry over or write stays there.
    store::MemoryRegistryBackend backend(store::ReadRegistryFile(path));
    return SavedClocks(backend, problems);
}

std::vector<engine::ClockTexts> SavedClockTexts(store::RegistryBackend& backend, const engine::ClockReading& reading,
                                                std::ostream* problems) {
    std::vector<engine::ClockTexts> texts;
    for (const engine::AppliedClock& clock : SavedClocks(backend, problems)) {
        texts.push_back(engine::ClockTextsAt(clock.Settings, clock.Zone, reading));
    }
    return texts;
}

int PrintClocks(const std::string& filePath, std::ostream& out, std::ostream& err) {
    try {
        const std::string path = filePath.empty() ? store::DefaultRegistryFilePath() : filePath;
        // A copy in memory: what the loader would carry over or write stays there.
        store::MemoryRegistryBackend backend(store::ReadRegistryFile(path));
        for (const engine::ClockTexts& texts : SavedClockTexts(backend, platform::CurrentClock().Read(), &err)) {
            out << texts.TimeText << '\t' << texts.InfoLine << '\n';
        }
        out.flush();
        return 0;
    } catch (...) {
        err << platform::CurrentExceptionMessage() << '\n';
        return 1;
    }
}

} // namespace velmora
