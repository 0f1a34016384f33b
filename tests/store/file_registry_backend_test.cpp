/*
 * Checks the registry backend that keeps its keys and values in a REGEDIT4 text file, against real
 * files in a temporary folder. A test usually puts a file in place, opens a Registry session on
 * the backend, changes a value and calls Release, which is where a save happens and where its
 * errors come out. It then looks at the disk: text, inode, permissions and stray files in the
 * folder. Hooks on the backend stand in for a failing or interrupted replacement. The last group
 * checks how the settings path is chosen from two environment values.
 */
#include "store/file_registry_backend.h"
#include "store/posix_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <ostream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/clock_store.h"
#include "store/registry.h"
#include "store/registry_key.h"
#include "store_test_support.h"

namespace velmora::store {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ThrownMessage;
using testing::WriteAll;

// The fixture makes neither the file nor its folder, so a test starts from an empty temporary
// folder unless it writes a file itself. Tests that need the folder first, for a link, a pipe or a
// lock, must create it.
class SettingsFileTest : public ::testing::Test {
protected:
    fs::path Folder() const { return Temp.Path() / "config" / "velmora"; }
    fs::path File() const { return Folder() / "registry.reg"; }
    // The order of a directory listing is unspecified, so callers compare against a single name or
    // the size only. The listing throws if the folder does not exist.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Temp must be declared before Backend: members are initialized in that order, and Backend's
    // initializer calls File(), which reads Temp.
    testing::TempFolder Temp;
    FileRegistryBackend Backend{File().string()};
};

// The saved state that the failure tests start from and later compare byte for byte: one key with
// one value, Old = 1.
constexpr std::string_view OldText = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvanti]\n\"Old\"=dword:00000001\n\n";

TEST_F(SettingsFileTest, EveryValueTypeRoundTripsThroughTheFile) {
    // Lengths are given where the data holds a NUL, since a string_view made from a plain literal
    // would stop there. The first text is 18 bytes of UTF-8, and the written NUL and the literal's
    // own terminator make it 20. TextWithoutNul must come back without a terminator being added.
    // The Dword bytes are little-endian, so they stand for 0x80000015. The entry with the empty
    // name is the key's default value.
    const std::vector<NamedValue> values{
        {"Text", {RegSz, testing::Bytes(std::string_view("Zürich – 東京\0", 20))}},
        {"TextWithoutNul", {RegSz, testing::Bytes("(GMT) London")}},
        {"Expand", {RegExpandSz, testing::Bytes(std::string_view("%HOME%\0", 7))}},
        {"Dword", {RegDword, {0x15, 0, 0, 0x80}}},
        {"Binary", {RegBinary, {1, 0, 0xfe, 0xff, 0, 4, 1, 0, 0x3c, 0, 0xfe, 0xff, 0, 0x0a, 1, 0}}},
        {"None", {RegNone, {}}},
        {"Qword", {11, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {"", {RegSz, {0}}},
    };
    {
        Registry reg(Backend);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti\\Values", true));
        for (const auto& v : values) {
            reg.WriteValue(v.Name, v.Value);
        }
        reg.Release();
    }
    Registry reg(Backend);
    // The path differs from the written one in case only, so this also checks that keys are found
    // whatever their case.
    ASSERT_TRUE(reg.OpenKey("\\software\\ORVANTI\\values", false));
    // The loop below would not notice a surplus value, so the count is compared first.
    EXPECT_EQ(reg.GetValueNames().size(), values.size());
    for (const auto& v : values) {
        EXPECT_EQ(reg.ReadValue(v.Name), v.Value) << v.Name;
    }
}

TEST_F(SettingsFileTest, ReadingOnlyCreatesNoFileOrFolder) {
    Registry reg(Backend);
    EXPECT_FALSE(reg.OpenKey("\\Software\\Orvanti\\Velmora\\2.4", false));
    reg.Release();
    // Even the outermost folder must be missing: a session that changed nothing may not prepare
    // the place for a file.
    EXPECT_FALSE(fs::exists(Temp.Path() / "config"));
}

TEST_F(SettingsFileTest, ReadingOnlyLeavesTheFileUntouched) {
    WriteAll(File(), std::string(OldText));
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    Registry reg(Backend);
    EXPECT_TRUE(reg.OpenKey("\\Software\\Orvanti", false));
    EXPECT_EQ(reg.ReadInteger("Old"), 1);
    reg.Release();
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    // A save puts a new file in place of the old one, which would change the inode number even if
    // the text came out the same.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadAll(File()), OldText);
}

TEST_F(SettingsFileTest, SymbolicLinkStaysALinkAndItsTargetIsSaved) {
    const fs::path target = Temp.Path() / "dotfiles" / "velmora.reg";
    WriteAll(target, std::string(OldText));
    fs::create_directories(Folder());
    fs::create_symlink(target, File());
    // A separate backend is made here because the fixture's was constructed before there was a
    // link at its path.
    FileRegistryBackend linked{File().string()};
    {
        Registry reg(linked);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti", false));
        reg.WriteInteger("Old", 2);
        reg.Release();
    }
    // Renaming a new version onto the link's own path would have turned the link into a regular
    // file and left the target old.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_NE(ReadAll(target).find("\"Old\"=dword:00000002"), std::string::npos);
}

struct LinkRow {
    const char* Name;
    std::string Target; // relative to the link's folder unless absolute; "$TEMP" is the test's folder
    int Hops;           // links in the chain
    // googletest finds PrintTo by the argument's type and would otherwise print the row as raw
    // bytes, which include pointers.
    friend void PrintTo(const LinkRow& row, std::ostream* os) { *os << row.Name; }
};

class DanglingLinkTest : public SettingsFileTest, public ::testing::WithParamInterface<LinkRow> {};

// The link exists before the file it leads to, as when a settings folder is linked from elsewhere
// before the first start. Reading must treat this as nothing stored, and saving must create the
// target with its missing folders instead of replacing the link.
TEST_P(DanglingLinkTest, FirstStartThenTheSaveCreatesTheTargetAndTheLinkStays) {
    const LinkRow& row = GetParam();
    const fs::path target = Temp.Path() / "dotfiles" / "velmora" / "registry.reg";
    fs::create_directories(Folder());
    std::string pointsTo = row.Target;
    // The rows are built before any fixture has a temporary folder, so the placeholder is filled
    // in here. "$TEMP" is five characters, and the slash after it stays.
    if (pointsTo.starts_with("$TEMP")) {
        pointsTo = Temp.Path().string() + pointsTo.substr(5);
    }
    fs::path link = File();
    // Builds all links but the last. With Hops 2 it makes registry.reg point to link1, and the
    // line after the loop makes link1 point to the target; with Hops 1 it does not run.
    for (int hop = 1; hop < row.Hops; ++hop) {
        const fs::path next = Folder() / ("link" + std::to_string(hop));
        fs::create_symlink(next, link);
        link = next;
    }
    fs::create_symlink(pointsTo, link);
    // exists() follows links, so false here means that the end of the chain is missing, not the
    // link.
    ASSERT_FALSE(fs::exists(File())); // dangling

    FileRegistryBackend linked{File().string()};
    // The path must be fully resolved. The relative row starts from the link's folder,
    // config/velmora, so its two ".." lead up to the temporary folder and then down into dotfiles,
    // and no ".." may remain in the result.
    EXPECT_EQ(linked.FilePath(), target.string());
    {
        Registry reg(linked);
        EXPECT_FALSE(reg.OpenKey("\\Software\\Orvanti", false)); // nothing stored yet
        ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti", true));
        reg.WriteInteger("New", 1);
        reg.Release();
    }
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_NE(ReadAll(target).find("\"New\"=dword:00000001"), std::string::npos);
    // The file must be 0600 and both folders that the save had to create 0700, the outer one as
    // well as the inner.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(target.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(target.parent_path().parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(ReadAll(File()), ReadAll(target)); // through the link
}

INSTANTIATE_TEST_SUITE_P(Rows, DanglingLinkTest,
                         ::testing::Values(LinkRow{"Absolute", "$TEMP/dotfiles/velmora/registry.reg", 1},
                                           LinkRow{"Relative", "../../dotfiles/velmora/registry.reg", 1},
                                           LinkRow{"ThroughAnotherLink", "$TEMP/dotfiles/velmora/registry.reg", 2}),
                         [](const auto& row) { return std::string(row.param.Name); });

struct NotAFileRow {
    const char* Name;
    // Puts something other than a regular file at the given path, whose parent folder already
    // exists. It returns void, which the ASSERT macros in the rows require; a failing one leaves
    // only this function, not the test.
    std::function<void(const fs::path& file, const fs::path& temp)> Make;
    friend void PrintTo(const NotAFileRow& row, std::ostream* os) { *os << row.Name; }
};

class NotARegularFileTest : public SettingsFileTest, public ::testing::WithParamInterface<NotAFileRow> {};

// Opening a named pipe for reading blocks until somebody opens it for writing, so the kind of file
// has to be checked first. The read runs on another thread to keep such a block from hanging the
// whole test run.
TEST_P(NotARegularFileTest, IsRefusedBeforeItIsOpened) {
    fs::create_directories(Folder());
    GetParam().Make(File(), Temp.Path());
    FileRegistryBackend backend{File().string()};
    // Bounded: a read that blocks in open() on a pipe is let go by a writer and fails the test.
    auto read = std::async(std::launch::async, [&] { return ThrownMessage([&] { Registry reg(backend); }); });
    if (read.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // A non-blocking open for writing succeeds on a pipe only if a reader is there. It lets
        // the blocked open() return; otherwise it gives -1 and there is nothing to close.
        const int writer = ::open(backend.FilePath().c_str(), O_WRONLY | O_NONBLOCK);
        read.wait();
        if (writer >= 0) {
            ::close(writer);
        }
        FAIL() << "the read waited in open()";
    }
    // The message is built from FilePath() and not File(), since the two can differ when the
    // settings path is a link.
    EXPECT_EQ(read.get(), "Cannot read the settings file '" + backend.FilePath() + "': not a regular file");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NotARegularFileTest,
    ::testing::Values(NotAFileRow{"NamedPipe", [](const fs::path& file,
                                                  const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
                      NotAFileRow{"LinkToANamedPipe",
                                  [](const fs::path& file, const fs::path& temp) {
                                      ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
                                      fs::create_symlink(temp / "pipe", file);
                                  }},
                      NotAFileRow{"LinkToADevice",
                                  [](const fs::path& file, const fs::path&) { fs::create_symlink("/dev/null", file); }},
                      NotAFileRow{"Folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }}),
    [](const auto& row) { return std::string(row.param.Name); });

// Renaming over a file needs write permission on its folder, not on the file, so the system alone
// would let a save replace a read-only file. The backend has to refuse by itself, and inode, mode
// and text show that it did.
TEST_F(SettingsFileTest, ReadOnlyFileIsReportedAndLeftUntouched) {
    WriteAll(File(), std::string(OldText));
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    Registry reg(Backend);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti", false));
    reg.WriteInteger("New", 2);
    // Changing the value succeeds in memory; the refusal comes only when Release tries to save.
    EXPECT_EQ(ThrownMessage([&] { reg.Release(); }),
              "Cannot write the settings file '" + File().string() + "': the settings file is read-only");
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadAll(File()), OldText);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"});
}

// A save that cannot replace the file says that this step failed, and leaves the old file.
void ExpectReplaceFailureReported(FileRegistryBackend& backend, const fs::path& file) {
    // The file must already hold OldText and the backend must be set up so that its replacement
    // fails with EPERM.
    Registry reg(backend);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti", false));
    reg.WriteInteger("New", 2);
    // The reason must be that of the failed replacement, so errno may not be lost to the cleanup
    // that follows it.
    EXPECT_EQ(ThrownMessage([&] { reg.Release(); }),
              "Cannot write the settings file '" + file.string() +
                  "': cannot replace it with its new version: " + std::strerror(EPERM));
    EXPECT_EQ(ReadAll(file), OldText);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    // The temporary file with the new version must be gone after the failure.
    EXPECT_EQ(names, std::vector<std::string>{"registry.reg"});
}

TEST_F(SettingsFileTest, ImmutableFileSaysTheReplacementFailed) {
    WriteAll(File(), std::string(OldText));
    // What rename(2) does to an immutable file (chattr +i), which a test cannot always make.
    Backend.SetReplace([](const std::string&, const std::string&) {
        // Keeps the contract of rename(2): the reason goes into errno and -1 reports the failure.
        errno = EPERM;
        return -1;
    });
    ExpectReplaceFailureReported(Backend, File());
}

// The same check as above with a real immutable file. It needs a file system that supports the
// flag and the privilege to set it, and is skipped where either is lacking.
TEST_F(SettingsFileTest, ImmutableFileOnDiskSaysTheReplacementFailed) {
    WriteAll(File(), std::string(OldText));
    const int fd = ::open(File().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The comma expression runs only if the flags could be read, so the new bit is added to the
    // file's existing flags and not to the initial zero.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file immutable here: " << std::strerror(errno);
    }
    ExpectReplaceFailureReported(Backend, File());
    // The flag must go again, or the temporary folder could not be deleted. A failed ASSERT in the
    // helper returns only from the helper, so this line is still reached.
    flags &= ~FS_IMMUTABLE_FL;
    EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    ::close(fd);
}

TEST_F(SettingsFileTest, CreatesFolderAndFilePrivateWhateverTheUmask) {
    // The mask belongs to the whole process, so it is kept here and put back before the checks.
    // Mask 0 removes nothing, which shows any mode that was asked for too widely. The second mask,
    // 0077 ^ 0777 = 0700, removes all the owner's rights, which shows any mode that was left to
    // the creating call alone.
    const mode_t oldMask = ::umask(0);
    {
        Registry reg(Backend);
        reg.OpenKey("\\Software", true);
        reg.WriteInteger("X", 1);
        reg.Release();
    }
    ::umask(0077 ^ 0777); // a mask that would leave owner without rights
    {
        // The folders exist by now, so this mask bears on the new version of the file.
        Registry reg(Backend);
        reg.OpenKey("\\Software", true);
        reg.WriteInteger("X", 2);
        reg.Release();
    }
    ::umask(oldMask);
    EXPECT_EQ(fs::status(Temp.Path() / "config").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(Folder()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(File()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"});
}

TEST_F(SettingsFileTest, CorruptFileFailsNamingFileAndLineAndStaysByteIdentical) {
    // The fifth line has seven digits and a control byte where eight hex digits belong. Lines end
    // in CR LF, and the count in the message must still be 5.
    const std::string corrupt = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\r\n"
                                "\"Number of Clocks\"=dword:00000001\r\n\"Hiden\"=dword:0000000\x01\r\n";
    WriteAll(File(), corrupt);
    const std::string expected = "Cannot read the settings file '" + File().string() + "': line 5: ";

    // Only the start is compared; the wording after the line number is left open.
    EXPECT_EQ(ThrownMessage([&] { Registry reg(Backend); }).substr(0, expected.size()), expected);
    StoredClockSet set;
    EXPECT_EQ(ThrownMessage([&] { set = LoadClocks(Backend); }).substr(0, expected.size()), expected);
    EXPECT_TRUE(set.Clocks.empty());
    testing::AddClock(set, 10, 20, 44);
    // Saving must fail too: it has to read the existing file first and may not put a fresh one
    // over settings that it could not understand.
    EXPECT_EQ(ThrownMessage([&] { SaveClocks(set, Backend); }).substr(0, expected.size()), expected);

    EXPECT_EQ(ReadAll(File()), corrupt);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"});
}

TEST_F(SettingsFileTest, UnreadableFileFailsNamingIt) {
    fs::create_directories(File()); // a folder where the file should be
    EXPECT_EQ(ThrownMessage([&] { Registry reg(Backend); }),
              "Cannot read the settings file '" + File().string() + "': not a regular file");
}

// The hook runs when the new version is written but has not yet replaced the old file. An
// exception thrown there must come out of Release unchanged, and the temporary file must be
// removed on the way.
TEST_F(SettingsFileTest, SaveInterruptedBeforeTheRenameLeavesTheOldFile) {
    WriteAll(File(), std::string(OldText));
    std::string seenTemp;
    Backend.SetBeforeReplace([&](const std::string& temp) {
        seenTemp = temp;
        // The temporary file has to be in the same folder, because rename() works only within one
        // file system.
        EXPECT_EQ(fs::path(temp).parent_path(), Folder());
        EXPECT_NE(ReadAll(temp).find("\"New\"=dword:00000002"), std::string::npos); // complete on disk
        throw std::runtime_error("power cut");
    });
    Registry reg(Backend);
    reg.OpenKey("\\Software\\Orvanti", false);
    reg.WriteInteger("New", 2);
    EXPECT_EQ(ThrownMessage([&] { reg.Release(); }), "power cut");

    EXPECT_FALSE(seenTemp.empty());
    EXPECT_EQ(ReadAll(File()), OldText);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"});
}

TEST_F(SettingsFileTest, CrashBeforeTheRenameLeavesTheOldFileReadable) {
    WriteAll(File(), std::string(OldText));
    // _exit ends the process without running destructors, so nothing gets the chance to remove the
    // temporary file. EXPECT_EXIT runs its block in a child process, which inherits this hook.
    Backend.SetBeforeReplace([](const std::string&) { ::_exit(3); });
    EXPECT_EXIT(
        {
            Registry reg(Backend);
            reg.OpenKey("\\Software\\Orvanti", false);
            reg.WriteInteger("New", 2);
            reg.Release();
        },
        ::testing::ExitedWithCode(3), "");
    // The hook is still set in this process and would end the test itself at the next save.
    Backend.SetBeforeReplace(nullptr);

    EXPECT_EQ(ReadAll(File()), OldText);
    EXPECT_EQ(FolderEntries().size(), 2u); // the stray temporary file
    Registry reg(Backend);                 // is no obstacle
    ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti", false));
    EXPECT_FALSE(reg.ValueExists("New"));
    reg.WriteInteger("New", 3);
    reg.Release();
    EXPECT_NE(ReadAll(File()).find("\"New\"=dword:00000003"), std::string::npos);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"}); // and is cleared by the next save
}

// The second session is refused with a logic_error instead of waiting. Release ends the first one
// although its object is still in scope, so the third can start.
TEST_F(SettingsFileTest, OneSessionAtATimeWithinTheProcess) {
    Registry first(Backend);
    EXPECT_THROW(Registry second(Backend), std::logic_error);
    first.Release();
    EXPECT_NO_THROW(Registry third(Backend));
}

TEST_F(SettingsFileTest, AnotherCopyHoldingTheLockMakesTheSessionWaitThenFail) {
    fs::create_directories(Folder());
    // flock() locks belong to an open file description, not to a process. This separate open()
    // therefore conflicts with the backend's own lock just as another program's would, and closing
    // it gives the lock up.
    const int other = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // A short wait keeps the test quick.
    Backend.SetLockTimeout(std::chrono::milliseconds(50));
    EXPECT_EQ(ThrownMessage([&] { Registry reg(Backend); }),
              "The settings folder '" + Folder().string() + "' is locked by another running copy of the program");
    ::close(other);
    EXPECT_EQ(ThrownMessage([&] { Registry reg(Backend); }), "");
}

TEST_F(SettingsFileTest, WriteFailureIsReportedAndTheOldFileStays) {
    WriteAll(File(), std::string(OldText));
    Registry reg(Backend);
    reg.OpenKey("\\Software\\Orvanti", false);
    reg.WriteInteger("New", 2);
    // The folder is taken away while the session runs, and a file stands in its place.
    const fs::path moved = Temp.Path() / "moved";
    // The session has read its file by now, so the failure can only show when it saves to a path
    // whose parent is no longer a folder.
    fs::rename(Folder(), moved);
    WriteAll(Folder(), "not a folder");
    const std::string message = ThrownMessage([&] { reg.Release(); });
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(message.rfind("Cannot write the settings file '" + File().string() + "': ", 0), 0u) << message;
    EXPECT_EQ(ReadAll(moved / "registry.reg"), OldText);
    EXPECT_EQ(ReadAll(Folder()), "not a folder");
}

TEST_F(SettingsFileTest, SaveTheNextStartWouldRefuseFailsAndKeepsTheOldFile) {
    // A caption just under the read limit: with the keys and names around it the file would pass
    // it, and the next start would refuse the file it had saved.
    WriteAll(File(), std::string(OldText));
    // 64 MiB is 67108864 bytes, and the caption takes all but 64 of them. OldText alone is 69
    // bytes long, so the whole file must pass the limit while the caption by itself does not.
    constexpr std::size_t Limit = 64 * 1024 * 1024;
    Registry reg(Backend);
    reg.OpenKey("\\Software\\Orvanti", false);
    reg.WriteString("Caption", std::string(Limit - 64, 'x'));
    const std::string message = ThrownMessage([&] { reg.Release(); });
    EXPECT_EQ(message.rfind("Cannot write the settings file '" + File().string() + "': its new version would be ", 0),
              0u)
        << message.substr(0, 200);
    EXPECT_NE(message.find("more than the 64 MiB that the program reads; the old file is kept"), std::string::npos);
    EXPECT_EQ(ReadAll(File()), OldText);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"registry.reg"});
}

TEST_F(SettingsFileTest, SaveSucceedsWithAFullDescriptorTable) {
    // The descriptors held back at the start are the save's when clocks or local clients have
    // taken every other one.
    WriteAll(File(), std::string(OldText));
    // The reserve has to be taken before the limit is lowered, as nothing could be opened for it
    // afterwards.
    DescriptorReserve::Hold();
    ASSERT_TRUE(DescriptorReserve::Held());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup() returns the lowest free number, which means that all numbers below it are in use. The
    // limit is one above the highest number allowed: if 7 is free, a limit of 7 allows 0 to 6, all
    // taken.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(lowestFree); // no descriptor is left
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
    // The message is kept and compared later, so that the old limit is back before the checks,
    // which open files themselves.
    const std::string message = ThrownMessage([&] {
        Registry reg(Backend);
        reg.OpenKey("\\Software\\Orvanti", false);
        reg.WriteInteger("New", 2);
        reg.Release();
    });
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(message, "");
    EXPECT_NE(ReadAll(File()).find("\"New\"=dword:00000002"), std::string::npos);
}

// A null pointer stands for a variable that is not set and "" for one that is set but empty; both
// must have the same effect. An empty Expected means that no path can be formed.
struct PathRow {
    const char* Name;
    const char* XdgConfigHome;
    const char* Home;
    std::string Expected;
    friend void PrintTo(const PathRow& row, std::ostream* os) { *os << row.Name; }
};

class SettingsFilePathTest : public ::testing::TestWithParam<PathRow> {};

TEST_P(SettingsFilePathTest, FollowsXdgConfigHomeThenHome) {
    const PathRow& row = GetParam();
    // The two values are passed in, so the rows need not change the environment of the test
    // process.
    EXPECT_EQ(RegistryFilePathFor(row.XdgConfigHome, row.Home), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsFilePathTest,
    ::testing::Values(PathRow{"XdgSet", "/x/cfg", "/home/u", "/x/cfg/velmora/registry.reg"},
                      PathRow{"XdgWithTrailingSlash", "/x/cfg/", "/home/u", "/x/cfg/velmora/registry.reg"},
                      PathRow{"XdgUnset", nullptr, "/home/u", "/home/u/.config/velmora/registry.reg"},
                      PathRow{"XdgEmpty", "", "/home/u", "/home/u/.config/velmora/registry.reg"},
                      PathRow{"XdgRelativeIsIgnored", "cfg", "/home/u", "/home/u/.config/velmora/registry.reg"},
                      PathRow{"NeitherSet", nullptr, nullptr, ""}, PathRow{"HomeEmpty", "", "", ""}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace velmora::store
