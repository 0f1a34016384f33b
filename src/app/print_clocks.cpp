#include "app/print_clocks.h"

#include <exception>
#include <ostream>
#include <string_view>

#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/rule_page.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"
#include "store/clock_store.h"
#include "store/file_registry_backend.h"
#include "store/memory_registry_backend.h"

namespace velmora {

std::vector<engine::AppliedClock> SavedClocks(store::RegistryBackend& backend, std::ostream* problems) {
    const store::StoredClockSet set = store::LoadClocks(backend);
    // The Clock Adjust page of the Configure dialog, as the program's loader has it: no window
    // and no dialog. Each clock loads it in turn and applies its settings from it.
    engine::RulePage page;
    std::vector<engine::AppliedClock> clocks;
    for (std::size_t n = 0; n < set.Clocks.size(); ++n) {
        const store::StoredClock& stored = set.Clocks[n];
        engine::AppliedClock clock{stored.Settings, {}};
        std::string_view value = "TimeZone";
        try {
            if (stored.Rule == store::RuleSource::StoredRecord) {
                page.LoadRule(stored.Settings.DstInfo, stored.Settings.TimeZone);
            } else {
                page.LoadZoneRule(stored.Settings.TimeZone);
            }
            value = "TimeZoneCaption";
            engine::ApplySettings(clock.Settings, page, clock.Zone);
        } catch (...) {
            store::RethrowForClock(set, n, value);
        }
        clocks.push_back(std::move(clock));
    }
    if (set.Failure) {
        std::rethrow_exception(set.Failure);
    }
    // Printing goes on; the clock follows its own rule, as the program's clock would.
    if (problems != nullptr && !set.Problems.empty()) {
        *problems << store::ProblemReport(set) << '\n';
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
