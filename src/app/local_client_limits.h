#pragma once

#include <QtGlobal>

#include <chrono>

namespace velmora {

// What one local client of the single-instance channel may cost the running copy. Any process of
// the same user can connect; whatever it sends, or does not send, the GUI thread stays responsive
// and memory stays flat: a client that has not sent its line within the deadline is dropped, a
// line longer than the limit drops it, and connections beyond the cap are closed at once.
struct LocalClientLimits {
    std::chrono::milliseconds Deadline{1500};
    qint64 LineLimit = 4096; // bytes, the newline included
    int MaxClients = 8;
};

} // namespace velmora
