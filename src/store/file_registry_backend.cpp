#include "store/file_registry_backend.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "store/registry_error.h"
#include "store/registry_text.h"
#include "store/tree_registry_session.h"

namespace velmora::store {

namespace {

constexpr std::string_view TempPrefix = ".registry.reg.";
constexpr off_t MaxFileSize = 64 * 1024 * 1024;
constexpr auto LockPollInterval = std::chrono::milliseconds(20);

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
    void Reset() {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }
    // Closes and reports a failed close (a late write error on some file systems).
    bool Close() {
        const int fd = std::exchange(Fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int Fd = -1;
};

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

// Creates the folder and any missing folders above it, each with mode 0700.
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

// Removes temporary files that a write-back interrupted by a crash left behind. Only the holder of
// the folder's lock writes such files, so while it is held they are all stale.
void RemoveStaleTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() == TempPrefix.size() + 6 && name.starts_with(TempPrefix))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Locks the folder for this process (an advisory lock, so only other copies of the program wait).
// An invalid descriptor when the folder does not exist yet: there is nothing to read then.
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

// The file's bytes; nothing when it does not exist.
std::optional<std::string> ReadFile(const std::string& path) {
    const auto failed = [&path](const std::string& why) {
        return RegistryError("Cannot read the settings file '" + path + "': " + why);
    };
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
    if (st.st_size > MaxFileSize)
        throw failed("larger than 64 MiB");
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
        if (text.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(MaxFileSize))
            throw failed("larger than 64 MiB");
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

class FileRegistryBackend::Session : public TreeRegistrySession {
public:
    Session(FileRegistryBackend& backend, RegistryKey tree, UniqueFd folderLock)
        : TreeRegistrySession(std::move(tree)), Backend(backend), FolderLock(std::move(folderLock)) {
        Backend.SessionOpen = true;
    }
    ~Session() override { Backend.SessionOpen = false; }

    void Commit() override {
        if (!Written())
            return;
        WriteBack();
        MarkCommitted();
    }

private:
    [[noreturn]] void WriteFailed(const std::string& what, int error) const {
        throw RegistryError("Cannot write the settings file '" + Backend.Path + "': " + what + ErrnoText(error));
    }

    void WriteBack() {
        const std::string text = FormatRegistryText(Tree());
        MakeFolders(Backend.Folder, Backend.Path);
        if (!FolderLock.Valid())
            FolderLock = LockFolder(Backend.Folder, Backend.LockTimeout);

        RemoveStaleTempFiles(Backend.Folder);
        std::string tempPath = Backend.Folder + "/" + std::string(TempPrefix) + "XXXXXX";
        UniqueFd file(::mkstemp(tempPath.data()));
        if (!file.Valid())
            WriteFailed("cannot create a temporary file: ", errno);
        try {
            if (::fchmod(file.Get(), 0600) != 0)
                WriteFailed("", errno);
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = ::write(file.Get(), text.data() + done, text.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    WriteFailed("", errno);
                done += static_cast<std::size_t>(n);
            }
            if (::fsync(file.Get()) != 0)
                WriteFailed("", errno);
            if (!file.Close())
                WriteFailed("", errno);
            if (Backend.BeforeReplace)
                Backend.BeforeReplace(tempPath);
            if (::rename(tempPath.c_str(), Backend.Path.c_str()) != 0)
                WriteFailed("", errno);
        } catch (...) {
            ::unlink(tempPath.c_str());
            throw;
        }
        // The rename itself must reach the disk too; the lock's descriptor is the folder's.
        ::fsync(FolderLock.Get());
    }

    FileRegistryBackend& Backend;
    UniqueFd FolderLock;
};

namespace {
// A settings file that is a symbolic link (kept by a dotfile manager, say) is written where the
// link points, so that the link survives the save.
std::string FollowLink(std::string path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            path = real;
        std::free(real);
    }
    return path;
}
} // namespace

FileRegistryBackend::FileRegistryBackend(std::string filePath)
    : Path(FollowLink(std::move(filePath))), Folder(ParentFolder(Path)) {}

std::unique_ptr<RegistrySession> FileRegistryBackend::OpenSession() {
    // A second session in the same process would wait for its own lock.
    if (SessionOpen)
        throw std::logic_error("the settings file '" + Path + "' is already open in this process");
    UniqueFd lock = LockFolder(Folder, LockTimeout);
    RegistryKey tree;
    if (const auto text = ReadFile(Path)) {
        try {
            tree = ParseRegistryText(*text);
        } catch (const RegistryParseError& e) {
            throw RegistryError("Cannot read the settings file '" + Path + "': " + e.what());
        }
    }
    return std::make_unique<Session>(*this, std::move(tree), std::move(lock));
}

RegistryKey ReadRegistryFile(const std::string& filePath) {
    // The settings file is only ever replaced by a rename, so an unlocked read sees a whole file.
    const std::string path = FollowLink(filePath);
    const auto text = ReadFile(path);
    if (!text)
        return RegistryKey();
    try {
        return ParseRegistryText(*text);
    } catch (const RegistryParseError& e) {
        throw RegistryError("Cannot read the settings file '" + path + "': " + e.what());
    }
}

std::string RegistryFilePathFor(const char* xdgConfigHome, const char* home) {
    std::string folder;
    if (IsAbsolute(xdgConfigHome))
        folder = xdgConfigHome;
    else if (home != nullptr && home[0] != '\0')
        folder = std::string(home) + "/.config";
    else
        return {};
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + "/velmora/registry.reg";
}

std::string DefaultRegistryFilePath() {
    const char* home = std::getenv("HOME");
    std::string accountHome;
    if (home == nullptr || home[0] == '\0') {
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr)
            accountHome = found->pw_dir;
        home = accountHome.c_str();
    }
    std::string path = RegistryFilePathFor(std::getenv("XDG_CONFIG_HOME"), home);
    if (path.empty())
        throw RegistryError("Cannot find the folder for the settings file: neither XDG_CONFIG_HOME nor HOME is set");
    return path;
}

} // namespace velmora::store
