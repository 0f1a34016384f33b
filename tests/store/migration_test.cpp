/*
 * Checks how settings stored under an earlier version's key are taken over into the 2.4 key. Tests
 * build a settings file as text from VersionSection and ClockValues, then run MigrateSettings
 * directly or through LoadClocks, which migrates before it loads. The result is read back from the
 * file and not from the backend, so the checks see what was really saved. Besides the conversion
 * they cover which key is chosen, when nothing may be written, and that a set with an unusable
 * clock count leaves the file unchanged.
 */
#include "store/migration.h"

#include <gtest/gtest.h>

#include <ostream>

#include "store/clock_store.h"
#include "store/file_registry_backend.h"
#include "store/memory_registry_backend.h"
#include "store/registry_text.h"
#include "store_test_support.h"

namespace velmora::store {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ThrownMessage;
using testing::WriteAll;

// The values every stored clock of any version has.
std::string ClockValues(int left) {
    // Hour24, ShowSeconds and ClockAdjust are left out on purpose: they are what the tests expect
    // a migration to add. The left edge is written as eight hex digits, so 10 becomes 0000000a.
    char line[64];
    std::snprintf(line, sizeof line, "\"Clock.Left\"=dword:%08x\n", left);
    return std::string(line) + "\"Clock.Top\"=dword:00000014\n"
                               "\"TimeZone\"=dword:0000002c\n"
                               "\"DST Info\"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00\n"
                               "\"TimeZoneCaption\"=\"(GMT) London\"\n"
                               "\"CaptionString\"=\"$CITY\"\n"
                               "\"CaptionString2\"=\"London\"\n"
                               "\"Time.Color\"=dword:80000015\n"
                               "\"Time.Font.Color\"=dword:80000009\n"
                               "\"GMTString\"=\"GMT\"\n"
                               "\"DateString\"=\"\"\n"
                               "\"CityString\"=\"London\"\n";
}

// A version key in the layout of that version, with the clocks whose left edges are given.
std::string VersionSection(const std::string& version, std::vector<int> lefts, const std::string& extra = "") {
    // The closing bracket is missing so that subkey paths can be appended. Left edges {10, 20, 30}
    // give a count of 00000003 and the keys Clocks\0 to Clocks\2, in that order. The count is one
    // digit after seven zeros, so at most nine clocks can be passed. The extra lines land in the
    // version key itself, right after the count.
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\" + version;
    std::string text = key + "]\n\"Number of Clocks\"=dword:0000000" + std::to_string(lefts.size()) + "\n" + extra +
                       "\n" + key + "\\Clocks]\n\n";
    for (std::size_t n = 0; n < lefts.size(); ++n) {
        text += key + "\\Clocks\\" + std::to_string(n) + "]\n" + ClockValues(lefts[n]) + "\n";
    }
    return text;
}

class MigrationTest : public ::testing::Test {
protected:
    fs::path File() const { return Temp.Path() / "velmora" / "registry.reg"; }
    void Store(const std::string& sections) { WriteAll(File(), "REGEDIT4\n\n" + sections); }
    // The key at a path below the root in the stored file, or nullptr.
    const RegistryKey* Key(std::string_view path) {
        // The file is parsed again on each call, so the answer is always what is on disk. This
        // replaces Tree, so a pointer returned earlier must not be used after another call to Key
        // or Value.
        Tree = ParseRegistryText(ReadAll(File()));
        const RegistryKey* key = &Tree;
        const auto names = SplitKeyPath(path);
        for (const auto name : *names) {
            key = key->FindSubKey(name);
            if (key == nullptr) {
                return nullptr;
            }
        }
        return key;
    }
    // Returns a copy, which stays valid after further lookups. A missing key and a missing value
    // both give nullopt, so a test that needs to tell them apart has to ask Key.
    std::optional<RegValue> Value(std::string_view path, std::string_view name) {
        const RegistryKey* key = Key(path);
        const RegValue* value = key ? key->FindValue(name) : nullptr;
        return value ? std::optional<RegValue>(*value) : std::nullopt;
    }

    testing::TempFolder Temp;
    FileRegistryBackend Backend{File().string()};
    RegistryKey Tree;
};

// Dword data is stored with its lowest byte first, hence the 1 in front in One.
const RegValue Zero{RegDword, {0, 0, 0, 0}};
const RegValue One{RegDword, {1, 0, 0, 0}};
constexpr std::string_view Current = "Software\\Orvanti\\Velmora\\2.4";

struct VersionRow {
    const char* Name;
    std::string Version;
    // True for 2.1 and 2.2. A clock from 2.3 gets no such value, and the test checks that it is
    // absent.
    bool AddsClockAdjust;
    friend void PrintTo(const VersionRow& row, std::ostream* os) { *os << row.Name; }
};

class EarlierVersionTest : public MigrationTest, public ::testing::WithParamInterface<VersionRow> {};

// Follows three clocks through the whole way: converted, moved to the 2.4 key and loaded from
// there. The stored values are checked before loading, so a default filled in by LoadClocks cannot
// hide one that the migration failed to write.
TEST_P(EarlierVersionTest, IsConvertedMovedAndLoaded) {
    const VersionRow& row = GetParam();
    Store(VersionSection(row.Version, {10, 20, 30}));
    MigrateSettings(Backend);

    // The settings are moved, not copied, so the old key must be gone.
    EXPECT_EQ(Key("Software\\Orvanti\\Velmora\\" + row.Version), nullptr);
    EXPECT_EQ(Value(Current, "Hiden"), Zero);
    for (int n = 0; n < 3; ++n) {
        const std::string clock = std::string(Current) + "\\Clocks\\" + std::to_string(n);
        EXPECT_EQ(Value(clock, "Hour24"), Zero);
        EXPECT_EQ(Value(clock, "ShowSeconds"), One);
        EXPECT_EQ(Value(clock, "ClockAdjust"), row.AddsClockAdjust ? std::optional<RegValue>(Zero) : std::nullopt);
        EXPECT_EQ(Value(clock, "CityString"), (RegValue{RegSz, testing::Bytes(std::string_view("London\0", 7))}));
    }

    const StoredClockSet set = LoadClocks(Backend);
    ASSERT_EQ(set.Clocks.size(), 3u);
    EXPECT_FALSE(set.Hidden); // every clock is shown
    EXPECT_FALSE(set.Failure);
    for (std::size_t n = 0; n < 3; ++n) {
        // The clocks must keep their order: key 0 has left edge 10, key 1 has 20 and key 2 has 30.
        EXPECT_EQ(set.Clocks[n].Left, 10 * static_cast<int>(n + 1));
        EXPECT_FALSE(set.Clocks[n].Settings.Hour24);
        EXPECT_TRUE(set.Clocks[n].Settings.ShowSeconds);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, EarlierVersionTest,
                         ::testing::Values(VersionRow{"From23", "2.3", false}, VersionRow{"From22", "2.2", true},
                                           VersionRow{"From21", "2.1", true}),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST_F(MigrationTest, OnlyTheNewestEarlierKeyIsCarriedOver) {
    // Each version has one clock with its own left edge, so the loaded value tells which key was
    // used. The sections are stored oldest first, so taking the first key found would give 1
    // instead of 3.
    Store(VersionSection("2.1", {1}) + VersionSection("2.2", {2}) + VersionSection("2.3", {3}));
    const StoredClockSet set = LoadClocks(Backend);
    ASSERT_EQ(set.Clocks.size(), 1u);
    EXPECT_EQ(set.Clocks[0].Left, 3);
    EXPECT_EQ(Key("Software\\Orvanti\\Velmora\\2.3"), nullptr);
    // The older keys stay as they were.
    EXPECT_EQ(Value("Software\\Orvanti\\Velmora\\2.2\\Clocks\\0", "ClockAdjust"), std::nullopt);
    // Hiden is a value that the conversion adds, so its absence shows that 2.2 was not converted
    // in place either.
    EXPECT_EQ(Value("Software\\Orvanti\\Velmora\\2.2", "Hiden"), std::nullopt);
    EXPECT_NE(Key("Software\\Orvanti\\Velmora\\2.1"), nullptr);
}

TEST_F(MigrationTest, NoneRunsWhileTheCurrentKeyExists) {
    // The current key holds no clocks while 2.3 holds one. An empty result therefore shows that
    // the existence of the key decides, not whether it has clocks in it.
    Store(VersionSection("2.3", {3}) + VersionSection("2.4", {}, "\"Hiden\"=dword:00000000\n"));
    const std::string before = ReadAll(File());
    const StoredClockSet set = LoadClocks(Backend);
    EXPECT_FALSE(set.FirstStart);
    EXPECT_TRUE(set.Clocks.empty());
    EXPECT_EQ(ReadAll(File()), before);
}

TEST_F(MigrationTest, NothingToCarryOverWritesNothing) {
    // 2.0 is not among the versions that are taken over, so its clock is ignored and the start
    // counts as the first.
    Store("[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.0]\n\"Number of Clocks\"=dword:00000001\n");
    const std::string before = ReadAll(File());
    const StoredClockSet set = LoadClocks(Backend);
    EXPECT_TRUE(set.FirstStart);
    EXPECT_TRUE(set.Clocks.empty());
    EXPECT_EQ(ReadAll(File()), before);
}

TEST_F(MigrationTest, EmptySetGetsOnlyTheHiddenValue) {
    Store(VersionSection("2.2", {}));
    const StoredClockSet set = LoadClocks(Backend);
    // Although there are no clocks, this is not a first start, since settings were found and
    // moved.
    EXPECT_FALSE(set.FirstStart);
    EXPECT_TRUE(set.Clocks.empty());
    EXPECT_EQ(Value(Current, "Hiden"), Zero);
    // The empty Clocks key has to come along as well; the pointer is used without a check, so its
    // absence would crash the test.
    EXPECT_TRUE(Key(std::string(Current) + "\\Clocks")->SubKeyNames().empty());
}

TEST_F(MigrationTest, SurplusKeysAndUnknownValuesComeAlongUnchanged) {
    // The count is 1, so Clocks\0 is the only clock that belongs to the set, and Clocks\5 is a
    // surplus key beside it.
    Store(VersionSection("2.3", {1}, "\"Unknown\"=hex(7):61,00,00\n@=\"default\"\n") +
          "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.3\\Clocks\\5]\n\"Old\"=\"clock\"\n\n");
    MigrateSettings(Backend);
    EXPECT_EQ(Value(Current, "Unknown"), (RegValue{RegNone, {'a', 0, 0}}));
    // The "@" entry in the text is the default value, which is looked up by the empty name.
    EXPECT_EQ(Value(Current, ""), (RegValue{RegSz, {'d', 'e', 'f', 'a', 'u', 'l', 't', 0}}));
    EXPECT_EQ(Value(std::string(Current) + "\\Clocks\\5", "Old"), (RegValue{RegSz, {'c', 'l', 'o', 'c', 'k', 0}}));
    // Surplus keys are moved but not converted, so the values added to real clocks must not appear
    // here.
    EXPECT_EQ(Value(std::string(Current) + "\\Clocks\\5", "ShowSeconds"), std::nullopt);
}

// The count has to be checked before anything is changed. Each row stores a set that cannot be
// converted, and the load must fail with a message naming the file and key while the file keeps
// every byte.
TEST_F(MigrationTest, RefusedSetLeavesTheFileByteForByte) {
    struct Row {
        const char* Name;
        std::string Sections;
        std::string Failure;
    };
    // The count of a section replaced.
    const auto counted = [](std::string text, const char* count) {
        // Replaces 14 characters, "dword:" and eight digits, so count must have eight digits. The
        // first match is the clock count, because VersionSection writes it as the first value.
        return text.replace(text.find("dword:0000000"), 14, std::string("dword:") + count);
    };
    std::string gap = VersionSection("2.2", {1, 2});
    // Renames the second clock's key from 1 to 9. Two keys are still present, so the count of 2
    // fits their number, and only looking for each key by its number finds the gap.
    gap.replace(gap.find("Clocks\\1]"), 9, "Clocks\\9]");
    const std::string place = " (settings file '" + File().string() + "', key \\Software\\Orvanti\\Velmora\\";
    // Counts are read as signed 32-bit numbers: ffffffff is -1, 80000000 is the lowest and
    // 7fffffff the highest. The high ones must be refused by comparison with the keys present, not
    // found out by looping up to them.
    const Row rows[] = {
        {"CountAboveTheKeysPresent", counted(VersionSection("2.3", {1, 2}), "00000003"),
         "Invalid clock count: 'Number of Clocks' is 3, but only 2 clock keys are stored" + place + "2.3)"},
        {"HighestCount", counted(VersionSection("2.1", {}), "7fffffff"),
         "Invalid clock count: 'Number of Clocks' is 2147483647, but only 0 clock keys are stored" + place + "2.1)"},
        {"CountOf0x40000", counted(VersionSection("2.2", {5}), "00040000"),
         "Invalid clock count: 'Number of Clocks' is 262144, but only 1 clock keys are stored" + place + "2.2)"},
        {"NegativeCount", counted(VersionSection("2.3", {1}), "ffffffff"),
         "Invalid clock count: 'Number of Clocks' is -1, and a count cannot be negative" + place + "2.3)"},
        {"LowestCount", counted(VersionSection("2.2", {}), "80000000"),
         "Invalid clock count: 'Number of Clocks' is -2147483648, and a count cannot be negative" + place + "2.2)"},
        {"CountedKeyMissing", gap,
         "Invalid clock count: 'Number of Clocks' is 2, but the key \\Software\\Orvanti\\Velmora\\2.2\\Clocks\\1 "
         "is missing" +
             place + "2.2)"},
        {"CountMissing", "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.3]\n\"Other\"=dword:00000001\n\n",
         "Failed to get data for 'Number of Clocks'" + place + "2.3)"},
        {"CountAsText", "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.2]\n\"Number of Clocks\"=\"3\"\n\n",
         "Invalid data type for 'Number of Clocks'" + place + "2.2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Store(row.Sections);
        const std::string before = ReadAll(File());
        StoredClockSet set;
        // The same Backend serves all rows, so a failed load must also end its session; otherwise
        // the next row would be refused for having a second one open.
        EXPECT_EQ(ThrownMessage([&] { set = LoadClocks(Backend); }), row.Failure);
        EXPECT_TRUE(set.Clocks.empty());
        EXPECT_EQ(ReadAll(File()), before);
    }
}

TEST_F(MigrationTest, MoveThatCannotCreateTheNewKeyFailsNamingIt) {
    MemoryRegistryBackend memory(ParseRegistryText("REGEDIT4\n" + VersionSection("2.3", {1})));
    // Passes everything on to the backend in memory, except that the new version's key is refused.
    // This makes the move fail after the conversion has gone through.
    testing::RefusingBackend backend(memory, [](std::string_view path) { return path == Current; });
    EXPECT_EQ(ThrownMessage([&] { MigrateSettings(backend); }),
              "Failed to create key \\Software\\Orvanti\\Velmora\\2.4");
    const RegistryKey* old =
        memory.Tree().FindSubKey("Software")->FindSubKey("Orvanti")->FindSubKey("Velmora")->FindSubKey("2.3");
    // The old key must survive a failed move, or the clocks would be lost.
    ASSERT_NE(old, nullptr);
    EXPECT_NE(old->FindValue("Hiden"), nullptr); // converted before the move failed
}

} // namespace
} // namespace velmora::store
