/*
 * Checks the conversion between a RegistryKey tree and registry export text in both directions. A
 * table sends single values through FormatRegistryText and back through ParseRegistryText,
 * comparing the exact line as well as type and bytes. Whole texts then cover encodings, name
 * matching, ordering and odd key names, often ending with a save and a second read that must give
 * an equal tree. The last table holds malformed texts, each with the line and part of the reason
 * that RegistryParseError has to report.
 */
#include "store/registry_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include "store_test_support.h"

namespace velmora::store {
namespace {

using testing::Bytes;

// Adds the terminating NUL that a text needs to be written in quotes. Without it the same bytes
// come out as hex(1), as the TextWithoutNul row shows.
RegValue Text(std::string_view s, RegType type = RegSz) {
    RegValue v{type, Bytes(s)};
    v.Data.push_back(0);
    return v;
}

// ---- one value through the text and back ----

struct ValueRow {
    // Also becomes the last part of the test's name, so within the table it must be unique and
    // made of letters, digits and underscores.
    const char* Name;
    std::string ValueName;
    RegValue Value;
    std::string Line; // the value's line (and continuation lines) as written
    // GoogleTest finds this by argument type and prints the row's name in messages instead of a
    // dump of the struct's bytes.
    friend void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.Name; }
};

class ValueRoundTripTest : public ::testing::TestWithParam<ValueRow> {};

// Compares the whole text first, so a fault that writer and reader share cannot cancel itself out
// in the round trip.
TEST_P(ValueRoundTripTest, WritesTheLineAndReadsBackTypeAndBytes) {
    const ValueRow& row = GetParam();
    RegistryKey root;
    root.AddSubKey("Software").SetValue(row.ValueName, row.Value);

    const std::string text = FormatRegistryText(root);
    // The root has no values of its own and so gets no section; the text holds just the header,
    // the Software section and the blank line that ends it.
    EXPECT_EQ(text, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n" + row.Line + "\n\n");

    const RegistryKey back = ParseRegistryText(text);
    const RegistryKey* key = back.FindSubKey("Software");
    ASSERT_NE(key, nullptr);
    // Stops here on a wrong count, because the next lines index the first value.
    ASSERT_EQ(key->Values().size(), 1u);
    EXPECT_EQ(key->Values()[0].Name, row.ValueName);
    EXPECT_EQ(key->Values()[0].Value, row.Value);
}

// Gives n bytes counting up from 0 and starting over after 255. With distinct neighbours, a byte
// lost or doubled at a line break shows up in the comparison.
std::vector<std::uint8_t> Counting(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = static_cast<std::uint8_t>(i);
    }
    return v;
}

// The rows fix which notation a value gets. Text is quoted if it is valid UTF-8, ends in its one
// NUL and has no line break; otherwise it becomes hex(1), which keeps the bytes exactly. A dword
// needs four bytes, low byte first, so 9c ff ff ff is written ffffff9c, and other lengths become
// hex(4). Binary is plain hex, and the remaining types carry their number in hexadecimal. In the
// 40-byte row 21 bytes fit on the first line, which is 79 characters long with its backslash, and
// 19 follow.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ValueRoundTripTest,
    ::testing::Values(
        ValueRow{"Text", "City", Text("New York"), R"("City"="New York")"},
        ValueRow{"TextWithQuoteAndBackslash", "A\"b\\c", Text(R"(C:\dir "x")"), R"("A\"b\\c"="C:\\dir \"x\"")"},
        ValueRow{"NonAsciiText", "Città", Text("Zürich – 東京"), "\"Città\"=\"Zürich – 東京\""},
        ValueRow{"EmptyText", "Empty", Text(""), R"("Empty"="")"},
        ValueRow{"TextWithoutNul", "T", {RegSz, Bytes("AB")}, R"("T"=hex(1):41,42)"},
        // Quoted, it would read back as Windows-1252.
        ValueRow{"TextNotUtf8", "T", Text("Z\xFCrich"), R"("T"=hex(1):5a,fc,72,69,63,68,00)"},
        ValueRow{"TextWithInnerNul", "T", {RegSz, {'A', 0, 'B', 0}}, R"("T"=hex(1):41,00,42,00)"},
        ValueRow{"TextWithLineBreak", "T", Text("a\nb"), R"("T"=hex(1):61,0a,62,00)"},
        ValueRow{"TextWithCarriageReturn", "T", Text("a\r"), R"("T"=hex(1):61,0d,00)"},
        ValueRow{"ZeroLengthText", "T", {RegSz, {}}, R"("T"=hex(1):)"},
        ValueRow{"ExpandableText", "Path", Text("%HOME%", RegExpandSz), R"("Path"=hex(2):25,48,4f,4d,45,25,00)"},
        ValueRow{"Dword", "Count", {RegDword, {0x0a, 0, 0, 0}}, R"("Count"=dword:0000000a)"},
        ValueRow{"NegativeDword", "Left", {RegDword, {0x9c, 0xff, 0xff, 0xff}}, R"("Left"=dword:ffffff9c)"},
        ValueRow{"SystemColourDword", "Time.Color", {RegDword, {0x15, 0, 0, 0x80}}, R"("Time.Color"=dword:80000015)"},
        ValueRow{"ShortDword", "D", {RegDword, {0x0a, 0}}, R"("D"=hex(4):0a,00)"},
        ValueRow{"LongDword", "D", {RegDword, {1, 2, 3, 4, 5}}, R"("D"=hex(4):01,02,03,04,05)"},
        ValueRow{"ZeroLengthDword", "D", {RegDword, {}}, R"("D"=hex(4):)"},
        ValueRow{"Binary", "B", {RegBinary, {0x01, 0x00, 0xff}}, R"("B"=hex:01,00,ff)"},
        ValueRow{"EmptyBinary", "B", {RegBinary, {}}, R"("B"=hex:)"},
        ValueRow{"RegNone", "N", {RegNone, {0x01}}, R"("N"=hex(0):01)"},
        ValueRow{"EmptyRegNone", "N", {RegNone, {}}, R"("N"=hex(0):)"},
        ValueRow{"MultiText", "M", {7, {'a', 0, 'b', 0, 0}}, R"("M"=hex(7):61,00,62,00,00)"},
        ValueRow{"Qword", "Q", {11, {1, 0, 0, 0, 0, 0, 0, 0}}, R"("Q"=hex(b):01,00,00,00,00,00,00,00)"},
        ValueRow{"LargeTypeNumber", "X", {0xfffffffeu, {0x42}}, R"("X"=hex(fffffffe):42)"},
        ValueRow{"DefaultValue", "", Text("unnamed"), R"(@="unnamed")"},
        ValueRow{"QuotedAtSignIsANamedValue", "@", Text("x"), R"("@"="x")"},
        ValueRow{"LongBinaryContinuesOnNextLines",
                 "DST Info",
                 {RegBinary, Counting(40)},
                 "\"DST Info\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\n"
                 "  15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27"}),
    [](const auto& row) { return std::string(row.param.Name); });

// ---- whole texts ----

TEST(RegistryTextTest, ReadsContinuationLinesCrlfCommentsAndByteOrderMark) {
    // "Data" runs over four lines, one of them holding nothing but the backslash. Spaces around
    // the commas and a byte of one digit are accepted as well.
    const RegistryKey root = ParseRegistryText("\xEF\xBB\xBFREGEDIT4\r\n"
                                               "; written by hand\r\n"
                                               "\r\n"
                                               "[HKEY_CURRENT_USER\\Software\\Orvanti]\r\n"
                                               "\"Data\"=hex:01,02,\\\r\n"
                                               "    03 , 4,\\\r\n"
                                               "  \\\r\n"
                                               "  ff\r\n"
                                               "\"Number\" = dword:A\r\n");
    const RegistryKey* key = root.FindSubKey("Software")->FindSubKey("Orvanti");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(*key->FindValue("Data"), (RegValue{RegBinary, {1, 2, 3, 4, 0xff}}));
    // A dword may have fewer than eight digits, and capital ones: A is 10.
    EXPECT_EQ(*key->FindValue("Number"), (RegValue{RegDword, {10, 0, 0, 0}}));
}

// The text as UTF-16 with its byte-order mark.
std::string Utf16(std::u16string_view text, bool bigEndian = false) {
    // Neither mark contains a zero byte, so building the string from a plain literal keeps both
    // bytes.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // The braces make a string of exactly these two characters, so the zero high byte of an
        // ASCII letter is kept.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(RegistryTextTest, ReadsTheUnicodeExportOfWindows) {
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n"
                                u"[HKEY_CURRENT_USER\\Software\\Z\u00fcrich]\r\n"
                                u"\"Stadt\u00a0\"=\"Z\u00fcrich \u6771\u4eac\"\r\n"
                                u"\"Path\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\r\n"
                                u"\"Multi\"=hex(7):61,00,00,00,fc,00,00,00,00,00\r\n"
                                u"\"Raw\"=hex:fc,00\r\n"
                                u"\"Count\"=dword:0000000a\r\n";
    // The digits inside hex(...) are the same in both rounds, so the data they spell stay low byte
    // first even when the file around them is big-endian.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const RegistryKey root = ParseRegistryText(Utf16(text, bigEndian));
        const RegistryKey* key = root.FindSubKey("Software")->FindSubKey("Zürich");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(*key->FindValue("Stadt\u00a0"), Text("Zürich 東京"));
        EXPECT_EQ(*key->FindValue("Path"), Text("%HOME%", RegExpandSz)); // UTF-16 data become UTF-8
        // The UTF-16 unit fc,00 is ü and becomes the two UTF-8 bytes c3 bc; each two-byte NUL
        // shrinks to one.
        EXPECT_EQ(*key->FindValue("Multi"), (RegValue{RegMultiSz, {'a', 0, 0xc3, 0xbc, 0, 0}}));
        // The same pair fc,00 as in "Multi", left alone because the type is not a text.
        EXPECT_EQ(*key->FindValue("Raw"), (RegValue{RegBinary, {0xfc, 0}})); // binary stays as it is
        EXPECT_EQ(*key->FindValue("Count"), (RegValue{RegDword, {10, 0, 0, 0}}));
        // Written back as REGEDIT4 in UTF-8.
        const std::string written = FormatRegistryText(root);
        EXPECT_EQ(written.rfind("REGEDIT4\n", 0), 0u);
        // The second read goes through the other header and encoding and must still give the same
        // tree, converted texts included.
        EXPECT_EQ(ParseRegistryText(written), root);
    }
    // A UTF-16 REGEDIT4 reads too; its hex(2) data are taken as they are.
    const RegistryKey root = ParseRegistryText(Utf16(u"REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"P\"=hex(2):41,00\n"));
    // Taken as bytes, 41,00 is an A and its NUL. Read as UTF-16 it would be a single A with no
    // terminator.
    EXPECT_EQ(*root.FindSubKey("S")->FindValue("P"), Text("A", RegExpandSz));
    // The Unicode header in a UTF-16 file only.
    EXPECT_THROW(ParseRegistryText(Utf16(u"REGEDIT5\n")), RegistryParseError);
}

TEST(RegistryTextTest, ReadsWindows1252ForEachTextThatIsNotUtf8) {
    // A \x escape takes in all hex digits that follow it, so these bytes are placed where the next
    // character is none: \xFC ends at the r. Followed by a letter from a to f, the literal would
    // need splitting.
    const RegistryKey root = ParseRegistryText("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Z\xFCrich]\r\n"
                                               "\"Ville\xA0\"=\"Z\xFCrich \x80 \x81\"\r\n"
                                               "\"Raw\"=hex(1):fc,00\r\n");
    const RegistryKey* key = root.FindSubKey("Software")->FindSubKey("Zürich");
    ASSERT_NE(key, nullptr);
    // In Windows-1252 the byte 80 is the euro sign. 81 has no character there and is kept as the
    // control character U+0081.
    EXPECT_EQ(*key->FindValue("Ville\u00a0"), Text("Zürich € \u0081"));
    EXPECT_EQ(*key->FindValue("Raw"), (RegValue{RegSz, {0xfc, 0}})); // hex data are bytes

    // One text in the Western code page beside UTF-8 ones: each is read in its own encoding, and
    // a save and a second read change none of them (no double encoding).
    const std::string mixed = "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"A\"=\"Zürich – München\"\n\"B\"=\"Z\xFCrich\"\n"
                              "\"C\"=\"Ã¼\"\n\"Gen\xE8ve\"=\"Genève\"\n";
    RegistryKey tree = ParseRegistryText(mixed);
    // Round 0 looks at the tree as first read, round 1 at the one that was saved and read again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const RegistryKey* s = tree.FindSubKey("S");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(*s->FindValue("A"), Text("Zürich – München"));
        EXPECT_EQ(*s->FindValue("B"), Text("Zürich"));
        EXPECT_EQ(*s->FindValue("C"), Text("Ã¼"));
        // Checked apart from the data because the next line dereferences the result.
        ASSERT_NE(s->FindValue("Genève"), nullptr);
        EXPECT_EQ(*s->FindValue("Genève"), Text("Genève"));
        tree = ParseRegistryText(FormatRegistryText(tree));
    }
}

TEST(RegistryTextTest, KeyNameLimitHoldsForTheNameAsStored) {
    // 200 bytes in the Western code page are 400 bytes of UTF-8: the limit is checked on the name
    // as it is kept and written back, so that whatever is read reads again after a save.
    const std::string western(200, '\xE9');
    EXPECT_THROW(ParseRegistryText("REGEDIT4\n[HKEY_CURRENT_USER\\" + western + "]\n"), RegistryParseError);
    // 120 bytes become 240 in UTF-8, which stays within the limit of 255.
    const std::string fits(120, '\xE9');
    const RegistryKey tree = ParseRegistryText("REGEDIT4\n[HKEY_CURRENT_USER\\" + fits + "]\n");
    EXPECT_EQ(ParseRegistryText(FormatRegistryText(tree)), tree);
}

TEST(RegistryTextTest, NamesMatchWithoutCaseAndKeepTheirFirstCase) {
    // The last section names the Orvanti key again in another case, after its subkey, and sets
    // CLOCK.LEFT once more. It must add to the existing key and value instead of making second
    // ones.
    const RegistryKey root = ParseRegistryText("REGEDIT4\n"
                                               "[HKEY_CURRENT_USER\\Software\\Orvanti]\n"
                                               "\"Clock.Left\"=dword:00000001\n"
                                               "\"Other\"=dword:00000002\n"
                                               "[hkey_current_user\\SOFTWARE\\orvanti\\Velmora]\n"
                                               "[HKEY_CURRENT_USER\\software\\ORVANTI]\n"
                                               "\"CLOCK.LEFT\"=dword:00000003\n");
    // The three spellings of Software have to end up as one key with the first spelling.
    ASSERT_EQ(root.SubKeyNames(), std::vector<std::string>{"Software"});
    const RegistryKey& orvanti = *root.FindSubKey("SOFTWARE")->FindSubKey("ORVANTI");
    EXPECT_EQ(orvanti.Name(), "Orvanti");
    EXPECT_EQ(orvanti.SubKeyNames(), std::vector<std::string>{"Velmora"});
    ASSERT_EQ(orvanti.Values().size(), 2u);
    EXPECT_EQ(orvanti.Values()[0].Name, "Clock.Left"); // kept its place and its case
    // The later line wins: 3 replaces the 1 from the first section.
    EXPECT_EQ(orvanti.Values()[0].Value, (RegValue{RegDword, {3, 0, 0, 0}}));
    EXPECT_EQ(orvanti.Values()[1].Name, "Other");
    // Software has a section of its own although the source had no line for it: reading a key line
    // creates the parents, and the writer lists them even when they hold no values.
    EXPECT_EQ(FormatRegistryText(root), "REGEDIT4\n\n"
                                        "[HKEY_CURRENT_USER\\Software]\n\n"
                                        "[HKEY_CURRENT_USER\\Software\\Orvanti]\n"
                                        "\"Clock.Left\"=dword:00000003\n"
                                        "\"Other\"=dword:00000002\n\n"
                                        "[HKEY_CURRENT_USER\\Software\\Orvanti\\Velmora]\n\n");
}

TEST(RegistryTextTest, WritesSubkeysInNameOrderAndValuesInCreationOrder) {
    RegistryKey root;
    // A value directly on the root makes the writer add a [HKEY_CURRENT_USER] section, which is
    // left out when the root has none.
    root.SetValue("OnRoot", Text("r"));
    RegistryKey& clocks = root.AddSubKey("Clocks");
    // Created out of order and in mixed case. The expected order 10, 2, A, b, C compares character
    // by character, so 10 comes before 2, and ignores case, so b stands between A and C.
    for (const char* name : {"b", "A", "10", "2", "C"}) {
        clocks.AddSubKey(name);
    }
    // Values are not sorted: z, a, M must come out just as they were set.
    for (const char* name : {"z", "a", "M"}) {
        clocks.SetValue(name, Text(name));
    }
    const std::string text = FormatRegistryText(root);
    EXPECT_EQ(text, "REGEDIT4\n\n"
                    "[HKEY_CURRENT_USER]\n\"OnRoot\"=\"r\"\n\n"
                    "[HKEY_CURRENT_USER\\Clocks]\n\"z\"=\"z\"\n\"a\"=\"a\"\n\"M\"=\"M\"\n\n"
                    "[HKEY_CURRENT_USER\\Clocks\\10]\n\n"
                    "[HKEY_CURRENT_USER\\Clocks\\2]\n\n"
                    "[HKEY_CURRENT_USER\\Clocks\\A]\n\n"
                    "[HKEY_CURRENT_USER\\Clocks\\b]\n\n"
                    "[HKEY_CURRENT_USER\\Clocks\\C]\n\n");
    // Reading creates the subkeys in the written order, not in the order used above, and the trees
    // must still compare equal.
    EXPECT_EQ(ParseRegistryText(text), root);
}

TEST(RegistryTextTest, KeepsEmptyKeysAndOddKeyNames) {
    RegistryKey root;
    // The first ] does not end the key line, since the name goes on after it, and the spaces
    // around "spaced" belong to the name and must not be trimmed.
    root.AddSubKey("Software").AddSubKey("a]b [x]").AddSubKey(" spaced ");
    root.AddSubKey("Ünïcode ключ").SetValue("", Text(""));
    EXPECT_EQ(ParseRegistryText(FormatRegistryText(root)), root);
}

// ---- text that is no export ----

struct BadTextRow {
    const char* Name;
    std::string Text;
    // Counted from 1 in lines of the text, so a value after a continuation has a higher number
    // than its count of values suggests.
    std::size_t Line;
    std::string Reason; // a part of the reason
    friend void PrintTo(const BadTextRow& row, std::ostream* os) { *os << row.Name; }
};

class BadTextTest : public ::testing::TestWithParam<BadTextRow> {};

// Takes the error apart into line and reason, then checks that what() is put together from the
// same two.
TEST_P(BadTextTest, FailsNamingTheLine) {
    const BadTextRow& row = GetParam();
    try {
        ParseRegistryText(row.Text);
        // Reached when nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "parsed";
    } catch (const RegistryParseError& e) {
        EXPECT_EQ(e.Line(), row.Line);
        // Searches for a fragment, so the wording around it can change without touching the table.
        EXPECT_NE(e.Reason().find(row.Reason), std::string::npos) << e.Reason();
        EXPECT_EQ(std::string(e.what()), "line " + std::to_string(row.Line) + ": " + e.Reason());
    }
}

const std::string Head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n";

// An error is reported on the physical line where it sits: the bad byte on the second continuation
// line gives 6, although the value began on 4. The Unicode export header is refused here because
// the text is not UTF-16. KeyNameTooLong is one byte over the limit, 256 against 255. NameWithNul
// passes the length 9 explicitly, since a string built from the bare literal would end at the NUL
// inside the name.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadTextTest,
    ::testing::Values(BadTextRow{"EmptyText", "", 1, "REGEDIT4"},
                      BadTextRow{"OtherHeader", "REGEDIT5\n", 1, "REGEDIT4"},
                      BadTextRow{"UnicodeExportHeader", "Windows Registry Editor Version 5.00\n", 1, "REGEDIT4"},
                      BadTextRow{"ValueBeforeAnyKey", "REGEDIT4\n\n\"a\"=\"b\"\n", 3, "before the first [key]"},
                      BadTextRow{"OtherRoot", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n", 2, "HKEY_CURRENT_USER"},
                      BadTextRow{"KeyLineWithoutBracket", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\n", 2, "']'"},
                      BadTextRow{"TextAfterKeyLine", "REGEDIT4\n[HKEY_CURRENT_USER\\Software] x\n", 2, "']'"},
                      BadTextRow{"EmptyKeyName", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2, "empty key name"},
                      BadTextRow{"TrailingBackslashInKey", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\]\n", 2, "empty key name"},
                      BadTextRow{"KeyNameTooLong", "REGEDIT4\n[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\n", 2,
                                 "255"},
                      BadTextRow{"KeyDeletion", "REGEDIT4\n[-HKEY_CURRENT_USER\\Software]\n", 2, "not supported"},
                      BadTextRow{"ValueDeletion", Head + "\"a\"=-\n", 4, "not supported"},
                      BadTextRow{"UnclosedName", Head + "\"a=b\n", 4, "closing quote"},
                      BadTextRow{"UnclosedText", Head + "\"a\"=\"b\n", 4, "closing quote"},
                      BadTextRow{"UnknownEscape", Head + "\"a\"=\"b\\n\"\n", 4, "backslash"},
                      BadTextRow{"NoEquals", Head + "\"a\" \"b\"\n", 4, "'='"},
                      BadTextRow{"TextAfterQuotedText", Head + "\"a\"=\"b\" c\n", 4, "after the closing quote"},
                      BadTextRow{"UnknownData", Head + "\"a\"=qword:1\n", 4, "expected \"text\""},
                      BadTextRow{"DwordTooLong", Head + "\"a\"=dword:000000001\n", 4, "dword:"},
                      BadTextRow{"DwordNotHex", Head + "\"a\"=dword:0000000g\n", 4, "dword:"},
                      BadTextRow{"DwordEmpty", Head + "\"a\"=dword:\n", 4, "dword:"},
                      BadTextRow{"HexTypeNotHex", Head + "\"a\"=hex(z):00\n", 4, "hex("},
                      BadTextRow{"HexTypeUnclosed", Head + "\"a\"=hex(2:00\n", 4, "hex("},
                      BadTextRow{"HexByteOfThreeDigits", Head + "\"a\"=hex:001\n", 4, "hex byte"},
                      BadTextRow{"HexBytesWithoutComma", Head + "\"a\"=hex:00 01\n", 4, "','"},
                      BadTextRow{"HexEndsWithComma", Head + "\"a\"=hex:00,\n", 4, "comma"},
                      BadTextRow{"ContinuationPastEnd", Head + "\"a\"=hex:00,\\\n", 4, "end of the file"},
                      BadTextRow{"BadByteOnContinuationLine", Head + "\"a\"=hex:00,\\\n  01,\\\n  zz\n", 6, "hex byte"},
                      BadTextRow{"NameWithNul", Head + std::string("\"a\0b\"=\"\"\n", 9), 4, "NUL"},
                      BadTextRow{"StrayText", Head + "Clock.Left=1\n", 4, "expected a [key] line"}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace velmora::store
