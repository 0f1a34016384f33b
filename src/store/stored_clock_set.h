#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/clock_settings.h"

namespace velmora::store {

// What a clock's Clock Adjust page is loaded from before the clock's settings are applied; the
// step that applies them rebuilds the clock's rule from the page.
enum class RuleSource {
    ZoneDefault,  // the default rule of the clock's zone
    StoredRecord, // the clock's own "DST Info", well-formed and of a zone of the list
};

// One clock of the set as it is stored: the place of its window, its settings and the source of
// its rule.
struct StoredClock {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    engine::ClockSettings Settings;
    RuleSource Rule = RuleSource::ZoneDefault;

    friend bool operator==(const StoredClock&, const StoredClock&) = default;
};

// The clock set as LoadClocks reads it and SaveClocks writes it.
struct StoredClockSet {
    // Nothing is stored, of this version or an earlier one: the first start.
    bool FirstStart = false;
    // In the order of their keys, which is the order of the clock list.
    std::vector<StoredClock> Clocks;
    // The tray item reads "Show": every clock is made and running, none is shown.
    bool Hidden = false;
    // Settings that a clock keeps but cannot follow as they stand (a time-zone name that the
    // database lacks), to be told once the whole set is built.
    std::vector<std::string> Problems;
    // The failure that stopped the reading inside a clock's key. Clocks holds the whole clocks
    // before it: the caller builds them and then raises it, as a load of one clock at a time does.
    std::exception_ptr Failure;
    // The settings file that the set was read from, named in the failures of building its clocks.
    std::string Source;

    friend bool operator==(const StoredClockSet&, const StoredClockSet&) = default;
};

} // namespace velmora::store
