#include "store/registry_text.h"

#include <algorithm>
#include <cstdint>

#include "store/registry_encoding.h"

namespace velmora::store {

namespace {

constexpr std::string_view Header = "REGEDIT4";
// The header of the UTF-16 export that the registry editor of later Windows versions writes.
constexpr std::string_view UnicodeHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeByteOrderMark = "\xFF\xFE";
constexpr std::string_view Utf16BeByteOrderMark = "\xFE\xFF";
constexpr std::size_t WrapColumn = 76; // hex lists wrap like the registry editor's own export

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && NamesEqual(s.substr(0, prefix.size()), prefix);
}

// Reads 1..8 hex digits as a 32-bit number; nothing when s is anything else.
std::optional<std::uint32_t> ParseHex32(std::string_view s) {
    if (s.empty() || s.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t n = 0;
    for (char c : s) {
        const int d = HexDigit(c);
        if (d < 0) {
            return std::nullopt;
        }
        n = (n << 4) | static_cast<std::uint32_t>(d);
    }
    return n;
}

// The text split at LF, each line without its LF and without one CR before it.
class LineReader {
public:
    explicit LineReader(std::string_view text) : Rest(text) {}

    bool Next(std::string_view& line) {
        if (Rest.empty()) {
            return false;
        }
        const auto cut = Rest.find('\n');
        line = Rest.substr(0, cut);
        Rest = cut == std::string_view::npos ? std::string_view() : Rest.substr(cut + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ++Number;
        return true;
    }

    std::size_t LineNumber() const { return std::max<std::size_t>(Number, 1); }

private:
    std::string_view Rest;
    std::size_t Number = 0;
};

// Texts given as hex(1), hex(2) and hex(7) hold UTF-16LE in the Unicode export.
bool IsTextType(RegType type) {
    return type == RegSz || type == RegExpandSz || type == RegMultiSz;
}

// The encoding is decided for each text on its own: a file edited by hand or carried over from
// Windows may mix UTF-8 texts with texts in the Western code page, and reading the whole file in
// one of them would garble the others (and double-encode them at the next save).
std::string AsUtf8(std::string_view bytes) {
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

class Parser {
public:
    // utf16: the text was read from a UTF-16 file, where the Unicode export's header is allowed.
    Parser(std::string_view text, bool utf16) : Lines(text), Utf16(utf16) {}

    RegistryKey Run() {
        std::string_view line;
        if (Lines.Next(line)) {
            line = TrimRight(line);
            UnicodeExport = Utf16 && line == UnicodeHeader;
        }
        if (line != Header && !UnicodeExport) {
            Fail(Utf16 ? "the first line must be Windows Registry Editor Version 5.00 or REGEDIT4"
                       : "the first line must be REGEDIT4");
        }
        while (Lines.Next(line)) {
            line = TrimLeft(line);
            if (line.empty() || line.front() == ';') {
                continue;
            }
            if (line.front() == '[') {
                Section(TrimRight(line));
            } else if (line.front() == '"' || line.front() == '@') {
                Value(line);
            } else {
                Fail("expected a [key] line or a \"name\"=value line");
            }
        }
        return std::move(Root);
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const { throw RegistryParseError(Lines.LineNumber(), reason); }

    void Section(std::string_view line) {
        if (line.size() < 2 || line.back() != ']') {
            Fail("a key line must end with ']'");
        }
        std::string_view path = line.substr(1, line.size() - 2);
        if (!path.empty() && path.front() == '-') {
            Fail("deleting a key ([-...]) is not supported here");
        }
        const auto cut = path.find('\\');
        if (!NamesEqual(path.substr(0, cut), RootKeyName)) {
            Fail("keys must lie under HKEY_CURRENT_USER");
        }
        Current = &Root;
        if (cut == std::string_view::npos) {
            return;
        }
        path.remove_prefix(cut + 1);
        std::size_t depth = 0;
        for (;;) {
            const auto next = path.find('\\');
            // Checked as it will be stored and written back: a name in the Western code page grows
            // when it becomes UTF-8.
            const std::string name = AsUtf8(path.substr(0, next));
            if (name.empty()) {
                Fail("empty key name in the key path");
            }
            if (name.size() > MaxKeyNameLength) {
                Fail("key name longer than 255 bytes");
            }
            if (!IsValidKeyName(name)) {
                Fail("key name with a control character");
            }
            if (++depth > MaxKeyDepth) {
                Fail("keys nested deeper than 512 levels");
            }
            Current = &Current->AddSubKey(name);
            if (next == std::string_view::npos) {
                return;
            }
            path.remove_prefix(next + 1);
        }
    }

    // Reads a quoted text whose opening quote has been taken off the front of s; leaves s after
    // the closing quote.
    // Appends the quoted text at the start of s (after its opening quote) to out, and removes it
    // with its closing quote from s. The runs between escapes are copied whole: a value can be tens
    // of megabytes long.
    template <class Out> void QuotedInto(std::string_view& s, Out& out) {
        using Unit = typename Out::value_type;
        std::size_t i = 0;
        for (;;) {
            const std::size_t special = s.find_first_of("\"\\", i);
            if (special == std::string_view::npos) {
                Fail("quoted text without its closing quote");
            }
            out.insert(out.end(), s.begin() + static_cast<std::ptrdiff_t>(i),
                       s.begin() + static_cast<std::ptrdiff_t>(special));
            if (s[special] == '"') {
                s.remove_prefix(special + 1);
                return;
            }
            if (special + 1 == s.size() || (s[special + 1] != '\\' && s[special + 1] != '"')) {
                Fail("in quoted text a backslash must be followed by \\ or \"");
            }
            out.push_back(static_cast<Unit>(s[special + 1]));
            i = special + 2;
        }
    }

    std::string Quoted(std::string_view& s) {
        std::string text;
        QuotedInto(s, text);
        return text;
    }

    void Value(std::string_view line) {
        if (Current == nullptr) {
            Fail("value line before the first [key] line");
        }
        std::string name;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            line.remove_prefix(1);
            name = AsUtf8(Quoted(line));
            if (name.size() > MaxValueNameLength) {
                Fail("value name longer than 16383 bytes");
            }
            if (!IsValidValueName(name)) {
                Fail("value name with a NUL or line break");
            }
        }
        line = TrimLeft(line);
        if (line.empty() || line.front() != '=') {
            Fail("expected '=' after the value name");
        }
        line = TrimLeft(line.substr(1));

        RegValue value;
        if (!line.empty() && line.front() == '"') {
            line.remove_prefix(1);
            // Straight into the value's data, sized once by the rest of the line: no second copy of a
            // long text, and no growth that holds two.
            value.Data.reserve(line.size() + 1);
            QuotedInto(line, value.Data);
            if (!TrimRight(line).empty()) {
                Fail("unexpected text after the closing quote");
            }
            const std::string_view bytes(reinterpret_cast<const char*>(value.Data.data()), value.Data.size());
            if (!IsValidUtf8(bytes)) {
                const std::string text = Windows1252ToUtf8(bytes);
                value.Data.assign(text.begin(), text.end());
            }
            value.Type = RegSz;
            value.Data.push_back(0);
        } else if (StartsWithNoCase(line, "dword:")) {
            const auto n = ParseHex32(TrimRight(line.substr(6)));
            if (!n) {
                Fail("dword: must be followed by 1 to 8 hex digits");
            }
            value.Type = RegDword;
            for (int shift = 0; shift < 32; shift += 8) {
                value.Data.push_back(static_cast<std::uint8_t>(*n >> shift));
            }
        } else if (StartsWithNoCase(line, "hex:")) {
            value.Type = RegBinary;
            value.Data = HexList(line.substr(4));
        } else if (StartsWithNoCase(line, "hex(")) {
            const auto close = line.find(')');
            const auto type = close == std::string_view::npos ? std::nullopt : ParseHex32(line.substr(4, close - 4));
            if (!type || close + 1 >= line.size() || line[close + 1] != ':') {
                Fail("hex( must be followed by 1 to 8 hex digits and \"):\"");
            }
            value.Type = *type;
            value.Data = HexList(line.substr(close + 2));
            if (UnicodeExport && IsTextType(value.Type)) {
                const std::string text = Utf16ToUtf8(
                    std::string_view(reinterpret_cast<const char*>(value.Data.data()), value.Data.size()), false);
                value.Data.assign(text.begin(), text.end());
            }
        } else if (!line.empty() && line.front() == '-') {
            Fail("deleting a value (=-) is not supported here");
        } else {
            Fail("expected \"text\", dword:, hex: or hex(N): after '='");
        }
        Current->SetValue(name, std::move(value));
    }

    // Comma-separated bytes of one or two hex digits; a backslash at the end of a line continues
    // the list on the next line.
    std::vector<std::uint8_t> HexList(std::string_view s) {
        std::vector<std::uint8_t> bytes;
        bool expectByte = true; // at the start or after a comma
        for (;;) {
            s = TrimLeft(s);
            if (s.empty()) {
                if (expectByte && !bytes.empty()) {
                    Fail("hex data ends with a comma");
                }
                return bytes;
            }
            if (s.front() == '\\' && TrimRight(s.substr(1)).empty()) {
                if (!Lines.Next(s)) {
                    Fail("hex data continues past the end of the file");
                }
                continue;
            }
            if (expectByte) {
                std::size_t digits = 0;
                unsigned byte = 0;
                while (digits < s.size() && digits < 2 && HexDigit(s[digits]) >= 0) {
                    byte = (byte << 4) | static_cast<unsigned>(HexDigit(s[digits++]));
                }
                if (digits == 0 || (digits < s.size() && HexDigit(s[digits]) >= 0)) {
                    Fail("expected a hex byte of one or two digits");
                }
                bytes.push_back(static_cast<std::uint8_t>(byte));
                s.remove_prefix(digits);
                expectByte = false;
            } else {
                if (s.front() != ',') {
                    Fail("expected ',' between hex bytes");
                }
                s.remove_prefix(1);
                expectByte = true;
            }
        }
    }

    LineReader Lines;
    bool Utf16;
    bool UnicodeExport = false;
    RegistryKey Root;
    RegistryKey* Current = nullptr;
};

// The runs between the characters to escape are copied whole: a text can be tens of megabytes.
void AppendEscaped(std::string& out, std::string_view text) {
    for (;;) {
        const std::size_t special = text.find_first_of("\\\"");
        out.append(text.substr(0, special));
        if (special == std::string_view::npos) {
            return;
        }
        out.push_back('\\');
        out.push_back(text[special]);
        text.remove_prefix(special + 1);
    }
}

// A text that the quoted form gives back byte for byte: one terminating NUL and no line break.
bool IsQuotable(const RegValue& value) {
    const auto& d = value.Data;
    if (value.Type != RegSz || d.empty() || d.back() != 0) {
        return false;
    }
    // Text that is not UTF-8 would read back as Windows-1252: kept byte for byte as hex instead.
    if (!IsValidUtf8(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()))) {
        return false;
    }
    return std::none_of(d.begin(), d.end() - 1, [](std::uint8_t b) { return b == 0 || b == '\r' || b == '\n'; });
}

void AppendHexList(std::string& out, std::size_t lineStart, const std::vector<std::uint8_t>& data) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
        out.push_back(Digits[data[i] >> 4]);
        out.push_back(Digits[data[i] & 0xF]);
        if (i + 1 < data.size()) {
            out.push_back(',');
            if (out.size() - lineStart > WrapColumn) {
                out += "\\\n  ";
                lineStart = out.size() - 2;
            }
        }
    }
}

std::string Hex32(std::uint32_t n, int minDigits) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string s;
    do {
        s.insert(s.begin(), Digits[n & 0xF]);
        n >>= 4;
    } while (n != 0 || static_cast<int>(s.size()) < minDigits);
    return s;
}

void AppendValue(std::string& out, const NamedValue& named) {
    const std::size_t lineStart = out.size();
    if (named.Name.empty()) {
        out.push_back('@');
    } else {
        out.push_back('"');
        AppendEscaped(out, named.Name);
        out.push_back('"');
    }
    out.push_back('=');
    const RegValue& v = named.Value;
    if (IsQuotable(v)) {
        out.push_back('"');
        AppendEscaped(out, std::string_view(reinterpret_cast<const char*>(v.Data.data()), v.Data.size() - 1));
        out.push_back('"');
    } else if (v.Type == RegDword && v.Data.size() == 4) {
        const std::uint32_t n = v.Data[0] | (v.Data[1] << 8) | (v.Data[2] << 16) | (std::uint32_t{v.Data[3]} << 24);
        out += "dword:" + Hex32(n, 8);
    } else {
        out += v.Type == RegBinary ? "hex:" : "hex(" + Hex32(v.Type, 1) + "):";
        AppendHexList(out, lineStart, v.Data);
    }
    out.push_back('\n');
}

void AppendSection(std::string& out, const std::string& path, const RegistryKey& key) {
    out += '[' + path + "]\n";
    for (const auto& value : key.Values()) {
        AppendValue(out, value);
    }
    out.push_back('\n');
}

void AppendSubKeys(std::string& out, const std::string& path, const RegistryKey& key) {
    for (const RegistryKey* sub : key.SubKeys()) {
        const std::string subPath = path + '\\' + sub->Name();
        AppendSection(out, subPath, *sub);
        AppendSubKeys(out, subPath, *sub);
    }
}

} // namespace

RegistryParseError::RegistryParseError(std::size_t line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), LineNumber(line), Why(reason) {}

RegistryKey ParseRegistryText(std::string_view text) {
    if (text.starts_with(Utf16LeByteOrderMark) || text.starts_with(Utf16BeByteOrderMark)) {
        const bool bigEndian = text.starts_with(Utf16BeByteOrderMark);
        return Parser(Utf16ToUtf8(text.substr(2), bigEndian), true).Run();
    }
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    return Parser(text, false).Run();
}

std::string FormatRegistryText(const RegistryKey& root) {
    std::string out(Header);
    out += "\n\n";
    if (!root.Values().empty()) {
        AppendSection(out, std::string(RootKeyName), root);
    }
    AppendSubKeys(out, std::string(RootKeyName), root);
    return out;
}

} // namespace velmora::store
