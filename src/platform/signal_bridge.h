#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace velmora::platform {

// Turns termination signals into a call on the GUI thread: the signal handler only writes a byte
// into a pipe, and the event loop reads it and runs the handler.
class SignalBridge : public QObject {
    Q_OBJECT
public:
    // One bridge per process; the signals are caught while it lives.
    SignalBridge(std::initializer_list<int> signalNumbers, std::function<void(int signalNumber)> handler,
                 QObject* parent = nullptr);
    ~SignalBridge() override;

private:
    void ReadSignals();

    std::function<void(int)> FHandler;
    QSocketNotifier* FNotifier = nullptr;
    std::vector<int> FSignals;
};

} // namespace velmora::platform
