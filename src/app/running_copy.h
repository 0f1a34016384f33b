#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/live_clock.h"

namespace velmora {

// A later `--print` or `--follow` asks the copy that runs on the same settings file for what its
// clocks show, over that copy's single-instance socket. Plain POSIX: needs neither an application
// object nor an event loop, and costs a failed connect() when no copy runs.
struct RunningCopyAnswer {
    enum class AnswerStatus {
        NotRunning, // nobody listens on the socket
        Answered,   // Clocks holds the copy's clocks, in the order of its clock list
        NoAnswer,   // a copy is there but gave no whole answer within the time allowed
    };
    AnswerStatus Status = AnswerStatus::NotRunning;
    std::vector<LiveClock> Clocks;
};

// The request line on the channel.
inline constexpr char ClocksRequest[] = "clocks\n";

RunningCopyAnswer AskRunningCopy(const std::string& socketPath, std::chrono::milliseconds limit);

} // namespace velmora
