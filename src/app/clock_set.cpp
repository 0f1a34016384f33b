#include "app/clock_set.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/main_form.h"
#include "clock/clock_form.h"
#include "config/config_form.h"
#include "platform/errors.h"
#include "store/clock_store.h"

namespace velmora {

namespace {

void BuildFirstClock(TMainForm& owner) {
    // Owned by the application: a closing clock frees itself.
    auto* clock = new TClockForm(owner);
    clock->InitNewClock();
    // The program ended while the first clock's dialog ran: the clock has closed and left the
    // list, and is not touched again.
    if (owner.ClockCount() == 0) {
        return;
    }
    clock->CentreOnScreen();
    clock->ShowClock();
}

void BuildClock(TMainForm& owner, const store::StoredClockSet& set, std::size_t n) {
    const store::StoredClock& stored = set.Clocks[n];
    // The stored value that the step in hand follows from, named in its failure.
    std::string_view value;
    try {
        auto* clock = new TClockForm(owner);
        clock->SetLeft(stored.Left);
        clock->SetTop(stored.Top);
        clock->Settings() = stored.Settings;
        clock->SetTimeColor(stored.Settings.TimeColor);
        clock->SetTimeFontColor(stored.Settings.TimeFontColor);
        // A zone outside the list fails here with the list's range error.
        value = "TimeZone";
        owner.ConfigForm().LoadStoredRule(stored);
        // The zone offset comes from the caption, the one stored value that applying can fail on.
        value = "TimeZoneCaption";
        clock->ApplySettings();
        value = {};
        clock->StartClock();
        if (!set.Hidden) {
            clock->ShowClock();
        }
    } catch (...) {
        store::RethrowForClock(set, n, value);
    }
}

} // namespace

void BuildClocks(TMainForm& owner, const store::StoredClockSet& set) {
    if (set.FirstStart) {
        BuildFirstClock(owner);
        return;
    }
    if (set.Hidden) {
        owner.SetClocksHidden(true);
    }
    for (std::size_t n = 0; n < set.Clocks.size(); ++n) {
        BuildClock(owner, set, n);
    }
    if (set.Failure) {
        std::rethrow_exception(set.Failure);
    }
    // Told once the whole set runs and the settings file is let go: the box runs an event loop of
    // its own, in which the program may be asked to end and then saves the set. Nothing here
    // touches a clock afterwards.
    if (!set.Problems.empty()) {
        platform::ShowErrorBox(store::ProblemReport(set));
    }
}

store::StoredClockSet StoredSetOf(const TMainForm& owner) {
    store::StoredClockSet set;
    set.Hidden = owner.ClocksHidden();
    const QList<TClockForm*>& clocks = owner.ClockList();
    // The stored count is the owner's count of clocks, each taken from the list.
    for (std::int32_t n = 0; n < owner.ClockCount(); ++n) {
        if (n >= clocks.size()) {
            throw std::out_of_range("List index out of bounds (" + std::to_string(n) + ")");
        }
        const TClockForm& clock = *clocks[n];
        set.Clocks.push_back({clock.Left(), clock.Top(), clock.Settings()});
    }
    return set;
}

} // namespace velmora
