#include "store/file_registry_backend.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "store/posix_file.h"
#include "store/registry_error.h"
#include "store/registry_text.h"
#include "store/tree_registry_session.h"

namespace velmora::store {

namespace {

constexpr std::string_view TempPrefix = ".registry.reg.";
constexpr std::size_t MaxFileSize = 64 * 1024 * 1024;

} // namespace

class FileRegistryBackend::Session : public TreeRegistrySession {
public:
    Session(FileRegistryBackend& backend, RegistryKey tree, UniqueFd folderLock,
            std::unique_ptr<ReserveForSession> reserve)
        : TreeRegistrySession(std::move(tree)), Reserve(std::move(reserve)), Backend(backend),
          FolderLock(std::move(folderLock)) {
        Backend.SessionOpen = true;
    }
    ~Session() override { Backend.SessionOpen = false; }

    void Commit() override {
        if (!Written()) {
            return;
        }
        WriteBack();
        MarkCommitted();
    }

private:
    [[noreturn]] void WriteFailed(const std::string& what, int error) const {
        throw RegistryError("Cannot write the settings file '" + Backend.Path + "': " + what + ErrnoText(error));
    }

    void WriteBack() {
        const std::string text = FormatRegistryText(Tree());
        // A file the next start would refuse to read is no save: the old one is kept.
        if (text.size() > MaxFileSize) {
            throw RegistryError("Cannot write the settings file '" + Backend.Path + "': its new version would be " +
                                std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(MaxFileSize / (1024 * 1024)) +
                                " MiB that the program reads; the old file is kept");
        }
        // A file its owner made read-only is a choice: the save does not go around it.
        if (IsReadOnlyFile(Backend.Path)) {
            throw RegistryError("Cannot write the settings file '" + Backend.Path +
                                "': the settings file is read-only");
        }
        MakeFolders(Backend.Folder, Backend.Path);
        if (!FolderLock.Valid()) {
            FolderLock = LockFolder(Backend.Folder, Backend.LockTimeout);
        }

        // Only the holder of the folder's lock writes temporary files, so while it is held any left by
        // an interrupted save are stale.
        RemoveTempFiles(Backend.Folder, TempPrefix);
        std::string tempPath = Backend.Folder + "/" + std::string(TempPrefix) + "XXXXXX";
        UniqueFd file(::mkstemp(tempPath.data()));
        if (!file.Valid()) {
            WriteFailed("cannot create its new version in '" + Backend.Folder + "': ", errno);
        }
        try {
            if (::fchmod(file.Get(), 0600) != 0) {
                WriteFailed("cannot set the mode of its new version: ", errno);
            }
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = ::write(file.Get(), text.data() + done, text.size() - done);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n < 0) {
                    WriteFailed("cannot write its new version: ", errno);
                }
                done += static_cast<std::size_t>(n);
            }
            if (::fsync(file.Get()) != 0) {
                WriteFailed("cannot flush its new version to disk: ", errno);
            }
            if (!file.Close()) {
                WriteFailed("cannot close its new version: ", errno);
            }
            if (Backend.BeforeReplace) {
                Backend.BeforeReplace(tempPath);
            }
            const int replaced = Backend.Replace ? Backend.Replace(tempPath, Backend.Path)
                                                 : ::rename(tempPath.c_str(), Backend.Path.c_str());
            if (replaced != 0) {
                WriteFailed("cannot replace it with its new version: ", errno);
            }
        } catch (...) {
            ::unlink(tempPath.c_str());
            throw;
        }
        // The rename itself must reach the disk too; the lock's descriptor is the folder's.
        ::fsync(FolderLock.Get());
    }

    // Declared first, so that the descriptors are taken back only after the session's own closed.
    std::unique_ptr<ReserveForSession> Reserve;
    FileRegistryBackend& Backend;
    UniqueFd FolderLock;
};

namespace {

// The key tree of the settings file at path (links already followed). A missing or empty file (made
// by touch, say) holds no settings yet: a first start.
RegistryKey ReadTree(const std::string& path) {
    const auto text = ReadFile(path, MaxFileSize);
    if (!text || text->empty()) {
        return RegistryKey();
    }
    try {
        return ParseRegistryText(*text);
    } catch (const RegistryParseError& e) {
        throw RegistryError("Cannot read the settings file '" + path + "': " + e.what());
    }
}

} // namespace

FileRegistryBackend::FileRegistryBackend(std::string filePath)
    : Path(FollowLink(std::move(filePath))), Folder(ParentFolder(Path)) {}

std::unique_ptr<RegistrySession> FileRegistryBackend::OpenSession() {
    // A second session in the same process would wait for its own lock.
    if (SessionOpen) {
        throw std::logic_error("the settings file '" + Path + "' is already open in this process");
    }
    // The descriptors held back for this moment, also when the table is full.
    auto reserve = std::make_unique<ReserveForSession>();
    UniqueFd lock = LockFolder(Folder, LockTimeout);
    RegistryKey tree = ReadTree(Path);
    return std::make_unique<Session>(*this, std::move(tree), std::move(lock), std::move(reserve));
}

RegistryKey ReadRegistryFile(const std::string& filePath) {
    // The settings file is only ever replaced by a rename, so an unlocked read sees a whole file.
    return ReadTree(FollowLink(filePath));
}

std::string RegistryFilePathFor(const char* xdgConfigHome, const char* home) {
    std::string folder;
    if (IsAbsolute(xdgConfigHome)) {
        folder = xdgConfigHome;
    } else if (home != nullptr && home[0] != '\0') {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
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
            found->pw_dir != nullptr) {
            accountHome = found->pw_dir;
        }
        home = accountHome.c_str();
    }
    std::string path = RegistryFilePathFor(std::getenv("XDG_CONFIG_HOME"), home);
    if (path.empty()) {
        throw RegistryError("Cannot find the folder for the settings file: neither XDG_CONFIG_HOME nor HOME is set");
    }
    return path;
}

} // namespace velmora::store
