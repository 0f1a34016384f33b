/*
 * Carries signals to the event loop over a socket pair: OnSignal writes the number as one byte to
 * end 0, the notifier watches end 1, and ReadSignals hands the byte on. The descriptors are global
 * because a signal handler receives no object pointer. They are opened before the handlers are
 * installed and closed after the signals are reset.
 */
#include "platform/signal_bridge.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::platform {

namespace {
int SignalFds[2] = {-1, -1};

extern "C" void OnSignal(int signalNumber) {
    // The write may change errno while the interrupted code has yet to read its own value, so it
    // is put back.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(SignalFds[0], &byte, 1);
    errno = saved;
}
} // namespace

SignalBridge::SignalBridge(std::initializer_list<int> signalNumbers, std::function<void(int)> handler, QObject* parent)
    : QObject(parent), FHandler(std::move(handler)), FSignals(signalNumbers) {
    if (SignalFds[0] != -1) {
        throw std::logic_error("Only one signal bridge may exist");
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalFds) != 0) {
        throw std::runtime_error("Cannot create the signal pipe");
    }
    ::fcntl(SignalFds[0], F_SETFL, ::fcntl(SignalFds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(SignalFds[1], F_SETFL, ::fcntl(SignalFds[1], F_GETFL) | O_NONBLOCK);
    FNotifier = new QSocketNotifier(SignalFds[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &SignalBridge::ReadSignals);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : FSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

SignalBridge::~SignalBridge() {
    for (int signalNumber : FSignals) {
        ::signal(signalNumber, SIG_DFL);
    }
    delete FNotifier;
    ::close(SignalFds[0]);
    ::close(SignalFds[1]);
    SignalFds[0] = SignalFds[1] = -1;
}

void SignalBridge::ReadSignals() {
    unsigned char byte = 0;
    // Reads until the non-blocking end is empty, so signals queued before one activation are
    // handled together; a blocking read would stall the event loop here.
    while (::read(SignalFds[1], &byte, 1) == 1) {
        if (FHandler) {
            FHandler(byte);
        }
    }
}

} // namespace velmora::platform
