#include "store/posix_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "store/registry_error.h"

namespace velmora::store {

namespace {
constexpr auto LockPollInterval = std::chrono::milliseconds(20);

std::mutex ReserveMutex;
std::vector<int> Reserved;  // guarded by ReserveMutex
bool ReserveWanted = false; // guarded by ReserveMutex

void FillReserve() {
    while (Reserved.size() < static_cast<std::size_t>(DescriptorReserve::Count)) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        Reserved.push_back(fd);
    }
}
} // namespace

void DescriptorReserve::Hold() {
    std::lock_guard lock(ReserveMutex);
    ReserveWanted = true;
    FillReserve();
}

bool DescriptorReserve::Held() {
    std::lock_guard lock(ReserveMutex);
    return !Reserved.empty();
}

ReserveForSession::ReserveForSession() {
    std::lock_guard lock(ReserveMutex);
    for (const int fd : Reserved) {
        ::close(fd);
    }
    Reserved.clear();
    FRefill = ReserveWanted;
}

ReserveForSession::~ReserveForSession() {
    if (FRefill) {
        std::lock_guard lock(ReserveMutex);
        FillReserve();
    }
}

void UniqueFd::Reset() {
    if (Fd >= 0) {
        ::close(Fd);
    }
    Fd = -1;
}

bool UniqueFd::Close() {
    const int fd = std::exchange(Fd, -1);
    return fd < 0 || ::close(fd) == 0;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::string ParentFolder(const std::string& path) {
    const auto cut = path.rfind('/');
    if (cut == std::string::npos) {
        return ".";
    }
    return cut == 0 ? "/" : path.substr(0, cut);
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

void MakeFolders(const std::string& folder, const std::string& filePath) {
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        const std::string prefix = folder.substr(0, pos);
        if (prefix.empty()) {
            continue;
        }
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            // The umask must not widen or narrow the mode of a folder that holds private settings.
            if (::chmod(prefix.c_str(), 0700) != 0) {
                throw RegistryError("Cannot write the settings file '" + filePath + "': cannot set the mode of '" +
                                    prefix + "': " + ErrnoText(errno));
            }
            continue;
        }
        const int error = errno;
        struct stat st {};
        if (error != EEXIST || ::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            throw RegistryError("Cannot write the settings file '" + filePath + "': cannot create the folder '" +
                                prefix + "': " + ErrnoText(error == EEXIST ? ENOTDIR : error));
        }
    }
}

void RemoveTempFiles(const std::string& folder, std::string_view prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

UniqueFd LockFolder(const std::string& folder, std::chrono::milliseconds timeout) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT) {
            return fd;
        }
        throw RegistryError("Cannot open the settings folder '" + folder + "': " + ErrnoText(errno));
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        // Some network file systems lock only files opened for writing, or not at all: there the
        // folder goes unlocked rather than the settings unread.
        if (errno == EBADF || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
            return fd;
        }
        if (errno != EWOULDBLOCK) {
            throw RegistryError("Cannot lock the settings folder '" + folder + "': " + ErrnoText(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw RegistryError("The settings folder '" + folder +
                                "' is locked by another running copy of the program");
        }
        std::this_thread::sleep_for(LockPollInterval);
    }
    return fd;
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxSize) {
    const auto failed = [&path](const std::string& why) {
        return RegistryError("Cannot read the settings file '" + path + "': " + why);
    };
    const std::string tooLarge = "larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB";
    // Only a regular file is opened: opening a named pipe waits for a writer, and opening a device
    // can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw failed(ErrnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        throw failed("not a regular file");
    }
    // Non-blocking, so that a pipe put in the file's place after the check cannot block either.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.Valid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw failed(ErrnoText(errno));
    }
    if (::fstat(file.Get(), &st) != 0) {
        throw failed(ErrnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        throw failed("not a regular file");
    }
    if (static_cast<std::size_t>(st.st_size) > maxSize) {
        throw failed(tooLarge);
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size)); // one allocation for a file that does not grow
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw failed(ErrnoText(errno));
        }
        if (n == 0) {
            return text;
        }
        if (text.size() + static_cast<std::size_t>(n) > maxSize) {
            throw failed(tooLarge);
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    // The write bits count even for the superuser, whom access() would let write anyway.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

std::string FollowLink(std::string path) {
    // As many links as the kernel itself follows in one path.
    constexpr int MaxLinks = 40;
    bool followed = false;
    for (int hop = 0; hop < MaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
            break; // changed meanwhile: the path is used as it is
        }
        target.resize(static_cast<std::size_t>(n));
        // A relative target is taken from the link's own folder.
        path = target.front() == '/' ? target : ParentFolder(path) + "/" + target;
        followed = true;
    }
    if (!followed) {
        return path;
    }
    // The target's folder may be missing too: what exists is resolved, the rest kept as written.
    std::error_code error;
    const std::filesystem::path clean = std::filesystem::weakly_canonical(path, error);
    return error ? path : clean.string();
}

} // namespace velmora::store
