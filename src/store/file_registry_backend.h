#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "store/registry_backend.h"
#include "store/registry_key.h"

namespace velmora::store {

// The store kept in one export-text file. A session reads the file when it opens and, when
// anything was written, commits by writing a temporary file in the same folder, flushing it and
// renaming it over the old one, so that a crash leaves either the old file or the new one. An
// advisory lock on the folder keeps two running copies from interleaving their read-modify-write.
// A file that cannot be read or parsed fails the session and is never written over; so does
// anything but a regular file, which is refused before it is opened. An empty file holds no
// settings. A read-only file is not written over either: the save fails naming it.
class FileRegistryBackend : public RegistryBackend {
public:
    explicit FileRegistryBackend(std::string filePath);

    // Where the settings are written: the target of a symbolic link, also of a dangling one.
    const std::string& FilePath() const { return Path; }
    std::string Location() const override { return Path; }

    // Throws RegistryError when the file cannot be read or parsed (naming the file and the line),
    // or when the lock cannot be had in time.
    std::unique_ptr<RegistrySession> OpenSession() override;

    // Runs after the temporary file is complete on disk and before it replaces the settings file;
    // what it throws ends the commit there. Lets a test interrupt a save at its riskiest point.
    using BeforeReplaceHook = std::function<void(const std::string& tempPath)>;
    void SetBeforeReplace(BeforeReplaceHook hook) { BeforeReplace = std::move(hook); }

    // Replaces the settings file with the complete temporary file; returns 0 or -1 with errno set,
    // as rename(2) does (the default). Lets a test make the replacement fail as an immutable file
    // (chattr +i) makes it fail.
    using ReplaceCall = std::function<int(const std::string& tempPath, const std::string& filePath)>;
    void SetReplace(ReplaceCall call) { Replace = std::move(call); }

    // How long a session waits for another running copy to release the folder's lock.
    void SetLockTimeout(std::chrono::milliseconds timeout) { LockTimeout = timeout; }

private:
    class Session;

    std::string Path;
    std::string Folder;
    BeforeReplaceHook BeforeReplace;
    ReplaceCall Replace;
    std::chrono::milliseconds LockTimeout{10000};
    bool SessionOpen = false;
};

// The settings file's tree as it is on disk now, for readers that must not disturb a running copy
// of the program: neither the folder's lock nor a write. A missing file gives an empty tree.
// Throws RegistryError with the same texts as FileRegistryBackend::OpenSession.
RegistryKey ReadRegistryFile(const std::string& filePath);

// The settings file for the given XDG_CONFIG_HOME and HOME (either may be null): the first of
// $XDG_CONFIG_HOME/velmora/registry.reg (an unset, empty or relative value does not count) and
// $HOME/.config/velmora/registry.reg. Empty when neither gives a folder.
std::string RegistryFilePathFor(const char* xdgConfigHome, const char* home);

// RegistryFilePathFor the environment, with the account's home folder when HOME is unset. Throws
// RegistryError when no folder can be found.
std::string DefaultRegistryFilePath();

} // namespace velmora::store
