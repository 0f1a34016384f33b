#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/live_clock.h"

namespace velmora {

enum class OutputFormat {
    Text, // the time text, a tab, the information line
    Json, // one object per line as waybar's custom modules read it: text, tooltip, class, alt
};

// "text" or "json"; nullopt for anything else.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);

// The clocks that `--clock which` asks for: the one at a 1-based index, or every clock whose city,
// zone caption or caption template holds `which`, ignoring case. Without `which`: all of them.
std::vector<LiveClock> SelectClocks(const std::vector<LiveClock>& clocks, const std::optional<std::string>& which);

// One line, without its line break.
std::string ClockLine(const LiveClock& clock, OutputFormat format);

// Stands in for clocks that were asked for and have gone (a clock of the running copy closed).
std::string NoClockLine(const std::string& which, OutputFormat format);

// The message of `--clock which` without a match.
std::string NoClockMessage(const std::string& which);

} // namespace velmora
