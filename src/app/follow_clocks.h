#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/clock_output.h"
#include "app/live_clock.h"
#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/zone_time.h"

namespace velmora {

// What `--print` and `--follow` are asked for.
struct ClockOutputOptions {
    OutputFormat Format = OutputFormat::Text;
    std::optional<std::string> Which; // --clock
    bool Follow = false;
};

// The outside world of the output loop; tests give a fake one.
class ClockOutputEnvironment {
public:
    virtual ~ClockOutputEnvironment() = default;
    virtual engine::ClockReading Read() = 0;
    // The clocks as they are at the reading. Throws when they cannot be had (a settings file
    // that cannot be read).
    virtual std::vector<LiveClock> Clocks(const engine::ClockReading& reading) = 0;
    // False when the output has been closed.
    virtual bool Write(std::string_view text) = 0;
    // Returns once the system time has reached utcMilliseconds (after 1970-01-01 00:00 UTC);
    // false, early, when the output is closed meanwhile.
    virtual bool WaitUntil(std::int64_t utcMilliseconds) = 0;
};

// Prints the selected clocks once, or with Follow again at each change a clock can show: at the
// next second while a selected clock shows seconds, otherwise at the next minute, and only when
// the output differs from the last. Each update is one line per clock; with more than one
// clock an empty line ends it. Returns the exit status: 0, also when the output is closed; 1
// when --clock matches nothing at the start or the clocks cannot be had (the reason on err).
int RunClockOutput(const ClockOutputOptions& options, ClockOutputEnvironment& environment, std::ostream& err);

// Reads the saved clock set of a settings file (empty: the user's default one); problems the
// loader meets but follows are written to the stream.
using SavedClocksLoader = std::function<std::vector<engine::AppliedClock>(const std::string& file, std::ostream&)>;

// --print and --follow on standard output: the clocks of the copy that runs on the settings file,
// else those saved in it. A copy that does not answer within a second is skipped with a note on
// err (and asked again half a minute later). With Follow, changes of the running copy and of the
// file reach the next update.
int PrintLiveClocks(const std::string& settingsFile, const ClockOutputOptions& options,
                    const SavedClocksLoader& loadSaved, std::ostream& err);

} // namespace velmora
