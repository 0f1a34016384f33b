#pragma once

#include <string>

namespace velmora::platform {

// Tells whether a zone file, such as /etc/localtime, may have changed since it was last asked,
// without a look at the file system while nothing happens: the kernel reports a replacement of
// the entry in its folder (a link pointed elsewhere, a file renamed over it, its removal or
// creation) and a rewrite of the file it names. Where the kernel cannot watch, every question is
// answered yes. (Linux: inotify, read without blocking.)
//
// Not thread-safe; the caller serialises the questions.
class ZoneFileWatch {
public:
    ZoneFileWatch(std::string folder, std::string name);
    ~ZoneFileWatch();
    ZoneFileWatch(const ZoneFileWatch&) = delete;
    ZoneFileWatch& operator=(const ZoneFileWatch&) = delete;

    // True on the first question, after a change, and always when nothing can be watched.
    bool Changed();

private:
    void WatchFile();

    std::string FFolder;
    std::string FName;
    int FNotify = -1;
    int FFolderWatch = -1;
    int FFileWatch = -1;
    bool FChanged = true;
};

} // namespace velmora::platform
