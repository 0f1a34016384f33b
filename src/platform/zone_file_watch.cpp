#include "platform/zone_file_watch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// What happens to the entry in its folder: made, removed, renamed to or from, rewritten in place
// (a plain file), its mode changed.
constexpr std::uint32_t FolderEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// What happens to the file the entry names (links are followed): rewritten, replaced, removed.
constexpr std::uint32_t FileEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

ZoneFileWatch::ZoneFileWatch(std::string folder, std::string name)
    : FFolder(std::move(folder)), FName(std::move(name)) {
    FNotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FNotify < 0) {
        return;
    }
    FFolderWatch = ::inotify_add_watch(FNotify, FFolder.c_str(), FolderEvents | IN_ONLYDIR);
    if (FFolderWatch < 0) {
        ::close(FNotify);
        FNotify = -1;
        return;
    }
    WatchFile();
}

ZoneFileWatch::~ZoneFileWatch() {
    if (FNotify >= 0) {
        ::close(FNotify);
    }
}

void ZoneFileWatch::WatchFile() {
    // A missing file (the machine runs on UTC) is no failure: its creation shows in the folder.
    const std::string path = FFolder + "/" + FName;
    const int watch = ::inotify_add_watch(FNotify, path.c_str(), FileEvents);
    if (FFileWatch >= 0 && FFileWatch != watch) {
        // The entry names another file now; the old one no longer matters.
        ::inotify_rm_watch(FNotify, FFileWatch);
    }
    FFileWatch = watch;
}

bool ZoneFileWatch::Changed() {
    if (FNotify < 0) {
        return true;
    }
    bool rewatch = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(FNotify, buffer, sizeof buffer);
        if (got <= 0) {
            break; // nothing more (EAGAIN), or the descriptor failed: the next question reads again
        }
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            at += sizeof(inotify_event) + event.len;
            if (event.mask & IN_Q_OVERFLOW) {
                FChanged = rewatch = true; // events were lost
            } else if (event.wd == FFolderWatch) {
                if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    // The folder itself went: nothing can be watched any more.
                    ::close(FNotify);
                    FNotify = -1;
                    return true;
                }
                if (event.len > 0 && FName == name) {
                    FChanged = rewatch = true;
                }
            } else if (event.wd == FFileWatch) {
                FChanged = true;
                if (event.mask & IN_IGNORED) {
                    FFileWatch = -1; // the file is gone and its watch with it
                }
                rewatch = rewatch || (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0;
            }
        }
    }
    if (rewatch) {
        WatchFile();
    }
    const bool changed = FChanged;
    FChanged = false;
    return changed;
}

} // namespace velmora::platform
