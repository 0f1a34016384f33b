// The watch on the machine's zone file: says yes once at the start and after every replacement or
// rewrite of the file, and no while nothing happens, so that readings need not look at the file.
#include "platform/zone_file_watch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::platform {
namespace {

namespace fs = std::filesystem;

// A folder with two zone files and "localtime" linked to the first, as /etc on Debian.
class ZoneFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-zone-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Write("London", "TZif London");
        Write("Tokyo", "TZif Tokyo");
        fs::create_symlink(Folder / "London", Folder / "localtime");
    }
    void TearDown() override { fs::remove_all(Folder); }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(Folder / name) << text; }
    // As ln -sf and timedatectl do: a new link renamed over the old one.
    void PointTo(const std::string& name) const {
        fs::create_symlink(Folder / name, Folder / "localtime.new");
        fs::rename(Folder / "localtime.new", Folder / "localtime");
    }

    fs::path Folder;
};

TEST_F(ZoneFolderTest, SaysYesOnlyAfterAChangeOfTheZoneFile) {
    ZoneFileWatch watch(Folder.string(), "localtime");
    EXPECT_TRUE(watch.Changed()) << "the first question";
    EXPECT_FALSE(watch.Changed());

    Write("unrelated", "another file in the folder");
    EXPECT_FALSE(watch.Changed()) << "another file";

    PointTo("Tokyo");
    EXPECT_TRUE(watch.Changed()) << "the link points to another zone";
    EXPECT_FALSE(watch.Changed());

    Write("Tokyo", "TZif Tokyo, new rules");
    EXPECT_TRUE(watch.Changed()) << "the file the link names is rewritten";
    EXPECT_FALSE(watch.Changed());

    Write("London", "TZif London, new rules");
    EXPECT_FALSE(watch.Changed()) << "the zone that is no longer used";

    fs::remove(Folder / "localtime");
    EXPECT_TRUE(watch.Changed()) << "removed: the machine runs on UTC";
    EXPECT_FALSE(watch.Changed());

    fs::copy_file(Folder / "London", Folder / "localtime");
    EXPECT_TRUE(watch.Changed()) << "a plain file again";
    EXPECT_FALSE(watch.Changed());
    Write("localtime", "TZif London, rewritten in place");
    EXPECT_TRUE(watch.Changed()) << "the plain file is rewritten";
}

TEST_F(ZoneFolderTest, WithoutAWatchEveryAnswerIsYes) {
    ZoneFileWatch watch((Folder / "missing").string(), "localtime");
    EXPECT_TRUE(watch.Changed());
    EXPECT_TRUE(watch.Changed());
}

} // namespace
} // namespace velmora::platform
