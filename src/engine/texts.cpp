#include "texts.h"

#include <algorithm>
#include <cstdint>

#include "civil_days.h"
#include "clock_settings.h"
#include "decimal_text.h"
#include "zone_time.h"

namespace velmora::engine {

const std::array<std::string_view, 7> WeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
const std::array<std::string_view, 7> ShortWeekdayNames = {"Sun", "Mon", "Tues", "Wed", "Thurs", "Fri", "Sat"};
const std::array<std::string_view, 13> MonthNames = {"",        "January",  "February", "March",  "April",
                                                     "May",     "June",     "July",     "August", "September",
                                                     "October", "November", "December"};
const std::array<std::string_view, 13> ShortMonthNames = {"",    "Jan", "Feb",  "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"};
const std::array<int, 12> MonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

enum class Macro { Day, Date, Month, ShortMonth, Weekday, ShortWeekday, Year, ShortYear };

struct MacroName {
    std::string_view Name; // without the leading "$"
    Macro Kind;
};

// No name is a prefix of another, and a name holds no "$", so at most one macro starts at any
// "$" and no two occurrences overlap. One left-to-right pass therefore gives the same line as
// replacing one kind after the other; no replacement text contains "$" or an upper-case run, so
// a replacement never forms a new macro with its neighbours.
constexpr std::array<MacroName, 8> MacroNames = {{
    {"DAY", Macro::Day},
    {"DATE", Macro::Date},
    {"MONTH", Macro::Month},
    {"SHORTMONTH", Macro::ShortMonth},
    {"WEEKDAY", Macro::Weekday},
    {"SHORTWEEKDAY", Macro::ShortWeekday},
    {"YEAR", Macro::Year},
    {"SHORTYEAR", Macro::ShortYear},
}};

// The macro at the start of text (which follows a "$").
const MacroName* MatchMacro(std::string_view text) {
    for (const MacroName& macro : MacroNames) {
        if (text.starts_with(macro.Name)) {
            return &macro;
        }
    }
    return nullptr;
}

// Indexes that stay within the name tables even for a date-time that was never carried.
std::size_t WeekdayIndex(const ZoneDateTime& t) {
    return static_cast<std::size_t>(civil::FloorMod(t.Weekday, 7));
}
std::size_t MonthIndex(const ZoneDateTime& t) {
    return static_cast<std::size_t>(civil::FloorMod(std::int64_t{t.Month} - 1, 12)) + 1; // [1, 12]
}

void AppendTwoDigits(std::string& text, std::int64_t value) {
    char digits[decimal::MaxDigits];
    text.append(digits, decimal::WriteTwoDigits(digits, value));
}

void AppendDecimal(std::string& text, std::int64_t value) {
    char digits[decimal::MaxDigits];
    text.append(digits, decimal::WriteDecimal(digits, value));
}

// "Friday, June 05, 1998"
void AppendDateText(std::string& text, const ZoneDateTime& t) {
    text.append(WeekdayNames[WeekdayIndex(t)]).append(", ").append(MonthNames[MonthIndex(t)]).push_back(' ');
    AppendTwoDigits(text, t.Day);
    text.append(", ");
    AppendDecimal(text, t.Year);
}

// Every occurrence of macro in text replaced, searching again from the start after each
// replacement, so that a "$" left before a replacement can form the macro anew ("$$GMT" gives
// "GMT +05:30 +05:30"). That ends because each replacement removes one "$" of the text, which
// holds only while the replacement has no "$" of its own; one that has (only a hand-edited zone
// caption can) is searched past instead, so that it cannot loop.
void ReplaceAll(std::string& text, std::string_view macro, std::string_view replacement) {
    const bool restart = replacement.find('$') == std::string_view::npos;
    std::size_t found = text.find(macro);
    while (found != std::string::npos) {
        text.replace(found, macro.size(), replacement);
        found = text.find(macro, restart ? 0 : found + replacement.size());
    }
}

} // namespace

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the sequence that the cut
    // splits; a sequence has at most three of them.
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u; ++k) {
        --end;
    }
    return text.substr(0, end);
}

std::string ExpandCaption(std::string_view captionString2, const ZoneDateTime& t, std::string& dateString) {
    return ExpandCaption(captionString2, t, dateString, std::string_view::npos);
}

std::string ExpandCaption(std::string_view captionString2, const ZoneDateTime& t, std::string& dateString,
                          std::size_t maxBytes) {
    // A macro of at most 13 bytes gives at least one byte per five it reads ("$YEAR" of year 5),
    // and other bytes are copied one for one: the first 5 * (maxBytes + 1) + 13 bytes of the
    // template give every byte of the line up to the cut and the one after it.
    constexpr std::size_t MacroRatio = 5;
    constexpr std::size_t Spare = 32;
    if (maxBytes < (std::string_view::npos - Spare) / MacroRatio) {
        captionString2 = captionString2.substr(0, MacroRatio * maxBytes + Spare);
    }
    std::size_t dollar = captionString2.find('$');
    if (dollar == std::string_view::npos) {
        return std::string(Utf8Prefix(captionString2, maxBytes));
    }

    std::string line;
    line.reserve(std::min(captionString2.size(), maxBytes) + 32);
    std::size_t copied = 0; // captionString2[0, copied) is done
    while (dollar != std::string_view::npos && line.size() <= maxBytes) {
        line.append(captionString2.substr(copied, dollar - copied));
        const MacroName* macro = MatchMacro(captionString2.substr(dollar + 1));
        if (macro == nullptr) {
            line.push_back('$'); // not a macro: the "$" stays, the text after it is searched on
            copied = dollar + 1;
        } else {
            switch (macro->Kind) {
            case Macro::Day:
                AppendTwoDigits(line, t.Day);
                break;
            case Macro::Date: {
                const std::size_t dateStart = line.size();
                AppendDateText(line, t);
                dateString.assign(line, dateStart); // reuses the buffer it already has
                break;
            }
            case Macro::Month:
                line.append(MonthNames[MonthIndex(t)]);
                break;
            case Macro::ShortMonth:
                line.append(ShortMonthNames[MonthIndex(t)]);
                break;
            case Macro::Weekday:
                line.append(WeekdayNames[WeekdayIndex(t)]);
                break;
            case Macro::ShortWeekday:
                line.append(ShortWeekdayNames[WeekdayIndex(t)]);
                break;
            case Macro::Year:
                AppendDecimal(line, t.Year);
                break;
            case Macro::ShortYear:
                AppendTwoDigits(line, t.Year % 100);
                break;
            }
            copied = dollar + 1 + macro->Name.size();
        }
        dollar = captionString2.find('$', copied);
    }
    if (line.size() <= maxBytes) {
        line.append(captionString2.substr(copied));
    }
    line.resize(Utf8Prefix(line, maxBytes).size());
    return line;
}

void ExpandZoneMacros(ClockSettings& settings) {
    const std::string_view caption = settings.TimeZoneCaption;
    const std::size_t open = caption.find('(');
    const std::size_t close = caption.find(')');
    if (close == std::string_view::npos) {
        // No offset part at all: the whole caption names the city.
        settings.GMTString.clear();
        settings.CityString = caption;
    } else {
        const std::size_t gmtStart = open == std::string_view::npos ? 0 : open + 1;
        settings.GMTString = gmtStart <= close ? caption.substr(gmtStart, close - gmtStart) : std::string_view{};
        // The city starts after ") ".
        settings.CityString = close + 2 <= caption.size() ? caption.substr(close + 2) : std::string_view{};
    }
    settings.CaptionString2 = settings.CaptionString;
    ReplaceAll(settings.CaptionString2, "$GMT", settings.GMTString);
    ReplaceAll(settings.CaptionString2, "$CITY", settings.CityString);
}

} // namespace velmora::engine
