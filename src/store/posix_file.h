#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::store {

// An owned file descriptor, closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : Fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            Fd = std::exchange(other.Fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    void Reset();
    // Closes and reports a failed close (a late write error on some file systems).
    bool Close();

private:
    int Fd = -1;
};

// A few descriptors held back from the start of the program for its settings file, so that a
// descriptor table filled meanwhile (by many clocks, or by local clients) cannot stop the save at
// the end. Hold() takes them once for the process; a session lets them go while it runs (a
// ReserveForSession lives as long as the session) and they are taken back when it ends.
class DescriptorReserve {
public:
    static constexpr int Count = 2; // the folder's lock, and the file, its new version or the listing
    static void Hold();
    static bool Held();
};

class ReserveForSession {
public:
    ReserveForSession();
    ~ReserveForSession();
    ReserveForSession(const ReserveForSession&) = delete;
    ReserveForSession& operator=(const ReserveForSession&) = delete;

private:
    bool FRefill = false;
};

// The system's text for an errno value.
std::string ErrnoText(int error);

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string ParentFolder(const std::string& path);

bool IsAbsolute(const char* path);

// Creates the folder and any missing folders above it, each with mode 0700. Failures throw
// RegistryError naming filePath, the file the folder is made for.
void MakeFolders(const std::string& folder, const std::string& filePath);

// Removes the files of the folder whose names are prefix followed by six characters (what
// mkstemp makes of prefix + "XXXXXX").
void RemoveTempFiles(const std::string& folder, std::string_view prefix);

// Locks the folder for this process (an advisory lock, so only other copies of the program wait).
// An invalid descriptor when the folder does not exist yet: there is nothing to read then.
UniqueFd LockFolder(const std::string& folder, std::chrono::milliseconds timeout);

// The file's bytes; nothing when it does not exist. Throws RegistryError naming the file when it
// cannot be read, is not a regular file (checked before it is opened) or is larger than maxSize.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxSize);

// Whether the file exists and its owner made it read-only: no write bit, or no write access.
bool IsReadOnlyFile(const std::string& path);

// Where a symbolic link points in the end, through links to links, so that a write there keeps
// the links; also when the target is missing (a dangling link). Other paths unchanged.
std::string FollowLink(std::string path);

} // namespace velmora::store
