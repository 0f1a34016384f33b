/*
 * Runs Registry against an in-memory backend: opening and creating keys, typed reads and writes,
 * and moving a whole subtree. A Registry works apart from the store, and what it changed arrives
 * in Backend.Tree() on Release or when the object is destroyed. The tests therefore act through a
 * Registry, end it or release it, and then inspect the backend's tree. The MoveKey tests start
 * from a prepared tree and also use a backend that refuses chosen paths.
 */
#include "store/registry.h"

#include <gtest/gtest.h>

#include "store/memory_registry_backend.h"
#include "store_test_support.h"

namespace velmora::store {
namespace {

using testing::Bytes;
using testing::ThrownMessage;

// Builds a text as WriteString stores it, with one NUL behind the bytes: Text("ab") holds 61 62
// 00.
RegValue Text(std::string_view s, RegType type = RegSz) {
    RegValue v{type, Bytes(s)};
    v.Data.push_back(0);
    return v;
}

class RegistryAccessTest : public ::testing::Test {
protected:
    // Belongs to the fixture, so it outlives each Registry a test makes and can be inspected
    // afterwards. Each test gets a fresh one.
    MemoryRegistryBackend Backend;
};

TEST_F(RegistryAccessTest, FailedOpenKeepsThePreviousCurrentKey) {
    Registry reg(Backend);
    ASSERT_TRUE(reg.OpenKey("\\Software\\A", true));
    reg.WriteInteger("N", 7);
    EXPECT_FALSE(reg.OpenKey("\\Software\\Missing", false));
    // The doubled backslash leaves an empty key name in the path, so this fails although creation
    // is asked for.
    EXPECT_FALSE(reg.OpenKey("\\Software\\bad\\\\path", true));
    // Reads the 7 written under \Software\A, which is still current after both failed opens.
    EXPECT_EQ(reg.ReadInteger("N"), 7);
    EXPECT_FALSE(reg.KeyExists("\\Software\\Missing"));
}

TEST_F(RegistryAccessTest, RelativeKeysStartAtTheCurrentKey) {
    Registry reg(Backend);
    ASSERT_TRUE(reg.OpenKey("\\Software", true));
    // Without a leading backslash the name is looked up below \Software, the current key.
    ASSERT_TRUE(reg.OpenKey("Orvanti", true));
    reg.WriteString("Where", "inner");
    EXPECT_TRUE(reg.KeyExists("\\Software\\Orvanti"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("Software\\orvanti", false)); // from the root when no key is open
    EXPECT_EQ(reg.ReadString("WHERE"), "inner");
}

TEST_F(RegistryAccessTest, WithoutAnOpenKeyReadsAndWritesFail) {
    Registry reg(Backend);
    EXPECT_EQ(ThrownMessage([&] { reg.WriteInteger("Number of Clocks", 1); }),
              "Failed to set data for 'Number of Clocks'");
    EXPECT_EQ(ThrownMessage([&] { reg.ReadInteger("Clock.Left"); }), "Failed to get data for 'Clock.Left'");
    // A text that cannot be read gives an empty string where ReadInteger throws, so ReadString
    // alone does not tell a missing value from an empty one.
    EXPECT_EQ(reg.ReadString("CityString"), "");
    EXPECT_FALSE(reg.ValueExists("DST Info"));
}

TEST_F(RegistryAccessTest, WritesReplaceTypeAndData) {
    Registry reg(Backend);
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    reg.WriteString("V", "text");
    reg.WriteInteger("V", -2);
    // -2 is 0xfffffffe as a dword and is stored low byte first, so fe leads.
    EXPECT_EQ(reg.ReadValue("V"), (RegValue{RegDword, {0xfe, 0xff, 0xff, 0xff}}));
    reg.WriteBool("V", true);
    EXPECT_EQ(reg.ReadValue("V"), (RegValue{RegDword, {1, 0, 0, 0}}));
    reg.WriteString("V", std::string_view("ab\0cd", 5)); // a text ends at its first NUL
    EXPECT_EQ(reg.ReadValue("V"), Text("ab"));
    const std::uint8_t raw[] = {1, 2, 3};
    reg.WriteBinaryData("V", raw);
    EXPECT_EQ(reg.ReadValue("V"), (RegValue{RegBinary, {1, 2, 3}}));
    // Five writes under one name leave a single value: each replaced the one before.
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"V"});
}

TEST_F(RegistryAccessTest, ReleaseWritesBackAndSoDoesLeavingThroughAFailure) {
    {
        Registry reg(Backend);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti", true));
        reg.WriteInteger("Before", 1);
        EXPECT_TRUE(Backend.Tree().SubKeyNames().empty()); // nothing reaches the store before
        reg.Release();
    }
    // The pointers are followed unchecked, so a missing parent key would crash the test instead of
    // failing it.
    EXPECT_NE(Backend.Tree().FindSubKey("Software")->FindSubKey("Orvanti")->FindValue("Before"), nullptr);

    EXPECT_EQ(ThrownMessage([&] {
                  Registry reg(Backend);
                  // Opens without creating: the key has to be there from the released Registry
                  // above.
                  reg.OpenKey("\\Software\\Orvanti", false);
                  reg.WriteInteger("Written", 1);
                  reg.CloseKey();
                  // CloseKey left no current key, so this write throws. The exception destroys reg
                  // on its way out of the lambda, and that must still save "Written".
                  reg.WriteInteger("Unwritable", 1);
              }),
              "Failed to set data for 'Unwritable'");
    EXPECT_NE(Backend.Tree().FindSubKey("Software")->FindSubKey("Orvanti")->FindValue("Written"), nullptr);
}

// ---- MoveKey ----

class MoveKeyTest : public RegistryAccessTest {
protected:
    // Fills the tree directly, before a Registry exists, with one value for each case that MoveKey
    // treats differently and with subkeys three levels deep.
    void SetUp() override {
        RegistryKey& old = Backend.Tree().AddSubKey("Old");
        old.SetValue("Text", Text("t"));
        old.SetValue("Expand", Text("%x%", RegExpandSz));
        old.SetValue("Multi", {7, {'a', 0, 0}});
        // This value and the next have no bytes at all, not even a NUL. That is what makes MoveKey
        // leave them behind.
        old.SetValue("Empty", {RegBinary, {}});
        old.SetValue("EmptyText", {RegSz, {}});
        // Set sixth here but expected first in the copy.
        old.SetValue("", Text("default"));
        old.SetValue("Number", {RegDword, {5, 0, 0, 0}});
        old.SetValue("None", {RegNone, {9}});
        RegistryKey& deep = old.AddSubKey("Clocks").AddSubKey("0");
        deep.SetValue("Clock.Left", {RegDword, {1, 0, 0, 0}});
        deep.AddSubKey("Deeper").SetValue("Q", {11, {1, 2, 3, 4, 5, 6, 7, 8}});
        old.AddSubKey("EmptyKey");
    }
};

TEST_F(MoveKeyTest, CopiesTheTreeAndDeletesTheOldKey) {
    Registry reg(Backend);
    // \Software does not exist yet, so the move has to create the parent as well.
    reg.MoveKey("\\Old", "\\Software\\New", true);
    reg.Release();

    const RegistryKey& root = Backend.Tree();
    EXPECT_EQ(root.FindSubKey("Old"), nullptr);
    const RegistryKey* moved = root.FindSubKey("Software")->FindSubKey("New");
    ASSERT_NE(moved, nullptr);
    // The default value first, then the others in their order; empty values stay behind; types
    // other than text, expandable text, dword and binary arrive as REG_NONE.
    std::vector<NamedValue> expected{{"", Text("default")},
                                     {"Text", Text("t")},
                                     {"Expand", Text("%x%", RegExpandSz)},
                                     {"Multi", {RegNone, {'a', 0, 0}}},
                                     {"Number", {RegDword, {5, 0, 0, 0}}},
                                     {"None", {RegNone, {9}}}};
    EXPECT_EQ(moved->Values(), expected);
    EXPECT_EQ(moved->SubKeyNames(), (std::vector<std::string>{"Clocks", "EmptyKey"}));
    const RegistryKey* deeper = moved->FindSubKey("Clocks")->FindSubKey("0")->FindSubKey("Deeper");
    ASSERT_NE(deeper, nullptr);
    // The type change also applies three levels down: type 11 becomes REG_NONE while the eight
    // bytes stay.
    EXPECT_EQ(*deeper->FindValue("Q"), (RegValue{RegNone, {1, 2, 3, 4, 5, 6, 7, 8}}));
    EXPECT_EQ(*moved->FindSubKey("Clocks")->FindSubKey("0")->FindValue("Clock.Left"),
              (RegValue{RegDword, {1, 0, 0, 0}}));
}

TEST_F(MoveKeyTest, KeepsTheOldKeyWhenNotAskedToDelete) {
    Registry reg(Backend);
    reg.MoveKey("\\Old", "\\Copy", false);
    reg.Release();
    EXPECT_NE(Backend.Tree().FindSubKey("Old"), nullptr);
    EXPECT_NE(Backend.Tree().FindSubKey("Copy"), nullptr);
}

TEST_F(MoveKeyTest, DoesNothingWhenOldIsMissingNewExistsOrNewLiesInsideOld) {
    Backend.Tree().AddSubKey("Taken").SetValue("Mine", Text("x"));
    // A full copy of the tree, so the comparison at the end would also show a stray key or a
    // half-finished move.
    const RegistryKey before = Backend.Tree();
    Registry reg(Backend);
    reg.MoveKey("\\Missing", "\\Somewhere", true);
    // Differs from the existing "Taken" in case alone, which counts as the same key.
    reg.MoveKey("\\Old", "\\TAKEN", true);
    // Were this carried out, deleting \Old would take the new copy inside it along.
    reg.MoveKey("\\Old", "\\Old\\Clocks\\Inside", true);
    reg.Release();
    EXPECT_EQ(Backend.Tree(), before);
}

TEST_F(MoveKeyTest, NamesTheKeyThatCannotBeCreated) {
    // The predicate sees the path without its leading backslash, while the error message repeats
    // the path as the caller gave it.
    testing::RefusingBackend refuseNew(Backend, [](std::string_view path) { return path == "Software\\New"; });
    Registry reg(refuseNew);
    EXPECT_EQ(ThrownMessage([&] { reg.MoveKey("\\Old", "\\Software\\New", true); }),
              "Failed to create key \\Software\\New");

    // Refuses \Other\Clocks\0 in the middle of the copy. For a subkey the message holds its own
    // name, not the full path.
    testing::RefusingBackend refuseSub(Backend, [](std::string_view path) { return path.ends_with("\\0"); });
    Registry reg2(refuseSub);
    EXPECT_EQ(ThrownMessage([&] { reg2.MoveKey("\\Old", "\\Other", true); }), "Failed to create key 0");
}

} // namespace
} // namespace velmora::store
