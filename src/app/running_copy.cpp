/*
 * Asks the program listening on a Unix socket for its clocks, in one synchronous call. It
 * connects, sends the request line, reads until the peer closes the stream and decodes the result;
 * no length is sent, so the end of the stream marks the end of the answer. The socket is
 * non-blocking, and waits for it to become ready share one deadline.
 */
#include "app/running_copy.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora {

namespace {

// Far more than any clock set sends (each information line is cut by the running copy).
constexpr std::size_t MaxAnswerBytes = 16 * 1024 * 1024;

// Owns the descriptor, so every early return closes it; copying is barred because two owners would
// close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : FFd(fd) {}
    ~Descriptor() {
        if (FFd >= 0) {
            ::close(FFd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

using Clock = std::chrono::steady_clock;

// Waits for events on fd until the deadline; false when it passes first.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so a signal does not lengthen the wait: with 500 ms left
        // and an interruption after 200, the next poll gets at most 300. Less than a whole
        // millisecond rounds down to 0 and counts as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        // A hang-up or socket error also makes poll return above 0; the caller's next send or recv
        // then finds out which.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

} // namespace

RunningCopyAnswer AskRunningCopy(const std::string& socketPath, std::chrono::milliseconds limit) {
    using AnswerStatus = RunningCopyAnswer::AnswerStatus;
    const auto deadline = Clock::now() + limit;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the closing zero byte, which the zeroed address supplies. With Linux's
    // 108-byte sun_path, 107 bytes fit and 108 are refused.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        return {}; // no copy can listen there
    }
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0) {
        return {};
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's address type
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EAGAIN || errno == EINPROGRESS) {
            // The copy's backlog is full: it is there but does not take connections.
            return {AnswerStatus::NoAnswer, {}};
        }
        return {}; // ENOENT, ECONNREFUSED: nobody listens
    }
    std::string_view request = ClocksRequest;
    while (!request.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the program. A send may take only part: after 3 of the 7 bytes, "cks\n" remains for
        // the next pass.
        const ssize_t sent = ::send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            request.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && errno == EAGAIN && WaitFor(socket.Get(), POLLOUT, deadline)) {
            continue;
        } else {
            return {AnswerStatus::NoAnswer, {}};
        }
    }
    std::string answer;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::recv(socket.Get(), buffer, sizeof buffer, 0);
        if (got > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
            if (answer.size() > MaxAnswerBytes) {
                return {AnswerStatus::NoAnswer, {}};
            }
        } else if (got == 0) {
            break; // the copy has said all
        } else if (errno == EINTR || (errno == EAGAIN && WaitFor(socket.Get(), POLLIN, deadline))) {
            continue;
        } else {
            return {AnswerStatus::NoAnswer, {}};
        }
    }
    // A reply that cannot be decoded gives NoAnswer, not NotRunning, since something did accept
    // the connection.
    std::optional<std::vector<LiveClock>> clocks = DecodeLiveClocks(answer);
    if (!clocks) {
        return {AnswerStatus::NoAnswer, {}};
    }
    return {AnswerStatus::Answered, std::move(*clocks)};
}

} // namespace velmora
