/*
 * Chooses clocks by number or text and turns each into one line of output, plain or JSON.
 * SelectClocks narrows a list of LiveClock values, OutputFormatNamed reads the format's name, and
 * ClockLine or NoClockLine then makes the line, with the caller adding the line break. For JSON,
 * AppendJsonString escapes the variable texts, while keys and fixed parts are written as they are.
 * The functions keep no state between calls.
 */
#include "app/clock_output.h"

#include <QString>
#include <charconv>

namespace velmora {

namespace {

// Appends text as the inside of a JSON string. Texts that waybar shows are Pango markup, so
// "&", "<" and ">" are written as entities; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text) {
    // The surrounding quotes are added here too, so callers write only keys, commas and braces.
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    static constexpr char Hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(Hex[c >> 4]);
                    out.push_back(Hex[c & 0xF]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
            }
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here, 0 when there is none.
        const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        // The length is checked first, so the loop never reads past the end: E2 82 at the end of
        // the text needs three bytes, fails, and yields two U+FFFD.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid && length >= 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            valid = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second > 0x9F) && !(c == 0xF0 && second < 0x90) &&
                    !(c == 0xF4 && second > 0x8F);
        }
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Only the bad byte itself is skipped, so that what follows is judged on its own: C3
            // 41 gives U+FFFD and then 'A'.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out.push_back('"');
}

bool Holds(const std::string& text, const QString& part) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).contains(part, Qt::CaseInsensitive);
}

} // namespace

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
    if (name == "text") {
        return OutputFormat::Text;
    }
    if (name == "json") {
        return OutputFormat::Json;
    }
    return std::nullopt;
}

std::vector<LiveClock> SelectClocks(const std::vector<LiveClock>& clocks, const std::optional<std::string>& which) {
    if (!which) {
        return clocks;
    }
    std::size_t index = 0;
    const char* end = which->data() + which->size();
    const auto [last, error] = std::from_chars(which->data(), end, index);
    // The whole text must be a number to count as a position. "2nd" stops at 'n', "-1" has a sign
    // that an unsigned parse refuses, and a number too large for size_t gives an error; all three
    // are searched for as text.
    if (error == std::errc{} && last == end && !which->empty()) {
        if (index >= 1 && index <= clocks.size()) {
            return {clocks[index - 1]};
        }
        // A number out of range, 0 included, selects nothing and is not tried as text.
        return {};
    }
    const QString part = QString::fromUtf8(which->data(), static_cast<qsizetype>(which->size()));
    std::vector<LiveClock> selected;
    for (const LiveClock& clock : clocks) {
        if (Holds(clock.City, part) || Holds(clock.ZoneCaption, part) || Holds(clock.Caption, part)) {
            selected.push_back(clock);
        }
    }
    return selected;
}

std::string ClockLine(const LiveClock& clock, OutputFormat format) {
    if (format == OutputFormat::Text) {
        return clock.TimeText + '\t' + clock.InfoLine;
    }
    // Line breaks go in raw here; AppendJsonString turns them into \n escapes, which keeps the
    // object on one line.
    std::string tooltip = clock.InfoLine;
    tooltip += "\nZone: " + clock.Zone;
    tooltip += "\n" + clock.LocalGap;
    if (!clock.NextChange.empty()) {
        tooltip += "\n" + clock.NextChange;
    }
    std::string line = "{\"text\":";
    AppendJsonString(line, clock.TimeText);
    line += ",\"tooltip\":";
    AppendJsonString(line, tooltip);
    line += ",\"class\":";
    AppendJsonString(line, clock.ChangeSoon ? "dst-soon" : "normal");
    line += ",\"alt\":";
    AppendJsonString(line, clock.City);
    line += '}';
    return line;
}

std::string NoClockLine(const std::string& which, OutputFormat format) {
    // In text form the caller's line break then leaves a blank line.
    if (format == OutputFormat::Text) {
        return {};
    }
    std::string line = "{\"text\":\"\",\"tooltip\":";
    AppendJsonString(line, NoClockMessage(which));
    line += ",\"class\":\"normal\",\"alt\":\"\"}";
    return line;
}

std::string NoClockMessage(const std::string& which) {
    return "No clock matches \"" + which + "\" (give its number, counted from 1, or part of its city or caption).";
}

} // namespace velmora
