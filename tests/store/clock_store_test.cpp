/*
 * Runs stored clock sets through LoadClocks and SaveClocks and compares the set, the messages and
 * the file text with what is expected. The usual path is to write registry text to a file in a
 * temporary folder, load it through a FileRegistryBackend, and then inspect the set or save it and
 * read the file again; the refused-key tests use a memory backend instead. Failures reach the
 * caller in two ways, thrown for the version key's values and kept in the set for a clock's, and
 * the tests tell the two apart. The stored text is usually OneClock with a line changed.
 */
#include "store/clock_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "engine/errors.h"
#include "engine/rule_page.h"
#include "store/file_registry_backend.h"
#include "store/memory_registry_backend.h"
#include "store/registry.h"
#include "store/registry_text.h"
#include "store_test_support.h"

namespace velmora::store {
namespace {

namespace fs = std::filesystem;
using testing::FailureMessage;
using testing::ReadAll;
using testing::ThrownMessage;
using testing::WriteAll;

// Bytes not given stay zero, so Record({1, 0, 0xff, 0xff}) is those four bytes and twelve zeros,
// which is also what a short stored record is expected to load as. The list may hold at most 16
// bytes, the size of the buffer it is copied into.
engine::DstInfo Record(std::initializer_list<std::uint8_t> bytes) {
    std::uint8_t raw[16] = {};
    std::copy(bytes.begin(), bytes.end(), raw);
    engine::DstInfo info;
    std::memcpy(&info, raw, sizeof info);
    return info;
}

// The same sixteen bytes as the "DST Info" line of OneClock; change both together, or the
// comparisons after a load fail.
const engine::DstInfo LondonRule = Record({1, 0, 0xfe, 0xff, 0, 4, 1, 0, 0x3c, 0, 0xfe, 0xff, 0, 0x0a, 1, 0});

// One stored clock in London, as a save writes it.
const std::string OneClock = "REGEDIT4\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\n"
                             "\"Number of Clocks\"=dword:00000001\n"
                             "\"Hiden\"=dword:00000000\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks]\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0]\n"
                             "\"Clock.Left\"=dword:00000064\n"
                             "\"Clock.Top\"=dword:00000050\n"
                             "\"TimeZone\"=dword:0000002c\n"
                             "\"DST Info\"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00\n"
                             "\"TimeZoneCaption\"=\"(GMT) London\"\n"
                             "\"CaptionString\"=\"$DATE, ($GMT) $CITY\"\n"
                             "\"CaptionString2\"=\"$DATE, (GMT) London\"\n"
                             "\"Time.Color\"=dword:80000015\n"
                             "\"Time.Font.Color\"=dword:80000009\n"
                             "\"GMTString\"=\"GMT\"\n"
                             "\"DateString\"=\"Monday, 1 June 1998\"\n"
                             "\"CityString\"=\"London\"\n"
                             "\"Hour24\"=dword:00000001\n"
                             "\"ShowSeconds\"=dword:00000000\n\n";

// OneClock with the line of one value replaced ("" removes it).
std::string WithLine(const std::string& valueName, const std::string& line) {
    // The search includes both quotes and the equals sign, so "TimeZone" does not find
    // "TimeZoneCaption". The cut takes the line feed too, so removing a value leaves no blank
    // line. The replacement may hold several lines, which is how tests add a value after an
    // existing one. A name that is not in OneClock fails the expectation, and the replace then
    // throws.
    std::string text = OneClock;
    const std::string start = "\"" + valueName + "\"=";
    const auto at = text.find(start);
    EXPECT_NE(at, std::string::npos) << valueName;
    const auto end = text.find('\n', at);
    text.replace(at, end - at + 1, line.empty() ? "" : line + "\n");
    return text;
}

// Gives each test a temporary folder of its own with a settings path inside it. Nothing is stored
// until Store is called, so a test that loads without calling it sees a first start. Registry
// paths in the expected messages begin with a backslash and leave out the root key's name.
class ClockStoreTest : public ::testing::Test {
protected:
    // The file lies one folder below the temporary one, so a test can also tell whether that
    // folder was created.
    fs::path File() const { return Temp.Path() / "velmora" / "registry.reg"; }
    void Store(const std::string& text) { WriteAll(File(), text); }
    RegistryKey Stored() const { return ParseRegistryText(ReadAll(File())); }
    // What a load failure adds to its message: where in the file it happened.
    std::string AtVersionKey(const std::string& value) const {
        return " (settings file '" + File().string() + "', key \\Software\\Orvanti\\Velmora\\2.4, value \"" + value +
               "\")";
    }
    // With keyMissing the text says "missing key" in place of "key", for a clock that is counted
    // but has no key of its own. AtClock(1, "Clock.Left", true) thus names clock 1, the missing
    // key ending in Clocks\1 and the value "Clock.Left".
    std::string AtClock(int n, const std::string& value, bool keyMissing = false) const {
        return " (settings file '" + File().string() + "', clock " + std::to_string(n) + ", " +
               (keyMissing ? "missing key " : "key ") + "\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\" +
               std::to_string(n) + ", value \"" + value + "\")";
    }
    // The value as stored, or nothing.
    std::optional<RegValue> StoredValue(const std::string& key, const std::string& name) {
        // The second argument false opens the key without creating it, so looking does not change
        // what is stored. A key that does not exist and a value that does not exist both come back
        // as nothing.
        Registry reg(Backend);
        if (!reg.OpenKey(key, false)) {
            return std::nullopt;
        }
        return reg.ReadValue(name);
    }

    // Has to be declared before Backend: members are built in order of declaration, and Backend's
    // initialiser calls File(), which reads this folder's path.
    testing::TempFolder Temp;
    FileRegistryBackend Backend{File().string()};
    // Stays a default set when LoadClocks throws, because the assignment is then not reached.
    // Tests rely on this when they look at the set after a thrown failure.
    StoredClockSet Loaded;
};

// ---- the stored values and their failures ----

struct ReadRow {
    const char* Name;
    std::string ValueName;
    std::string Line;    // replaces the value's line; "" removes it
    std::string Failure; // "" when the load goes through
    // Called after a failed load as well as a good one, so a row can also state what the set holds
    // after its failure. Rows without a check test the message alone.
    std::function<void(const StoredClockSet&)> Check = nullptr;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure,
    // instead of the raw bytes of the struct.
    friend void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.Name; }
};

class StoredValuesTest : public ClockStoreTest, public ::testing::WithParamInterface<ReadRow> {};

// Each row changes one line of OneClock and states one message. Both ways of failing are compared
// in each run, so a failure that arrives by the wrong way is caught even when its text is right,
// and a row that should load must leave both empty.
TEST_P(StoredValuesTest, LoadAsStoredOrFailWithTheMessage) {
    const ReadRow& row = GetParam();
    const std::string text = WithLine(row.ValueName, row.Line);
    Store(text);
    // A failure names the file, the key (with the clock's number) and the value after its message.
    const bool versionValue = row.ValueName == "Number of Clocks" || row.ValueName == "Hiden";
    // These two values belong to the version key and are read before any clock, so their place is
    // described without a clock number.
    const std::string where = versionValue ? AtVersionKey(row.ValueName) : AtClock(0, row.ValueName);
    const std::string expected = row.Failure.empty() ? "" : row.Failure + where;
    // Before the first clock there is nothing to build: the failure is thrown. Inside a clock's key
    // it comes back with the set, after the whole clocks before it.
    const std::string thrown = ThrownMessage([&] { Loaded = LoadClocks(Backend); });
    EXPECT_EQ(versionValue ? thrown : FailureMessage(Loaded), expected);
    EXPECT_EQ(versionValue ? FailureMessage(Loaded) : thrown, "");
    if (row.Check) {
        row.Check(Loaded);
    }
    EXPECT_EQ(ReadAll(File()), text); // a load writes nothing
}

void Text(const StoredClockSet& s, const std::string& expected) {
    // ASSERT leaves only this helper, not the calling test, but that is enough to keep the next
    // line from indexing an empty vector.
    ASSERT_EQ(s.Clocks.size(), 1u);
    EXPECT_EQ(s.Clocks[0].Settings.TimeZoneCaption, expected);
}

// The only clock of a loaded set.
const StoredClock& Only(const StoredClockSet& s) {
    // EXPECT does not stop the test, so an empty set needs something to return. The default clock
    // is static because the reference has to outlive this call; the checks then fail on its values
    // instead of reading past the vector.
    EXPECT_EQ(s.Clocks.size(), 1u);
    static const StoredClock none;
    return s.Clocks.empty() ? none : s.Clocks[0];
}

// The rows show that a number's size is judged before its type: the text "12" takes three bytes
// with its NUL, fits into four and fails on its type, while "1234" takes five and fails to give
// data. A shorter dword is accepted, so the single byte 2c reads as 44. A boolean is true for
// 0x100 although its low byte is zero. Numbers are signed, so ffffff9c is -100. Text may be
// absent, which gives an empty string, but a number may not.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, StoredValuesTest,
    ::testing::Values(
        ReadRow{"AsStored", "CityString", "\"CityString\"=\"London\"", "",
                [](const StoredClockSet& s) {
                    // The file holds hexadecimal: 64 is 100, 50 is 80 and 2c is zone 44.
                    const StoredClock& c = Only(s);
                    EXPECT_EQ(c.Left, 100);
                    EXPECT_EQ(c.Top, 80);
                    EXPECT_EQ(c.Settings.TimeZone, 44);
                    EXPECT_EQ(c.Settings.DstInfo, LondonRule);
                    EXPECT_EQ(c.Settings.TimeZoneCaption, "(GMT) London");
                    EXPECT_EQ(c.Settings.CaptionString, "$DATE, ($GMT) $CITY");
                    EXPECT_EQ(c.Settings.CaptionString2, "$DATE, (GMT) London");
                    EXPECT_EQ(c.Settings.TimeColor, engine::cl3DDkShadow);
                    EXPECT_EQ(c.Settings.TimeFontColor, engine::clCaptionText);
                    EXPECT_EQ(c.Settings.GMTString, "GMT");
                    EXPECT_EQ(c.Settings.DateString, "Monday, 1 June 1998");
                    EXPECT_EQ(c.Settings.CityString, "London");
                    EXPECT_TRUE(c.Settings.Hour24);
                    EXPECT_FALSE(c.Settings.ShowSeconds);
                }},
        ReadRow{"CountMissing", "Number of Clocks", "", "Failed to get data for 'Number of Clocks'"},
        ReadRow{"CountOfFiveBytes", "Number of Clocks", "\"Number of Clocks\"=hex(4):01,00,00,00,00",
                "Failed to get data for 'Number of Clocks'"},
        ReadRow{"CountAsText", "Number of Clocks", "\"Number of Clocks\"=\"1\"",
                "Invalid data type for 'Number of Clocks'"},
        ReadRow{"CountLowest32BitValue", "Number of Clocks", "\"Number of Clocks\"=dword:80000000",
                "Invalid clock count: 'Number of Clocks' is -2147483648, and a count cannot be negative",
                [](const StoredClockSet& s) { EXPECT_TRUE(s.Clocks.empty()); }},
        ReadRow{"CountNegative", "Number of Clocks", "\"Number of Clocks\"=dword:ffffffff",
                "Invalid clock count: 'Number of Clocks' is -1, and a count cannot be negative",
                [](const StoredClockSet& s) { EXPECT_TRUE(s.Clocks.empty()); }},
        ReadRow{"CountHighest32BitValue", "Number of Clocks", "\"Number of Clocks\"=dword:7fffffff",
                "Invalid clock count: 'Number of Clocks' is 2147483647, but only 1 clock keys are stored",
                [](const StoredClockSet& s) { EXPECT_TRUE(s.Clocks.empty()); }},
        ReadRow{"HiddenMissing", "Hiden", "", "Failed to get data for 'Hiden'"},
        ReadRow{"HiddenAsBinary", "Hiden", "\"Hiden\"=hex:01", "Invalid data type for 'Hiden'"},
        ReadRow{"LeftAsTwoDigitText", "Clock.Left", "\"Clock.Left\"=\"12\"", "Invalid data type for 'Clock.Left'"},
        ReadRow{"LeftAsFiveByteText", "Clock.Left", "\"Clock.Left\"=\"1234\"", "Failed to get data for 'Clock.Left'"},
        ReadRow{"LeftNegative", "Clock.Left", "\"Clock.Left\"=dword:ffffff9c", "",
                [](const StoredClockSet& s) { EXPECT_EQ(Only(s).Left, -100); }},
        ReadRow{"TopMissingLeavesNoHalfReadClock", "Clock.Top", "", "Failed to get data for 'Clock.Top'",
                [](const StoredClockSet& s) { EXPECT_TRUE(s.Clocks.empty()); }},
        ReadRow{"DwordOfOneByte", "TimeZone", "\"TimeZone\"=hex(4):2c", "",
                [](const StoredClockSet& s) { EXPECT_EQ(Only(s).Settings.TimeZone, 44); }},
        ReadRow{"ColourMissing", "Time.Color", "", "Failed to get data for 'Time.Color'"},
        ReadRow{"BooleanOtherThanOne", "Hour24", "\"Hour24\"=dword:00000100", "",
                [](const StoredClockSet& s) { EXPECT_TRUE(Only(s).Settings.Hour24); }},
        ReadRow{"BooleanAsText", "ShowSeconds", "\"ShowSeconds\"=\"1\"", "Invalid data type for 'ShowSeconds'"},
        ReadRow{"TextMissing", "CityString", "", "",
                [](const StoredClockSet& s) { EXPECT_EQ(Only(s).Settings.CityString, ""); }},
        ReadRow{"TextOfZeroLengthAnyType", "CityString", "\"CityString\"=hex:", "",
                [](const StoredClockSet& s) { EXPECT_EQ(Only(s).Settings.CityString, ""); }},
        ReadRow{"TextAsDword", "CityString", "\"CityString\"=dword:00000001", "Invalid data type for 'CityString'"},
        ReadRow{"TextWithoutNul", "TimeZoneCaption", "\"TimeZoneCaption\"=hex(1):28,47,4d,54,29,20,4c,6f,6e,64,6f,6e",
                "", [](const StoredClockSet& s) { Text(s, "(GMT) London"); }},
        ReadRow{"TextUpToItsFirstNul", "TimeZoneCaption", "\"TimeZoneCaption\"=hex(1):41,00,42,00", "",
                [](const StoredClockSet& s) { Text(s, "A"); }},
        ReadRow{"ExpandableText", "TimeZoneCaption", "\"TimeZoneCaption\"=hex(2):41,42,00", "",
                [](const StoredClockSet& s) { Text(s, "AB"); }},
        ReadRow{"DstMissing", "DST Info", "", "",
                [](const StoredClockSet& s) {
                    // An absent record is no failure: the settings keep an all-zero rule, and the
                    // clock is marked to take the default rule of its zone.
                    EXPECT_EQ(Only(s).Settings.DstInfo, engine::DstInfo{});
                    EXPECT_EQ(Only(s).Rule, RuleSource::ZoneDefault);
                }},
        ReadRow{"DstAsText", "DST Info", "\"DST Info\"=\"x\"", "Invalid data type for 'DST Info'"},
        ReadRow{"DstAsRegNone", "DST Info", "\"DST Info\"=hex(0):01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00",
                "Invalid data type for 'DST Info'"},
        ReadRow{"DstOfSeventeenBytes", "DST Info",
                "\"DST Info\"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00,00",
                "Invalid data type for 'DST Info'"},
        ReadRow{"DstShortReplacesLeadingBytes", "DST Info", "\"DST Info\"=hex:01,00,ff,ff", "",
                [](const StoredClockSet& s) {
                    // The four stored bytes go over the start of a zeroed record and the other
                    // twelve stay zero. The load accepts this, but the result does not count as
                    // the clock's own rule.
                    EXPECT_EQ(Only(s).Settings.DstInfo, Record({1, 0, 0xff, 0xff}));
                    EXPECT_EQ(Only(s).Rule, RuleSource::ZoneDefault); // not well-formed as a whole
                }}),
    [](const auto& row) { return std::string(row.param.Name); });

// ---- what a load gives ----

TEST_F(ClockStoreTest, LoadsOneClockAsItsRecord) {
    Store(OneClock);
    Loaded = LoadClocks(Backend);
    // The whole struct is compared, so a field the loader fills without being asked shows up too.
    // Fields not set here, such as ShowSeconds and TimeZoneName, are expected at their defaults.
    StoredClock expected;
    expected.Left = 100;
    expected.Top = 80;
    engine::ClockSettings& e = expected.Settings;
    e.TimeZone = 44;
    e.DstInfo = LondonRule;
    e.TimeZoneCaption = "(GMT) London";
    e.CaptionString = "$DATE, ($GMT) $CITY";
    e.CaptionString2 = "$DATE, (GMT) London";
    e.TimeColor = engine::cl3DDkShadow;
    e.TimeFontColor = engine::clCaptionText;
    e.GMTString = "GMT";
    e.DateString = "Monday, 1 June 1998";
    e.CityString = "London";
    e.Hour24 = true;
    // The page is to show the clock's own rule, so that applying the settings keeps it.
    expected.Rule = RuleSource::StoredRecord;
    EXPECT_EQ(Loaded.Clocks, std::vector<StoredClock>{expected});
    EXPECT_FALSE(Loaded.FirstStart);
    EXPECT_FALSE(Loaded.Hidden);
    EXPECT_TRUE(Loaded.Problems.empty());
    EXPECT_FALSE(Loaded.Failure);
    EXPECT_EQ(Loaded.Source, File().string());
}

TEST_F(ClockStoreTest, FirstStartHasNoClockAndWritesNothing) {
    Loaded = LoadClocks(Backend);
    EXPECT_TRUE(Loaded.FirstStart);
    EXPECT_TRUE(Loaded.Clocks.empty());
    // Not even the folder is made by a load; it is left to the first save.
    EXPECT_FALSE(fs::exists(File().parent_path()));
}

TEST_F(ClockStoreTest, HiddenSetIsReadWithEveryClock) {
    Store(WithLine("Hiden", "\"Hiden\"=dword:00000001"));
    Loaded = LoadClocks(Backend);
    EXPECT_TRUE(Loaded.Hidden);
    EXPECT_EQ(Loaded.Clocks.size(), 1u);
}

TEST_F(ClockStoreTest, ZeroCountLoadsNoClockAndTheNextSaveWritesZero) {
    // A stored count of zero means that the user has no clocks, which differs from a first start,
    // where no count is stored at all. The key of clock 0 is still in this file and must not be
    // loaded because of it.
    Store(WithLine("Number of Clocks", "\"Number of Clocks\"=dword:00000000"));
    Loaded = LoadClocks(Backend);
    EXPECT_FALSE(Loaded.FirstStart);
    EXPECT_TRUE(Loaded.Clocks.empty());
    SaveClocks(Loaded, Backend);
    EXPECT_EQ(StoredValue("\\Software\\Orvanti\\Velmora\\2.4", "Number of Clocks"), (RegValue{RegDword, {0, 0, 0, 0}}));
}

TEST_F(ClockStoreTest, NegativeOrAbsurdCountIsRefusedAndTheFileKept) {
    // Each count is refused before any clock is read, naming the file, the key and the value; the
    // clock keys still in the file stay there.
    for (const char* count : {"ffffffff", "fffffffb", "80000001", "00000002", "000186a0", "7fffffff"}) {
        // The first three are negative: -1, -5 and -2147483647. The others are 2, 100000 and
        // 2147483647, each more than the one clock key in the file, so 2 is the smallest positive
        // count that is refused here.
        SCOPED_TRACE(count);
        const std::string text = WithLine("Number of Clocks", std::string("\"Number of Clocks\"=dword:") + count);
        Store(text);
        // A fresh set for each count, so that clocks from an earlier turn of the loop cannot be
        // mistaken for this one's.
        StoredClockSet set;
        const std::string message = ThrownMessage([&] { set = LoadClocks(Backend); });
        EXPECT_NE(message.find("Invalid clock count: 'Number of Clocks' is "), std::string::npos) << message;
        EXPECT_NE(message.find(AtVersionKey("Number of Clocks")), std::string::npos) << message;
        EXPECT_TRUE(set.Clocks.empty());
        EXPECT_EQ(ReadAll(File()), text);
    }
}

TEST_F(ClockStoreTest, MissingClockKeyFailsAtClockLeft) {
    // Clock 1 has no key (the surplus key 7 counts towards the keys present): the reads go to no
    // key at all. Clock 0 comes back whole, to be built before the failure is raised.
    std::string text = WithLine("Number of Clocks", "\"Number of Clocks\"=dword:00000002") +
                       "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\7]\n\n";
    // Two keys, 0 and 7, satisfy a count of 2, so the count check lets the file through and the
    // failure comes only when clock 1 is read.
    Store(text);
    Loaded = LoadClocks(Backend);
    EXPECT_EQ(FailureMessage(Loaded), "Failed to get data for 'Clock.Left'" + AtClock(1, "Clock.Left", true));
    ASSERT_EQ(Loaded.Clocks.size(), 1u);
    EXPECT_EQ(Loaded.Clocks[0].Settings.CityString, "London");

    // Clock 0 has no key: the reads go to the clocks key, which holds no such value.
    text.replace(text.find("Clocks\\0]"), 9, "Clocks\\5]");
    // The keys are now 5 and 7, still two, so the count is accepted again and the very first clock
    // is the one without a key.
    Store(text);
    Loaded = LoadClocks(Backend);
    EXPECT_EQ(FailureMessage(Loaded), "Failed to get data for 'Clock.Left'" + AtClock(0, "Clock.Left", true));
    EXPECT_TRUE(Loaded.Clocks.empty());
}

TEST_F(ClockStoreTest, FailureOfBuildingAClockKeepsItsKindAndNamesThePlace) {
    Store(OneClock);
    Loaded = LoadClocks(Backend);
    // RethrowForClock is given no exception, it works on the one being handled, so it has to be
    // called from inside a catch block.
    const auto apply = [this] {
        try {
            throw engine::ZoneOffsetError("bad offset in '(GMT +x) Nowhere'");
        } catch (...) {
            RethrowForClock(Loaded, 0, "TimeZoneCaption");
        }
    };
    // Callers may catch by type, so adding the place to the message must not turn the error into a
    // more general one.
    EXPECT_THROW(apply(), engine::ZoneOffsetError);
    // Its kind stays; its message gains the place, with the value the offset is read from.
    EXPECT_EQ(ThrownMessage(apply), "bad offset in '(GMT +x) Nowhere'" + AtClock(0, "TimeZoneCaption"));
    // A step that follows from no value in particular (a window that cannot be made).
    const auto create = [this] {
        try {
            throw std::runtime_error("Too many open files");
        } catch (...) {
            // With an empty value name the place ends after the key, without the part that names a
            // value.
            RethrowForClock(Loaded, 0, {});
        }
    };
    EXPECT_EQ(ThrownMessage(create), "Too many open files (settings file '" + File().string() +
                                         "', clock 0, key \\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0)");
}

TEST_F(ClockStoreTest, EmptyFileIsAFirstStartAndStaysEmpty) {
    // The file exists but holds no version key. That counts as a first start just like no file at
    // all, and the load must not put even a header into it.
    Store("");
    Loaded = LoadClocks(Backend);
    EXPECT_TRUE(Loaded.FirstStart);
    EXPECT_TRUE(Loaded.Clocks.empty());
    EXPECT_EQ(ReadAll(File()), "");
}

// ---- a zone outside the list ----

struct ZoneRangeRow {
    const char* Name;
    std::string ZoneLine;
    std::string DstLine;
    friend void PrintTo(const ZoneRangeRow& row, std::ostream* os) { *os << row.Name; }
};

class ZoneOutsideTheListTest : public ClockStoreTest, public ::testing::WithParamInterface<ZoneRangeRow> {};

TEST_P(ZoneOutsideTheListTest, TakesTheZoneDefaultWhichFailsNamingTheClock) {
    // The position is looked up in OneClock but used on the text whose DST line has already been
    // changed. That works because the "TimeZone" line comes before "DST Info", so nothing ahead of
    // it has moved. The 25 characters are the whole line without its line feed: 11 for the quoted
    // name and equals sign, 6 for "dword:" and 8 digits.
    Store(WithLine("DST Info", GetParam().DstLine).replace(OneClock.find("\"TimeZone\"="), 25, GetParam().ZoneLine));
    Loaded = LoadClocks(Backend);
    // The load does not judge the zone number. The error comes later, when the rule page looks the
    // zone up.
    EXPECT_FALSE(Loaded.Failure);
    ASSERT_EQ(Loaded.Clocks.size(), 1u);
    const StoredClock& clock = Loaded.Clocks[0];
    // Holds even for the rows whose record is well formed: a stored rule is not taken over for a
    // zone that the list does not have.
    EXPECT_EQ(clock.Rule, RuleSource::ZoneDefault);
    // Loading the page with the zone's default fails with the list's range error, named as the
    // loader names its own failures.
    engine::RulePage page;
    EXPECT_EQ(ThrownMessage([&] {
                  try {
                      page.LoadZoneRule(clock.Settings.TimeZone);
                  } catch (...) {
                      RethrowForClock(Loaded, 0, "TimeZone");
                  }
              }),
              "List index out of bounds (-1)" + AtClock(0, "TimeZone"));
}

// The zones are 131 (0x83), -1 and 2147483647, combined with a good, a malformed or an absent
// rule. The expected message says -1 for all of them, so the number in it is not the stored zone.
INSTANTIATE_TEST_SUITE_P(
    Rows, ZoneOutsideTheListTest,
    ::testing::Values(ZoneRangeRow{"OneAboveTheLastWithAWellFormedRule", "\"TimeZone\"=dword:00000083",
                                   "\"DST Info\"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00"},
                      ZoneRangeRow{"NegativeWithAWellFormedRule", "\"TimeZone\"=dword:ffffffff",
                                   "\"DST Info\"=hex:00,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00"},
                      ZoneRangeRow{"HighestWithAWellFormedRule", "\"TimeZone\"=dword:7fffffff",
                                   "\"DST Info\"=hex:01,00,ff,ff,00,03,02,00,3c,00,fe,ff,00,0b,17,00"},
                      ZoneRangeRow{"OneAboveTheLastWithAMalformedRule", "\"TimeZone\"=dword:00000083",
                                   "\"DST Info\"=hex:02,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00"},
                      ZoneRangeRow{"OneAboveTheLastWithoutARule", "\"TimeZone\"=dword:00000083", ""}),
    [](const auto& row) { return std::string(row.param.Name); });

// ---- the clock's own daylight-saving rule ----

struct RuleRow {
    const char* Name;
    std::string DstLine;
    bool Restored;
    friend void PrintTo(const RuleRow& row, std::ostream* os) { *os << row.Name; }
};

class StoredRuleTest : public ClockStoreTest, public ::testing::WithParamInterface<RuleRow> {};

TEST_P(StoredRuleTest, WellFormedRecordLoadsThePageOtherwiseTheZoneDefault) {
    Store(WithLine("DST Info", GetParam().DstLine));
    Loaded = LoadClocks(Backend);
    ASSERT_EQ(Loaded.Clocks.size(), 1u);
    // The source of the rule decides what the page shows: the clock's own record when it is well
    // formed as a whole, otherwise the default of its zone.
    EXPECT_EQ(Loaded.Clocks[0].Rule, GetParam().Restored ? RuleSource::StoredRecord : RuleSource::ZoneDefault);
    if (GetParam().Restored) {
        // The page is loaded from the record as stored.
        Registry reg(Backend);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0", false));
        // Comparing the bytes with the stored value shows that the record was taken over
        // unchanged, without being tidied on the way in.
        const engine::DstBytes bytes = engine::ToBytes(Loaded.Clocks[0].Settings.DstInfo);
        EXPECT_EQ(reg.ReadValue("DST Info"), (RegValue{RegBinary, {bytes.begin(), bytes.end()}}));
    }
}

// The rows from LeadByteTwo to EndHour24 each change a single byte of the London record, so each
// tests one limit by itself. A leading 00 is still well formed, a rule that is switched off,
// whereas sixteen zeros are not. ShortRecord keeps the first eight London bytes; the rest stay
// zero, which leaves the end month at zero as in EndMonthZero.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoredRuleTest,
    ::testing::Values(
        RuleRow{"OwnRuleEnabled", "\"DST Info\"=hex:01,00,ff,ff,00,03,02,00,3c,00,fe,ff,00,0b,17,00", true},
        RuleRow{"OwnRuleSwitchedOff", "\"DST Info\"=hex:00,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00", true},
        RuleRow{"Missing", "", false},
        RuleRow{"NeverApplied", "\"DST Info\"=hex:00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00", false},
        RuleRow{"LeadByteTwo", "\"DST Info\"=hex:02,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00", false},
        RuleRow{"StartMonthThirteen", "\"DST Info\"=hex:01,00,fe,ff,00,0d,01,00,3c,00,fe,ff,00,0a,01,00", false},
        RuleRow{"EndMonthZero", "\"DST Info\"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,00,01,00", false},
        RuleRow{"StartHour24", "\"DST Info\"=hex:01,00,fe,ff,00,04,18,00,3c,00,fe,ff,00,0a,01,00", false},
        RuleRow{"EndHour24", "\"DST Info\"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,18,00", false},
        RuleRow{"ShortRecord", "\"DST Info\"=hex:01,00,fe,ff,00,04,01,00", false}),
    [](const auto& row) { return std::string(row.param.Name); });

// ---- saving ----

StoredClock& AddLondon(StoredClockSet& set, std::int32_t left) {
    // The reference points into the set's vector, and adding another clock may move the elements.
    // Use it before the next clock is added, as the callers do.
    StoredClock& c = testing::AddClock(set, left, -20, 44);
    c.Settings.DstInfo = LondonRule;
    c.Settings.TimeZoneCaption = "(GMT) London";
    // Accented and East Asian letters, quotes and a trailing backslash together test both the
    // UTF-8 text and the escaping; a backslash left unescaped would swallow the closing quote.
    c.Settings.CityString = "Łódź – 東京 \"quoted\" \\";
    c.Settings.TimeColor = engine::RgbColor(0x12, 0x34, 0x56);
    c.Settings.TimeFontColor = engine::clWindowText;
    c.Settings.ShowSeconds = true;
    return c;
}

TEST_F(ClockStoreTest, SavedClocksLoadBackTheSame) {
    StoredClockSet saved;
    AddLondon(saved, -300);
    AddLondon(saved, 640).Settings.Hour24 = true;
    saved.Hidden = true;
    SaveClocks(saved, Backend);
    // Only the owner may read or write the saved file.
    EXPECT_EQ(fs::status(File()).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    Loaded = LoadClocks(Backend);
    ASSERT_EQ(Loaded.Clocks.size(), 2u);
    EXPECT_TRUE(Loaded.Hidden);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& a = saved.Clocks[i];
        const auto& b = Loaded.Clocks[i];
        EXPECT_EQ(b.Left, a.Left);
        // A negative position has to survive being stored as an unsigned dword; AddLondon puts
        // each clock at -20.
        EXPECT_EQ(b.Top, -20);
        EXPECT_EQ(b.Settings.DstInfo, a.Settings.DstInfo);
        EXPECT_EQ(b.Settings.CityString, a.Settings.CityString);
        EXPECT_EQ(b.Settings.TimeColor, a.Settings.TimeColor);
        EXPECT_EQ(b.Settings.TimeFontColor, a.Settings.TimeFontColor);
        EXPECT_EQ(b.Settings.Hour24, a.Settings.Hour24);
        EXPECT_EQ(b.Settings.ShowSeconds, a.Settings.ShowSeconds);
    }
}

TEST_F(ClockStoreTest, SaveWritesTheFourteenValuesInOrder) {
    AddLondon(Loaded, 1);
    SaveClocks(Loaded, Backend);
    const RegistryKey tree = Stored();
    // Registry keys form a tree, so the path is walked one name at a time from the root that
    // ParseRegistryText returns.
    const RegistryKey* clock = tree.FindSubKey("Software")
                                   ->FindSubKey("Orvanti")
                                   ->FindSubKey("Velmora")
                                   ->FindSubKey("2.4")
                                   ->FindSubKey("Clocks")
                                   ->FindSubKey("0");
    ASSERT_NE(clock, nullptr);
    std::vector<std::string> names;
    for (const auto& v : clock->Values()) {
        names.push_back(v.Name);
    }
    // The order is part of the file format here, since other tests compare whole files byte for
    // byte. TimeZoneName is not among the names because this clock has none.
    EXPECT_EQ(names, (std::vector<std::string>{"Clock.Left", "Clock.Top", "TimeZone", "DST Info", "TimeZoneCaption",
                                               "CaptionString", "CaptionString2", "Time.Color", "Time.Font.Color",
                                               "GMTString", "DateString", "CityString", "Hour24", "ShowSeconds"}));
    // The red part 0x12 sits in the low byte of the colour and a dword is stored low byte first,
    // so the bytes read red, green, blue, zero.
    EXPECT_EQ(*clock->FindValue("Time.Color"), (RegValue{RegDword, {0x12, 0x34, 0x56, 0}}));
    EXPECT_EQ(*clock->FindValue("Hour24"), (RegValue{RegDword, {0, 0, 0, 0}}));
    EXPECT_EQ(*clock->FindValue("ShowSeconds"), (RegValue{RegDword, {1, 0, 0, 0}}));
    // An empty text is stored as its terminating NUL alone, not as a value without any bytes.
    EXPECT_EQ(*clock->FindValue("GMTString"), (RegValue{RegSz, {0}}));
}

TEST_F(ClockStoreTest, FiveSavedThenTwoClosedLeavesTheSurplusKeys) {
    for (int i = 0; i < 5; ++i) {
        testing::AddClock(Loaded, 100 * i, 0, 44);
    }
    SaveClocks(Loaded, Backend);
    // The later clock is erased first so that the other index still fits. The clocks start at 0,
    // 100, 200, 300 and 400; dropping the fourth and then the second leaves 0, 200 and 400.
    Loaded.Clocks.erase(Loaded.Clocks.begin() + 3);
    Loaded.Clocks.erase(Loaded.Clocks.begin() + 1);
    SaveClocks(Loaded, Backend);

    const std::string clocks = "\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\";
    EXPECT_EQ(StoredValue("\\Software\\Orvanti\\Velmora\\2.4", "Number of Clocks"), (RegValue{RegDword, {3, 0, 0, 0}}));
    // Keys 0 to 2 are rewritten with the three remaining clocks, while keys 3 and 4 still hold 300
    // and 400 from the first save. The position 400 therefore appears twice.
    const std::int32_t expectedLeft[] = {0, 200, 400, 300, 400};
    for (int n = 0; n < 5; ++n) {
        Registry reg(Backend);
        ASSERT_TRUE(reg.OpenKey(clocks + std::to_string(n), false)) << n;
        EXPECT_EQ(reg.ReadInteger("Clock.Left"), expectedLeft[n]) << n;
    }
    // The count, not the number of keys, decides how many clocks are loaded, so the surplus keys
    // do not bring closed clocks back.
    const StoredClockSet loaded = LoadClocks(Backend);
    ASSERT_EQ(loaded.Clocks.size(), 3u);
    EXPECT_EQ(loaded.Clocks[2].Left, 400);
}

TEST_F(ClockStoreTest, SaveKeepsValuesItDoesNotWrite) {
    // Adds a value that the store does not know. Saving has to go over the existing key value by
    // value; replacing the key would lose it.
    Store(WithLine("ShowSeconds", "\"ShowSeconds\"=dword:00000000\n\"ClockAdjust\"=dword:00000000"));
    Loaded = LoadClocks(Backend);
    SaveClocks(Loaded, Backend);
    EXPECT_EQ(StoredValue("\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0", "ClockAdjust"),
              (RegValue{RegDword, {0, 0, 0, 0}}));
}

// ---- the time-zone database name ----

// OneClock with the sections of the keys above the version key, as a save writes them.
std::string AsSaved(std::string text) {
    // A save writes a section for each parent key, even one without values, directly after the
    // header. Without them a text built from OneClock could not equal the saved file.
    const std::string keys = "[HKEY_CURRENT_USER\\Software]\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvanti]\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora]\n\n";
    return text.insert(std::string("REGEDIT4\n\n").size(), keys);
}

// The same with a "TimeZoneName" line after the fourteen values.
std::string WithZoneName(const std::string& line) {
    // ShowSeconds is put back unchanged with the new line after it, because a save writes
    // TimeZoneName last and the tests compare the file byte for byte.
    return AsSaved(WithLine("ShowSeconds", "\"ShowSeconds\"=dword:00000000\n" + line));
}

struct ZoneNameRow {
    const char* Name;
    std::string Text;                   // the stored file
    std::string Expected;               // TimeZoneName after the load
    // Each entry is searched for by itself, so the wording around them may change as long as the
    // clock, its place and the name are told.
    std::vector<std::string> Mentioned; // in the one problem reported; empty: none reported
    friend void PrintTo(const ZoneNameRow& row, std::ostream* os) { *os << row.Name; }
};

class StoredZoneNameTest : public ClockStoreTest, public ::testing::WithParamInterface<ZoneNameRow> {};

// The name is read verbatim, an unknown one is reported and kept, and the set is saved back byte
// for byte: a file without the value gains none.
TEST_P(StoredZoneNameTest, LoadsReportsAndSavesItBack) {
    const ZoneNameRow& row = GetParam();
    Store(row.Text);
    Loaded = LoadClocks(Backend);
    ASSERT_EQ(Loaded.Clocks.size(), 1u);
    EXPECT_EQ(Loaded.Clocks[0].Settings.TimeZoneName, row.Expected);
    if (row.Mentioned.empty()) {
        EXPECT_TRUE(Loaded.Problems.empty());
    } else {
        ASSERT_EQ(Loaded.Problems.size(), 1u);
        for (const std::string& part : row.Mentioned) {
            EXPECT_NE(Loaded.Problems[0].find(part), std::string::npos) << Loaded.Problems[0] << " lacks " << part;
        }
        // Told after the set, not in place of the clock: it is loaded with its name.
        EXPECT_EQ(ProblemReport(Loaded), Loaded.Problems[0]);
        EXPECT_FALSE(Loaded.Failure);
    }
    SaveClocks(Loaded, Backend);
    // Saving must not drop or correct a name that the database does not know.
    EXPECT_EQ(ReadAll(File()), row.Text);
}

// An alias such as "GB" counts as known and is not replaced by the zone it stands for. "zone.tab"
// is a table found beside the zones in the database's folder, so a file of that name existing is
// not enough to make it a zone.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoredZoneNameTest,
    ::testing::Values(
        ZoneNameRow{"Absent", AsSaved(OneClock), "", {}},
        ZoneNameRow{"Known", WithZoneName("\"TimeZoneName\"=\"Europe/London\""), "Europe/London", {}},
        ZoneNameRow{"KnownLink", WithZoneName("\"TimeZoneName\"=\"GB\""), "GB", {}},
        ZoneNameRow{"Unknown",
                    WithZoneName("\"TimeZoneName\"=\"Europe/Atlantis\""),
                    "Europe/Atlantis",
                    {"Clock 0", "(GMT) London", "Clocks\\0)", "\"Europe/Atlantis\"", "time-zone database"}},
        ZoneNameRow{
            "NotAZone", WithZoneName("\"TimeZoneName\"=\"zone.tab\""), "zone.tab", {"Clock 0", "\"zone.tab\""}}),
    [](const auto& row) { return std::string(row.param.Name); });

// A signal while the report of an unknown zone is on the screen saves the set from inside the
// box's loop: the load must be complete by then and the settings file let go, or the save waits
// on the load's own lock.
TEST_F(ClockStoreTest, SetWithProblemsIsLoadedWholeAndTheFileLetGo) {
    std::string text = WithZoneName("\"TimeZoneName\"=\"Europe/Atlantis\"");
    // The first dword in the text is the clock count, so this raises it from 1 to 2. The second
    // clock is then made from a copy of everything from the key of clock 0 onwards, with the key
    // renamed to 1.
    text.replace(text.find("dword:00000001"), 14, "dword:00000002");
    const std::string second =
        text.substr(text.find("[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0]"));
    text += std::string(second).replace(second.find("Clocks\\0]"), 9, "Clocks\\1]");
    Store(text);
    Loaded = LoadClocks(Backend);
    ASSERT_EQ(Loaded.Clocks.size(), 2u);
    // One report for the set, naming both clocks.
    const std::string report = ProblemReport(Loaded);
    EXPECT_NE(report.find("Clock 0"), std::string::npos) << report;
    // The problems are joined by a line feed, each being a sentence that ends with a full stop.
    EXPECT_NE(report.find(".\nClock 1"), std::string::npos) << report;
    // A second backend on the same file stands for the save that arrives while the report is
    // shown. With a wait of only 50 ms, a lock still held by the load would give an error here
    // rather than a long wait.
    FileRegistryBackend other(File().string());
    other.SetLockTimeout(std::chrono::milliseconds(50));
    EXPECT_EQ(ThrownMessage([&] { SaveClocks(Loaded, other); }), "");
    EXPECT_EQ(ReadAll(File()), text);
}

struct SaveFailureRow {
    const char* Name;
    std::string RefusedKey; // the key that cannot be created
    std::string Failure;
    bool FirstClockWritten;
    friend void PrintTo(const SaveFailureRow& row, std::ostream* os) { *os << row.Name; }
};

class SaveFailureTest : public ::testing::TestWithParam<SaveFailureRow> {};

TEST_P(SaveFailureTest, KeyThatCannotBeCreatedFailsAtTheFirstWriteWithoutAKey) {
    const SaveFailureRow& row = GetParam();
    MemoryRegistryBackend memory;
    // Passes calls on to the memory backend but refuses to create the one key named by the row.
    // The paths it sees have no leading backslash, unlike those given to OpenKey.
    testing::RefusingBackend backend(memory, [&](std::string_view path) { return path == row.RefusedKey; });
    StoredClockSet set;
    testing::AddClock(set, 1, 2, 3);
    testing::AddClock(set, 4, 5, 6);
    // The refused key itself is not what is reported. The error comes from the first value written
    // afterwards: the count under the version key, or "Clock.Left" under a clock's key.
    EXPECT_EQ(ThrownMessage([&] { SaveClocks(set, backend); }), row.Failure);
    // Reads the memory backend directly, behind the refusing one, to see what really arrived. When
    // the second clock's key is refused, clock 0 has already been written and stays; there is no
    // rollback.
    Registry reg(memory);
    // What was written before the failure stays written.
    EXPECT_EQ(reg.OpenKey("\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0", false), row.FirstClockWritten);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveFailureTest,
                         ::testing::Values(SaveFailureRow{"VersionKey", "Software\\Orvanti\\Velmora\\2.4",
                                                          "Failed to set data for 'Number of Clocks'", false},
                                           SaveFailureRow{"SecondClockKey",
                                                          "Software\\Orvanti\\Velmora\\2.4\\Clocks\\1",
                                                          "Failed to set data for 'Clock.Left'", true}),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- the zone of the system time-zone database ----

// A file as a save writes it.
std::string Saved(const std::string& text) {
    // Parsing and formatting again gives the text the layout of a save, including the sections of
    // the parent keys, so the expected file need not be spelled out by hand.
    return FormatRegistryText(ParseRegistryText(text));
}

TEST_F(ClockStoreTest, SetWithoutTimeZoneNameSavesBackByteForByte) {
    Store(Saved(OneClock));
    Loaded = LoadClocks(Backend);
    EXPECT_EQ(Loaded.Clocks[0].Settings.TimeZoneName, "");
    SaveClocks(Loaded, Backend);
    // A file that never had the value must not gain an empty "TimeZoneName" through being loaded
    // and saved.
    EXPECT_EQ(ReadAll(File()), Saved(OneClock));
}

TEST_F(ClockStoreTest, TimeZoneNameIsReadAsStoredAndWrittenAfterTheFourteenValues) {
    // Taken verbatim: whether the database knows the name is not the store's to judge.
    for (const std::string name : {"America/New_York", "Mars/Olympus_Mons", " Etc/GMT+12 "}) {
        SCOPED_TRACE(name);
        const std::string text =
            Saved(WithLine("ShowSeconds", "\"ShowSeconds\"=dword:00000000\n\"TimeZoneName\"=\"" + name + "\""));
        Store(text);
        // The names include one with a space at each end, which must be neither trimmed on loading
        // nor lost on saving.
        const StoredClockSet set = LoadClocks(Backend);
        EXPECT_EQ(set.Clocks.at(0).Settings.TimeZoneName, name);
        SaveClocks(set, Backend);
        EXPECT_EQ(ReadAll(File()), text);
    }
}

TEST_F(ClockStoreTest, TimeZoneNameIsWrittenWhenSetAndEmptiedWhenSwitchedOff) {
    AddLondon(Loaded, 1).Settings.TimeZoneName = "Europe/London";
    testing::AddClock(Loaded, 2, 3, 44); // follows its own rule
    SaveClocks(Loaded, Backend);
    const std::string clocks = "\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\";
    // The length 14 is given explicitly to include the NUL after the 13 letters; a view made from
    // the literal alone would stop before it.
    EXPECT_EQ(StoredValue(clocks + "0", "TimeZoneName"), (RegValue{RegSz, testing::Bytes({"Europe/London\0", 14})}));
    // A clock that never had a name gets no value at all, unlike one whose name is cleared later.
    EXPECT_EQ(StoredValue(clocks + "1", "TimeZoneName"), std::nullopt);

    StoredClockSet loaded = LoadClocks(Backend);
    ASSERT_EQ(loaded.Clocks.size(), 2u);
    EXPECT_EQ(loaded.Clocks[0].Settings.TimeZoneName, "Europe/London");
    EXPECT_EQ(loaded.Clocks[1].Settings.TimeZoneName, "");

    // Switched off, the stored name is emptied rather than left to switch it on again.
    loaded.Clocks[0].Settings.TimeZoneName.clear();
    SaveClocks(loaded, Backend);
    // The value is already in the key and a save leaves alone what it does not write, so simply
    // skipping an empty name would keep "Europe/London" and bring it back on the next load.
    EXPECT_EQ(StoredValue(clocks + "0", "TimeZoneName"), (RegValue{RegSz, {0}}));
    EXPECT_EQ(LoadClocks(Backend).Clocks.at(0).Settings.TimeZoneName, "");
}

TEST_F(ClockStoreTest, TimeZoneNameOfAnotherTypeFailsNamingIt) {
    Store(WithLine("ShowSeconds", "\"ShowSeconds\"=dword:00000000\n\"TimeZoneName\"=dword:00000001"));
    Loaded = LoadClocks(Backend);
    // A wrong type is a failure and costs the clock, whereas an unknown name is only a problem and
    // the clock is kept.
    EXPECT_EQ(FailureMessage(Loaded), "Invalid data type for 'TimeZoneName'" + AtClock(0, "TimeZoneName"));
    EXPECT_TRUE(Loaded.Clocks.empty());
}

// ---- files written on Windows ----

// The text as UTF-16LE with its byte-order mark, as the registry editor of Windows exports it.
std::string Utf16Le(std::u16string_view text) {
    // Each unit is written low byte first, so U+00FC becomes FC 00. A character beyond 16 bits is
    // already two units in the text: U+1F30D is D83C DF0D and gives 3C D8 0D DF.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST_F(ClockStoreTest, UnicodeExportOfWindowsLoadsAndSavesAsRegedit4) {
    Store(Utf16Le(u"Windows Registry Editor Version 5.00\r\n\r\n"
                  u"[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4]\r\n"
                  u"\"Number of Clocks\"=dword:00000001\r\n"
                  u"\"Hiden\"=dword:00000000\r\n\r\n"
                  u"[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora\\2.4\\Clocks\\0]\r\n"
                  u"\"Clock.Left\"=dword:00000064\r\n"
                  u"\"Clock.Top\"=dword:00000050\r\n"
                  u"\"TimeZone\"=dword:0000002c\r\n"
                  u"\"DST Info\"=hex:01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00\r\n"
                  u"\"TimeZoneCaption\"=\"(GMT) London\"\r\n"
                  u"\"CaptionString\"=hex(2):24,00,43,00,49,00,54,00,59,00,00,00\r\n"
                  u"\"CaptionString2\"=\"\"\r\n"
                  u"\"Time.Color\"=dword:80000015\r\n"
                  u"\"Time.Font.Color\"=dword:80000009\r\n"
                  u"\"GMTString\"=\"GMT\"\r\n"
                  u"\"DateString\"=\"\"\r\n"
                  u"\"CityString\"=\"Z\u00fcrich \u2013 \u6771\u4eac \U0001F30D\"\r\n"
                  u"\"Hour24\"=dword:00000001\r\n"
                  u"\"ShowSeconds\"=dword:00000000\r\n\r\n"));
    Loaded = LoadClocks(Backend);
    ASSERT_EQ(Loaded.Clocks.size(), 1u);
    EXPECT_EQ(Loaded.Clocks[0].Settings.CityString, "Zürich – 東京 🌍");
    // In this format the bytes of an expandable text are UTF-16, two for each character, while a
    // REGEDIT4 file holds one byte for each, as the ExpandableText row shows. The reader has to go
    // by the header.
    EXPECT_EQ(Loaded.Clocks[0].Settings.CaptionString, "$CITY");
    EXPECT_EQ(Loaded.Clocks[0].Settings.DstInfo, LondonRule);
    EXPECT_TRUE(Loaded.Clocks[0].Settings.Hour24);

    SaveClocks(Loaded, Backend);
    const std::string saved = ReadAll(File());
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the saved file begins with the older header.
    EXPECT_EQ(saved.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(saved.find("\"CityString\"=\"Zürich – 東京 🌍\"\n"), std::string::npos);
}

TEST_F(ClockStoreTest, Windows1252FileKeepsEveryCharacterAndSavesAsUtf8) {
    // The lone byte FC is not valid UTF-8, so the file has to be read as Windows-1252, where FC is
    // ü, 80 is the euro sign and 96 the dash. Byte 81 has no character assigned there and is kept
    // as U+0081 rather than dropped.
    Store(WithLine("CityString", "\"CityString\"=\"Z\xFCrich \x80\x96 \x81\""));
    Loaded = LoadClocks(Backend);
    EXPECT_EQ(Loaded.Clocks[0].Settings.CityString, "Zürich €– \u0081");
    SaveClocks(Loaded, Backend);
    EXPECT_EQ(ReadAll(File()), Saved(WithLine("CityString", "\"CityString\"=\"Zürich €– \u0081\"")));
}

} // namespace
} // namespace velmora::store
