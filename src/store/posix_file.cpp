#include "store/posix_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "store/registry_error.h"

namespace velmora::store {

namespace {
constexpr auto LockPollInterval = std::chrono::milliseconds(20);
} // namespace

void UniqueFd::Reset() {
    if (Fd >= 0)
        ::close(Fd);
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
    if (cut == std::string::npos)
        return ".";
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
        if (prefix.empty())
            continue;
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            // The umask must not widen or narrow the mode of a folder that holds private settings.
            if (::chmod(prefix.c_str(), 0700) != 0)
                throw RegistryError("Cannot write the settings file '" + filePath + "': cannot set the mode of '" +
                                    prefix + "': " + ErrnoText(errno));
            continue;
        }
        const int error = errno;
        struct stat st {};
        if (error != EEXIST || ::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw RegistryError("Cannot write the settings file '" + filePath + "': cannot create the folder '" +
                                prefix + "': " + ErrnoText(error == EEXIST ? ENOTDIR : error));
    }
}

void RemoveTempFiles(const std::string& folder, std::string_view prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

UniqueFd LockFolder(const std::string& folder, std::chrono::milliseconds timeout) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT)
            return fd;
        throw RegistryError("Cannot open the settings folder '" + folder + "': " + ErrnoText(errno));
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // Some network file systems lock only files opened for writing, or not at all: there the
        // folder goes unlocked rather than the settings unread.
        if (errno == EBADF || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return fd;
        if (errno != EWOULDBLOCK)
            throw RegistryError("Cannot lock the settings folder '" + folder + "': " + ErrnoText(errno));
        if (std::chrono::steady_clock::now() >= deadline)
            throw RegistryError("The settings folder '" + folder +
                                "' is locked by another running copy of the program");
        std::this_thread::sleep_for(LockPollInterval);
    }
    return fd;
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxSize) {
    const auto failed = [&path](const std::string& why) {
        return RegistryError("Cannot read the settings file '" + path + "': " + why);
    };
    const std::string tooLarge = "larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB";
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno == ENOENT)
            return std::nullopt;
        throw failed(ErrnoText(errno));
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        throw failed(ErrnoText(errno));
    if (!S_ISREG(st.st_mode))
        throw failed("not a regular file");
    if (static_cast<std::size_t>(st.st_size) > maxSize)
        throw failed(tooLarge);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw failed(ErrnoText(errno));
        if (n == 0)
            return text;
        if (text.size() + static_cast<std::size_t>(n) > maxSize)
            throw failed(tooLarge);
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string FollowLink(std::string path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            path = real;
        std::free(real);
    }
    return path;
}

} // namespace velmora::store
