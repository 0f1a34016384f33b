/*
 * Gathers what one clock shows at a reading into plain texts and two flags, and carries a list of
 * such results through a line-based text and back. The engine's functions do the time and zone
 * work; the code here picks between settings, shortens the zone caption to a city and fills the
 * struct. Encoder and decoder share the head line, the end line and the escaping rules, so a
 * change to the form has to be made on both sides. No state is kept between calls.
 */
#include "app/live_clock.h"

#include "engine/clock_settings.h"
#include "engine/clock_texts.h"
#include "engine/clock_zone.h"

namespace velmora {

namespace {

constexpr std::string_view AnswerHead = "velmora clocks 1\n";
constexpr std::string_view AnswerEnd = "end\n";
// Eight texts and two flags, as the encoder writes them; the decoder's fixed indices 0 to 9 rely
// on this count having been checked.
constexpr std::size_t FieldCount = 10;

// The city of a zone caption: "(GMT +05:30) Bombay" -> "Bombay".
std::string CityOf(const engine::ClockSettings& settings) {
    if (!settings.CityString.empty()) {
        return settings.CityString;
    }
    const std::size_t close = settings.TimeZoneCaption.find(')');
    // For "(GMT +05:30) Bombay" the bracket is at 11 and the city starts at 13. A caption ending
    // at the bracket, such as "(GMT)", would start at 6 with a size of 5, where substr throws, so
    // it gives an empty city.
    if (close == std::string::npos || close + 2 > settings.TimeZoneCaption.size()) {
        return {};
    }
    return settings.TimeZoneCaption.substr(close + 2);
}

// Leaves no raw tab or line break in a field, so the decoder can split first and unescape
// afterwards. The backslash is doubled so that a backslash followed by a "t" in a caption does not
// come back as a tab.
void AppendEscaped(std::string& out, std::string_view field) {
    for (const char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out.push_back(c);
        }
    }
}

std::optional<std::string> Unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text.push_back(field[i]);
            continue;
        }
        // Steps onto the character after the backslash; a field that ends in a lone backslash is
        // refused.
        if (++i == field.size()) {
            return std::nullopt;
        }
        switch (field[i]) {
        case '\\':
            text.push_back('\\');
            break;
        case 't':
            text.push_back('\t');
            break;
        case 'n':
            text.push_back('\n');
            break;
        case 'r':
            text.push_back('\r');
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

LiveClock LiveClockAt(const engine::ClockSettings& settings, const engine::ClockZone& zone,
                      const engine::ClockReading& reading, std::size_t maxInfoBytes) {
    const engine::ClockTexts texts = engine::ClockTextsAt(settings, zone, reading, maxInfoBytes);
    LiveClock clock;
    clock.TimeText = texts.TimeText;
    clock.InfoLine = texts.InfoLine;
    clock.City = CityOf(settings);
    clock.ZoneCaption = settings.TimeZoneCaption;
    clock.Caption = settings.CaptionString2;
    clock.Zone = engine::UsesTimeZoneDatabase(zone) ? settings.TimeZoneName : settings.TimeZoneCaption;
    clock.LocalGap =
        engine::LocalGapText(engine::ClockMinusLocalSeconds(engine::ZoneNow(settings, zone, reading), reading));
    const std::int64_t now = engine::UtcSecondsOf(reading);
    // Without a coming change, NextChange stays empty and ChangeSoon false.
    if (const std::optional<engine::ClockChange> change = engine::NextClockChange(settings, zone, now)) {
        clock.NextChange = engine::ClockChangeSentence(*change, now);
        clock.ChangeSoon = change->At - now <= engine::ChangeSoonSeconds;
    }
    clock.ShowSeconds = settings.ShowSeconds;
    return clock;
}

std::string EncodeLiveClocks(const std::vector<LiveClock>& clocks) {
    std::string answer(AnswerHead);
    for (const LiveClock& clock : clocks) {
        // This order is the decoder's index order. A tab follows each text, so a line holds nine
        // tabs, also when texts are empty.
        for (const std::string* field : {&clock.TimeText, &clock.InfoLine, &clock.City, &clock.ZoneCaption,
                                         &clock.Caption, &clock.Zone, &clock.LocalGap, &clock.NextChange}) {
            AppendEscaped(answer, *field);
            answer.push_back('\t');
        }
        answer.push_back(clock.ChangeSoon ? '1' : '0');
        answer.push_back('\t');
        answer.push_back(clock.ShowSeconds ? '1' : '0');
        answer.push_back('\n');
    }
    answer += AnswerEnd;
    return answer;
}

std::optional<std::vector<LiveClock>> DecodeLiveClocks(std::string_view answer) {
    if (answer.substr(0, AnswerHead.size()) != AnswerHead) {
        return std::nullopt;
    }
    answer.remove_prefix(AnswerHead.size());
    std::vector<LiveClock> clocks;
    // The whole remainder must equal the end line. Text after it makes "end" parse as a one-field
    // clock line, which the field count refuses; a missing end line runs out of line breaks
    // instead. An answer without clocks gives an empty list, not nullopt.
    while (answer != AnswerEnd) {
        const std::size_t end = answer.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view line = answer.substr(0, end);
        answer.remove_prefix(end + 1);
        std::vector<std::string> fields;
        for (;;) {
            const std::size_t tab = line.find('\t');
            // With no tab left, substr takes the rest of the line as the last field.
            std::optional<std::string> field = Unescaped(line.substr(0, tab));
            if (!field) {
                return std::nullopt;
            }
            fields.push_back(std::move(*field));
            if (tab == std::string_view::npos) {
                break;
            }
            line.remove_prefix(tab + 1);
        }
        if (fields.size() != FieldCount) {
            return std::nullopt;
        }
        LiveClock& clock = clocks.emplace_back();
        clock.TimeText = std::move(fields[0]);
        clock.InfoLine = std::move(fields[1]);
        clock.City = std::move(fields[2]);
        clock.ZoneCaption = std::move(fields[3]);
        clock.Caption = std::move(fields[4]);
        clock.Zone = std::move(fields[5]);
        clock.LocalGap = std::move(fields[6]);
        clock.NextChange = std::move(fields[7]);
        clock.ChangeSoon = fields[8] == "1";
        clock.ShowSeconds = fields[9] == "1";
    }
    return clocks;
}

} // namespace velmora
