/*
 * Checks the text conversions for settings files that may not be in UTF-8: a test for well-formed
 * UTF-8, and conversions to UTF-8 from Windows-1252 and from UTF-16 in both byte orders. The first
 * only accepts or refuses, while the conversions must give a result for broken input too. Most
 * cases are table rows of raw bytes and the expected answer.
 */
#include "store/registry_encoding.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora::store {
namespace {

struct Utf8Row {
    const char* Name;
    std::string Bytes;
    bool Valid;
    friend void PrintTo(const Utf8Row& row, std::ostream* os) { *os << row.Name; }
};

class Utf8CheckTest : public ::testing::TestWithParam<Utf8Row> {};

TEST_P(Utf8CheckTest, TellsWellFormedUtf8) {
    EXPECT_EQ(IsValidUtf8(GetParam().Bytes), GetParam().Valid);
}

// The rows stand on both sides of each limit. F4 8F BF BF is U+10FFFF, the highest code point, and
// F4 90 80 80 would be one above it. C0 AF is a slash spread over two bytes, and ED A0 80 is
// U+D800, half of a surrogate pair. The "A" after E2 82 is a literal of its own because the hex
// escape would otherwise take it in as another digit.
INSTANTIATE_TEST_SUITE_P(Rows, Utf8CheckTest,
                         ::testing::Values(Utf8Row{"Empty", "", true}, Utf8Row{"Ascii", "(GMT) London", true},
                                           Utf8Row{"TwoThreeAndFourBytes", "Zürich – 東京 🌍", true},
                                           Utf8Row{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                                           Utf8Row{"Windows1252Text", "Z\xFCrich", false},
                                           Utf8Row{"LoneContinuationByte", "\x80", false},
                                           Utf8Row{"Truncated", "\xE2\x82", false},
                                           Utf8Row{"TruncatedBeforeAscii",
                                                   "\xE2\x82"
                                                   "A",
                                                   false},
                                           Utf8Row{"Overlong", "\xC0\xAF", false},
                                           Utf8Row{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                                           Utf8Row{"Surrogate", "\xED\xA0\x80", false},
                                           Utf8Row{"AboveTheHighest", "\xF4\x90\x80\x80", false},
                                           Utf8Row{"FiveByteForm", "\xF8\x88\x80\x80\x80", false}),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Windows1252Test, EveryByteBecomesOneCharacter) {
    EXPECT_EQ(Windows1252ToUtf8("Z\xFCrich"), "Zürich");
    EXPECT_EQ(Windows1252ToUtf8("\x80\x8A\x96\x99\x9F\xA0\xFF"), "€Š–™Ÿ\u00A0ÿ");
    // The bytes the code page leaves undefined keep their number.
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");

    std::string all;
    // Starts at 1, so NUL is left out and 255 bytes are converted.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string text = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(text));
    std::size_t characters = 0;
    for (const char c : text) {
        // Counts the bytes that do not have the form 10xxxxxx, that is, the first byte of each
        // character. "ü" is C3 BC and counts once.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    EXPECT_EQ(characters, 255u);
    EXPECT_EQ(text.substr(0, 127), all.substr(0, 127)); // ASCII unchanged
}

struct Utf16Row {
    const char* Name;
    std::string Bytes;
    bool BigEndian;
    std::string Utf8;
    friend void PrintTo(const Utf16Row& row, std::ostream* os) { *os << row.Name; }
};

class Utf16Test : public ::testing::TestWithParam<Utf16Row> {};

TEST_P(Utf16Test, BecomesUtf8) {
    EXPECT_EQ(Utf16ToUtf8(GetParam().Bytes, GetParam().BigEndian), GetParam().Utf8);
}

// Rows with a NUL byte give their length, or the string would end there. In SurrogatePair the
// units are D83C and DF0D, which give 0x10000 + (0x3C << 10) + 0x30D = 0x1F30D, the globe. A lone
// surrogate or a single leftover byte becomes U+FFFD, and the "A" after a lone high surrogate must
// not be swallowed with it.
INSTANTIATE_TEST_SUITE_P(Rows, Utf16Test,
                         ::testing::Values(Utf16Row{"LittleEndian", std::string("A\0\xFC\0\x13\x20", 6), false, "Aü–"},
                                           Utf16Row{"BigEndian", std::string("\0A\0\xFC\x20\x13", 6), true, "Aü–"},
                                           Utf16Row{"Nul", std::string("\0\0", 2), false, std::string("\0", 1)},
                                           Utf16Row{"SurrogatePair", "\x3C\xD8\x0D\xDF", false, "🌍"},
                                           Utf16Row{"LoneHighSurrogate",
                                                    std::string("\x3C\xD8"
                                                                "A\0",
                                                                4),
                                                    false, "\uFFFDA"},
                                           Utf16Row{"LoneHighSurrogateAtTheEnd", "\x3C\xD8", false, "\uFFFD"},
                                           Utf16Row{"LoneLowSurrogate", "\x0D\xDF", false, "\uFFFD"},
                                           Utf16Row{"OddTrailingByte", "A", false, "\uFFFD"}),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace velmora::store
