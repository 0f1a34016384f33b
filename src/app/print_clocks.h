#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/clock_settings.h"
#include "engine/clock_texts.h"
#include "engine/clock_zone.h"
#include "engine/dst.h"
#include "engine/zone_time.h"

namespace velmora {

namespace store {
class RegistryBackend;
}

// The texts of every clock of the saved set, in the order of the set, at one reading: what each
// clock window shows once the program has started on that set. Needs no application object and
// no display: the daylight-saving page is the engine's. The store is only read; an earlier
// version's settings are carried over in memory. A store without a clock set gives no
// clocks. Throws what the loader throws; a setting the loader cannot follow as it stands (an
// unknown time-zone name) is written to problems, when given, and the clock is printed as the
// program would show it.
std::vector<engine::ClockTexts> SavedClockTexts(store::RegistryBackend& backend, const engine::ClockReading& reading,
                                                std::ostream* problems = nullptr);

// Every clock of the saved set, in the order of the set, its settings applied as the clock windows
// apply them; loaded as SavedClockTexts loads them.
std::vector<engine::AppliedClock> SavedClocks(store::RegistryBackend& backend, std::ostream* problems = nullptr);
// The same for the settings file at filePath (empty: the user's default one), read into memory:
// the file is neither locked nor written.
std::vector<engine::AppliedClock> SavedClocks(const std::string& filePath, std::ostream* problems = nullptr);

// --print: one line per saved clock, the time text and the information line separated by a tab,
// for the settings file at filePath (empty: the user's default one). Takes no lock and writes
// nothing. Returns 0, or 1 after writing the failure's text to err.
int PrintClocks(const std::string& filePath, std::ostream& out, std::ostream& err);

} // namespace velmora
