/*
 * Prints the clocks once or, when following, again at each change, taking them from a running copy
 * or from the settings file. PrintLiveClocks settles the file path and hands a SystemEnvironment
 * to RunClockOutput, whose loop reads the time, fetches and selects clocks, prints, and waits for
 * the next whole second or minute. The loop reaches time, clocks, output and waiting through the
 * environment, which remembers the loaded file and the pause after a silent copy. The exit status
 * is 1 for an error and 0 for a normal end, a closed output included.
 */
#include "app/follow_clocks.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <ostream>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/running_copy.h"
#include "app/single_instance.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"
#include "store/file_registry_backend.h"

namespace velmora {

namespace {

// The notice in Clocks says "1 s" in words and must follow a change here.
constexpr std::chrono::milliseconds AnswerLimit{1000};
constexpr std::chrono::seconds SilentCopyPause{30};

std::int64_t UtcMillisecondsOf(const engine::ClockReading& reading) {
    return engine::UtcSecondsOf(reading) * 1000 + reading.Millisecond;
}

std::string UpdateText(const std::vector<LiveClock>& selected, const ClockOutputOptions& options) {
    std::string text;
    // A chosen clock can vanish during following. In text form the line is blank, since
    // NoClockLine gives no text there.
    if (selected.empty() && options.Which) {
        return NoClockLine(*options.Which, options.Format) + '\n';
    }
    for (const LiveClock& clock : selected) {
        text += ClockLine(clock, options.Format);
        text += '\n';
    }
    if (options.Follow && selected.size() > 1) {
        text += '\n';
    }
    return text;
}

// The file's identity, so that a changed file is read again.
struct FileStamp {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    std::int64_t ModifiedNs = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Any stat failure gives the default stamp, so a file that stays missing compares equal and is not
// loaded again.
FileStamp StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {true, info.st_dev, info.st_ino, info.st_size,
            std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

class SystemEnvironment final : public ClockOutputEnvironment {
public:
    SystemEnvironment(std::string settingsPath, const SavedClocksLoader& loadSaved, std::ostream& err)
        : FSettingsPath(std::move(settingsPath)), FLoadSaved(loadSaved), FErr(err) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(FSettingsPath));
        // The copy that holds the file's lock names its socket in the lock file, whatever its runtime
        // folder; before it has, the socket is where this runtime folder would put it.
        const SingleInstance instance(file, SingleInstance::RuntimeFolder());
        const QString announced = instance.AnnouncedSocketPath();
        FSocketPath = QFile::encodeName(announced.isEmpty() ? instance.SocketPath() : announced).toStdString();
    }

    engine::ClockReading Read() override { return platform::ReadSystemClock(); }

    // Asks the running copy first and falls back to the file. Only NoAnswer sets a pause; after
    // any other status the copy is asked again at the next update.
    std::vector<LiveClock> Clocks(const engine::ClockReading& reading) override {
        // A copy that kept silent is asked again only after a while, so that its wait does not
        // hold up every update.
        const auto now = std::chrono::steady_clock::now();
        if (now >= FAskAgainAt) {
            RunningCopyAnswer answer = AskRunningCopy(FSocketPath, AnswerLimit);
            if (answer.Status == RunningCopyAnswer::AnswerStatus::Answered) {
                FSilentNoted = false;
                return std::move(answer.Clocks);
            }
            if (answer.Status == RunningCopyAnswer::AnswerStatus::NoAnswer) {
                // Counted from the end of the wait, not from its start. The steady clock keeps a
                // change of system time from stretching or cutting the pause.
                FAskAgainAt = std::chrono::steady_clock::now() + SilentCopyPause;
                if (!FSilentNoted) {
                    FErr << "Velmora runs on " << FSettingsPath
                         << " but did not answer within 1 s; showing the clocks saved in the file." << std::endl;
                    FSilentNoted = true;
                }
            }
        }
        // Taken before loading: a change made while the file is being read leaves the older stamp
        // stored, and the next update loads again. FLoaded covers a missing file, whose stamp
        // equals the initial FStamp.
        const FileStamp stamp = StampOf(FSettingsPath);
        if (!FLoaded || !(stamp == FStamp)) {
            FSaved = FLoadSaved(FSettingsPath, FErr);
            FStamp = stamp;
            FLoaded = true;
        }
        std::vector<LiveClock> clocks;
        clocks.reserve(FSaved.size());
        for (const engine::AppliedClock& saved : FSaved) {
            clocks.push_back(LiveClockAt(saved.Settings, saved.Zone, reading));
        }
        return clocks;
    }

    bool Write(std::string_view text) override {
        // write() may take only part of the text, so the rest is sent in further rounds.
        while (!text.empty()) {
            const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
            if (written > 0) {
                text.remove_prefix(static_cast<std::size_t>(written));
            } else if (written < 0 && errno == EINTR) {
                continue;
            } else {
                return false; // EPIPE: the reader has gone
            }
        }
        return true;
    }

    bool WaitUntil(std::int64_t utcMilliseconds) override {
        // The time left is worked out anew each round, so an early wake by a signal or a clock set
        // back just leads to another wait. Dropping the part of a millisecond from the present
        // time makes left round up, so the wait does not end early.
        for (;;) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            const std::int64_t left =
                utcMilliseconds - (std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000); // ms
            if (left <= 0) {
                return true;
            }
            // Asking for no event still reports a closed pipe (POLLERR) or a hung-up terminal.
            pollfd output{STDOUT_FILENO, 0, 0};
            const timespec timeout{static_cast<std::time_t>(left / 1000), static_cast<long>(left % 1000) * 1'000'000};
            if (::ppoll(&output, 1, &timeout, nullptr) > 0 && (output.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                return false;
            }
        }
    }

private:
    std::string FSettingsPath;
    std::string FSocketPath;
    // Held by reference: the caller's loader and stream must outlive this object.
    const SavedClocksLoader& FLoadSaved;
    std::ostream& FErr;
    std::vector<engine::AppliedClock> FSaved;
    FileStamp FStamp;
    bool FLoaded = false;
    bool FSilentNoted = false;
    std::chrono::steady_clock::time_point FAskAgainAt{};
};

} // namespace

int RunClockOutput(const ClockOutputOptions& options, ClockOutputEnvironment& environment, std::ostream& err) {
    std::string last;
    for (bool first = true;; first = false) {
        // One reading serves the whole update, so that the clocks are asked for one moment and the
        // next wake-up follows from it.
        const engine::ClockReading reading = environment.Read();
        std::vector<LiveClock> selected;
        try {
            selected = SelectClocks(environment.Clocks(reading), options.Which);
        } catch (...) {
            err << platform::CurrentExceptionMessage() << std::endl;
            return 1;
        }
        // Without a match at the start the request is an error; later the clock has merely gone,
        // and UpdateText puts in a line.
        if (first && options.Which && selected.empty()) {
            err << NoClockMessage(*options.Which) << std::endl;
            return 1;
        }
        const std::string text = UpdateText(selected, options);
        // Nothing is printed twice: an update that changes nothing visible stays unprinted.
        if ((first || text != last) && !environment.Write(text)) {
            return 0;
        }
        if (!options.Follow) {
            return 0;
        }
        last = text;
        bool seconds = false;
        for (const LiveClock& clock : selected) {
            seconds = seconds || clock.ShowSeconds;
        }
        // Whole minutes of UTC are whole minutes of every zone: offsets are whole minutes.
        const std::int64_t step = seconds ? 1000 : 60'000;
        // Based on the reading, not on the present time: when an update overran the boundary,
        // WaitUntil returns at once and the next update follows directly.
        const std::int64_t now = UtcMillisecondsOf(reading);
        // This is the next boundary even when now lies on one: with a step of 60000, both 120000
        // and 125500 lead to 180000.
        if (!environment.WaitUntil((now / step + 1) * step)) { // now > 0
            return 0;
        }
    }
}

int PrintLiveClocks(const std::string& settingsFile, const ClockOutputOptions& options,
                    const SavedClocksLoader& loadSaved, std::ostream& err) {
    std::string path;
    try {
        // A failure to find the default path is told on err and gives 1, as a failure to get the
        // clocks does in the loop.
        path = settingsFile.empty() ? store::DefaultRegistryFilePath() : settingsFile;
    } catch (...) {
        err << platform::CurrentExceptionMessage() << std::endl;
        return 1;
    }
    // A reader that goes away shows as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    SystemEnvironment environment(path, loadSaved, err);
    return RunClockOutput(options, environment, err);
}

} // namespace velmora
