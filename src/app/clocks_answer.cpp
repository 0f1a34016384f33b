#include "app/clocks_answer.h"

#include <vector>

#include "app/live_clock.h"
#include "clock/clock_form.h"
#include "platform/clock_reading.h"

namespace velmora {

namespace {

// Far more than a status bar shows; bounds the answer whatever a caption holds.
constexpr std::size_t MaxInfoBytes = 64 * 1024;

} // namespace

std::string ClocksAnswer(const QList<TClockForm*>& clocks) {
    try {
        const engine::ClockReading reading = platform::CurrentClock().Read();
        std::vector<LiveClock> live;
        live.reserve(static_cast<std::size_t>(clocks.size()));
        for (const TClockForm* clock : clocks) {
            live.push_back(LiveClockAt(clock->Settings(), clock->Zone(), reading, MaxInfoBytes));
        }
        return EncodeLiveClocks(live);
    } catch (...) {
        return {};
    }
}

} // namespace velmora
