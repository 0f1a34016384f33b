/*
 * Builds the text of a settings file from plain clock records, so that tests can start the program
 * from a known clock set. Small helpers format one dword, quoted text, key line or value line, and
 * ClockSetFile joins them: first the header and the general values, then a block for each clock
 * under its numbered key. The two ready-made clocks give tests a record to alter.
 */
#include "clock_set_file.h"

#include <cstdio>

#include "store/registry_layout.h"

namespace velmora::test {

namespace {

std::string Dword(std::uint32_t value) {
    // Eight hex digits and the NUL; 400 becomes 00000190.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return "dword:" + std::string(text);
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // The format escapes quotes and backslashes with a backslash, so C:\a is written as
        // "C:\\a".
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::string KeyLine(const std::string& key) {
    // The key must bring its own leading backslash, since none is added after the root name.
    return "[HKEY_CURRENT_USER" + key + "]\n";
}

std::string Value(const std::string& name, const std::string& data) {
    // The name is escaped here, but the data go in unchanged and must already be in file form,
    // from Dword, Quoted or a hex: prefix.
    return Quoted(name) + "=" + data + "\n";
}

} // namespace

ClockText LondonClock() {
    // The defaults of ClockText are the London clock.
    return {};
}

ClockText NewYorkClock() {
    ClockText c;
    c.Left = 400;
    c.Top = 300;
    c.TimeZone = zones::NewYork;
    c.DstInfo = "01,00,ff,ff,00,04,02,00,3c,00,fe,ff,00,0a,02,00";
    c.TimeZoneCaption = "(GMT -05:00) New York";
    c.CaptionString = "$WEEKDAY in $CITY";
    c.CaptionString2 = "$WEEKDAY in New York";
    c.TimeColor = 0x00800000;
    c.TimeFontColor = 0x0000ffff;
    c.GmtString = "GMT -05:00";
    c.CityString = "New York";
    c.Hour24 = false;
    c.ShowSeconds = false;
    return c;
}

std::string ClockSetFile(const std::vector<ClockText>& clocks, bool hidden) {
    return ClockSetFile(clocks, hidden, static_cast<std::int32_t>(clocks.size()));
}

// The count is independent of the list, so a test can announce three clocks and supply one.
std::string ClockSetFile(const std::vector<ClockText>& clocks, bool hidden, std::int32_t count) {
    const std::string version(store::CurrentVersionKey);
    std::string file = "REGEDIT4\n\n" + KeyLine(version);
    file += Value(std::string(store::NumberOfClocksValue), Dword(static_cast<std::uint32_t>(count)));
    file += Value(std::string(store::HiddenValue), Dword(hidden ? 1 : 0));
    for (std::size_t n = 0; n < clocks.size(); ++n) {
        const ClockText& c = clocks[n];
        // Clock keys are numbered from 0 in list order.
        file += "\n" + KeyLine(store::ClockKey(store::CurrentClocksKey, static_cast<std::int32_t>(n)));
        // The cast keeps the bits of a negative position: -100 is written as ffffff9c.
        file += Value("Clock.Left", Dword(static_cast<std::uint32_t>(c.Left)));
        file += Value("Clock.Top", Dword(static_cast<std::uint32_t>(c.Top)));
        file += Value("TimeZone", Dword(static_cast<std::uint32_t>(c.TimeZone)));
        // Leaving the line out makes the value absent, which differs from "hex:" with nothing
        // after it, a value of zero bytes.
        if (!c.DstInfo.empty()) {
            file += Value("DST Info", "hex:" + c.DstInfo);
        }
        file += Value("TimeZoneCaption", Quoted(c.TimeZoneCaption));
        file += Value("CaptionString", Quoted(c.CaptionString));
        file += Value("CaptionString2", Quoted(c.CaptionString2));
        file += Value("Time.Color", Dword(c.TimeColor));
        file += Value("Time.Font.Color", Dword(c.TimeFontColor));
        file += Value("GMTString", Quoted(c.GmtString));
        file += Value("DateString", Quoted(c.DateString));
        file += Value("CityString", Quoted(c.CityString));
        file += Value("Hour24", Dword(c.Hour24 ? 1 : 0));
        file += Value("ShowSeconds", Dword(c.ShowSeconds ? 1 : 0));
    }
    return file;
}

} // namespace velmora::test
