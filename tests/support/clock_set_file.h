#pragma once

// Settings files for tests: a clock set written as the REGEDIT4 text the program saves, under the
// keys of store/registry_layout.h. Each clock starts from a ready-made London or New York clock
// and changes what its test is about.

#include <cstdint>
#include <string>
#include <vector>

#include "zones.h"

namespace velmora::test {

// One clock's values as the file holds them, in the order the program writes them.
struct ClockText {
    std::int32_t Left = 100;
    std::int32_t Top = 80;
    std::int32_t TimeZone = zones::London;
    std::string DstInfo = "01,00,fe,ff,00,04,01,00,3c,00,fe,ff,00,0a,01,00"; // empty: no "DST Info" line
    std::string TimeZoneCaption = "(GMT) London";
    std::string CaptionString = "$DATE, ($GMT) $CITY";
    std::string CaptionString2 = "$DATE, (GMT) London";
    std::uint32_t TimeColor = 0x80000015;
    std::uint32_t TimeFontColor = 0x80000009;
    std::string GmtString = "GMT";
    std::string DateString;
    std::string CityString = "London";
    bool Hour24 = true;
    bool ShowSeconds = true;
};

// London in 24 hours with seconds, at (100, 80).
ClockText LondonClock();
// New York in 12 hours without seconds, at (400, 300), on the zone list's rule.
ClockText NewYorkClock();

// The whole file: "Number of Clocks" (the number of clocks unless given), "Hiden", the clocks.
std::string ClockSetFile(const std::vector<ClockText>& clocks, bool hidden = false);
std::string ClockSetFile(const std::vector<ClockText>& clocks, bool hidden, std::int32_t count);

} // namespace velmora::test
