// The texts that --print and --follow write, the channel's answer, and the output loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "app/clock_output.h"
#include "app/follow_clocks.h"
#include "app/live_clock.h"
#include "engine/clock_settings.h"
#include "engine/dst.h"
#include "engine/texts.h"
#include "engine/zone_list.h"

namespace velmora {
namespace {

// Builds a clock whose texts agree with one another for a given time and city. NextChange and
// ChangeSoon stay at their defaults, so a test that needs them sets them itself. The city is
// copied rather than moved because several later fields are made from it.
LiveClock Clock(std::string time, std::string city, bool seconds = false) {
    LiveClock clock;
    clock.TimeText = std::move(time);
    clock.InfoLine = "Tuesday, December 15, 2026, (GMT) " + city;
    clock.City = city;
    clock.ZoneCaption = "(GMT) " + city;
    // The caption stays a template with $DATE unexpanded. SelectClocks is tested against such
    // templates, so the macro must not be filled in here.
    clock.Caption = "$DATE, (GMT) " + city;
    clock.Zone = clock.ZoneCaption;
    clock.LocalGap = "same time as local time";
    clock.ShowSeconds = seconds;
    return clock;
}

TEST(LiveClockChannelTest, AnswerRoundTripsEveryCharacter) {
    LiveClock odd = Clock("12:00:00 AM", "Tab\there", true);
    // The text holds a real backslash, the two characters backslash and t, a line feed and a final
    // carriage return, while City holds a real tab. An encoding that escaped tabs but not
    // backslashes would bring the pair back as a tab.
    odd.InfoLine = "back\\slash \\t not a tab\nsecond line\r";
    odd.NextChange = "Clocks go back 1 hour on Sunday 1 November 2026 at 02:00 (in 3 days)";
    odd.ChangeSoon = true;
    // The default-made clock at the end covers empty text fields, which must neither vanish nor
    // shift the fields around them.
    const std::vector<LiveClock> clocks{Clock("07:05", "Bombay"), odd, LiveClock{}};
    const std::string answer = EncodeLiveClocks(clocks);
    EXPECT_EQ(DecodeLiveClocks(answer), clocks);
    // An empty list is a valid answer: the result must hold a vector with no clocks, which differs
    // from the false result given for malformed input.
    EXPECT_EQ(DecodeLiveClocks(EncodeLiveClocks({})), std::vector<LiveClock>{});
    // Cut anywhere, or followed by anything, it is no answer.
    for (std::size_t cut = 0; cut < answer.size(); ++cut) {
        // The first cut leaves the empty string and the last one drops just the final byte, so the
        // answer must show by itself that it is complete. A reader can therefore tell a broken
        // transfer from a shorter list.
        EXPECT_FALSE(DecodeLiveClocks(answer.substr(0, cut))) << "cut at " << cut;
    }
    EXPECT_FALSE(DecodeLiveClocks(answer + "x"));
    EXPECT_FALSE(DecodeLiveClocks("show\n"));
}

// Which is the user's choice, with nullopt for none given; Cities are the expected matches in list
// order.
struct SelectRow {
    std::string Name;
    std::optional<std::string> Which;
    std::vector<std::string> Cities;
};

class SelectClocksTest : public testing::TestWithParam<SelectRow> {};

TEST_P(SelectClocksTest, ByIndexOrPartOfCityOrCaption) {
    std::vector<LiveClock> clocks{Clock("01:00", "Bombay"), Clock("02:00", "Zürich"), Clock("03:00", "New York")};
    // Only the caption now contains "Office", so the row "office" can match this clock through
    // nothing but its caption template. It also takes "(GMT)" out of this caption, so the row
    // "(gmt)" has to find the third clock by its zone caption.
    clocks[2].Caption = "Office $DATE";
    std::vector<std::string> cities;
    for (const LiveClock& clock : SelectClocks(clocks, GetParam().Which)) {
        cities.push_back(clock.City);
    }
    EXPECT_EQ(cities, GetParam().Cities);
}

// Numbers count from 1, so "1" is Bombay and "3" New York. "0" selects nothing although the time
// and information texts contain that digit: a number out of range does not fall back to a search
// in those texts. The row names become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, SelectClocksTest,
                         testing::Values(SelectRow{"AllWithoutWhich", std::nullopt, {"Bombay", "Zürich", "New York"}},
                                         SelectRow{"FirstByIndex", "1", {"Bombay"}},
                                         SelectRow{"LastByIndex", "3", {"New York"}},
                                         SelectRow{"IndexZeroIsNone", "0", {}},
                                         SelectRow{"IndexPastTheEndIsNone", "4", {}},
                                         SelectRow{"CityIgnoringCase", "bomb", {"Bombay"}},
                                         SelectRow{"NonAsciiIgnoringCase", "ZÜR", {"Zürich"}},
                                         SelectRow{"CaptionTemplate", "office", {"New York"}},
                                         SelectRow{"ZoneCaptionOfEvery", "(gmt)", {"Bombay", "Zürich", "New York"}},
                                         SelectRow{"NothingMatches", "Paris", {}}),
                         [](const testing::TestParamInfo<SelectRow>& row) { return row.param.Name; });

// The line carries no line feed of its own; the output loop's updates add it.
TEST(ClockLineTest, TextIsTimeTabInformationLine) {
    EXPECT_EQ(ClockLine(Clock("07:05", "Bombay"), OutputFormat::Text),
              "07:05\tTuesday, December 15, 2026, (GMT) Bombay");
}

TEST(ClockLineTest, JsonHasTheFourKeysEscapedForJsonAndMarkup) {
    LiveClock clock = Clock("07:05 PM", "Pacific Time (US & Canada)");
    // One sample for each kind of escaping: quotes, markup brackets, a backslash, a control
    // character and a byte that is not valid UTF-8. The space after \x01 and \xff ends the hex
    // escape; a hex digit in its place would be read as part of the number.
    clock.InfoLine = "say \"hi\" <b>\\ \x01 bad\xff end";
    clock.Zone = "America/Los_Angeles";
    clock.LocalGap = "8 hours behind local time";
    clock.NextChange = "Clocks go forward 1 hour on Sunday 14 March 2027 at 02:00 (in 89 days)";
    // Brackets and ampersands become markup entities, while quotes, backslashes and control
    // characters get JSON escapes. The stray byte 0xFF turns into U+FFFD, written as EF BF BD. The
    // tooltip's parts are joined by the two characters \n, so the output remains a single line.
    EXPECT_EQ(ClockLine(clock, OutputFormat::Json),
              "{\"text\":\"07:05 PM\",\"tooltip\":\"say \\\"hi\\\" &lt;b&gt;\\\\ \\u0001 bad\xEF\xBF\xBD end\\n"
              "Zone: America/Los_Angeles\\n8 hours behind local time\\n"
              "Clocks go forward 1 hour on Sunday 14 March 2027 at 02:00 (in 89 days)\","
              "\"class\":\"normal\",\"alt\":\"Pacific Time (US &amp; Canada)\"}");
    // The class follows the ChangeSoon flag alone, even with no change text. The tooltip must then
    // end right after the local-time line, without a dangling \n.
    clock.ChangeSoon = true;
    clock.NextChange.clear();
    const std::string soon = ClockLine(clock, OutputFormat::Json);
    EXPECT_NE(soon.find("\"class\":\"dst-soon\""), std::string::npos);
    EXPECT_NE(soon.find("local time\",\"class\""), std::string::npos) << "no line for a missing change";
}

TEST(LiveClockAtTest, NextChangeAndClassFromTheClocksOwnRule) {
    engine::ClockSettings settings;
    settings.TimeZone = 26;
    settings.TimeZoneCaption = std::string(engine::ZoneCaption(26));
    settings.CaptionString = "$DATE, ($GMT) $CITY";
    settings.DstInfo = engine::DefaultDst(26);
    settings.ShowSeconds = true;
    settings.Hour24 = true;
    // The settings are completed in this order before any reading: macros expanded first, then the
    // offsets derived into zone, which LiveClockAt takes together with the settings.
    engine::ExpandZoneMacros(settings);
    engine::ClockZone zone;
    engine::DeriveOffsets(settings, zone);
    // 20 October 2026 12:00 UTC on a machine one hour ahead of UTC: 13:00 local.
    const engine::ClockReading reading{2026, 10, 20, 2, 13, 0, 0, 0, -60};
    const LiveClock clock = LiveClockAt(settings, zone, reading);
    // 12:00 UTC less 5 hours, plus 1 hour of daylight time, is 08:00. The zone texts below keep
    // the standard offset -05:00 even while daylight time is in force, whereas the gap to 13:00
    // local counts the real 5 hours.
    EXPECT_EQ(clock.TimeText, "08:00:00");
    EXPECT_EQ(clock.InfoLine, "Tuesday, October 20, 2026, (GMT -05:00) New York");
    EXPECT_EQ(clock.City, "New York");
    EXPECT_EQ(clock.Zone, "(GMT -05:00) New York");
    EXPECT_EQ(clock.LocalGap, "5 hours behind local time");
    // The date comes from the rule put into DstInfo above, not from the system's zone data. From
    // 20 to 25 October is 5 days, near enough to set ChangeSoon.
    EXPECT_EQ(clock.NextChange, "Clocks go back 1 hour on Sunday 25 October 2026 at 03:00 (in 5 days)");
    EXPECT_TRUE(clock.ChangeSoon);
    EXPECT_TRUE(clock.ShowSeconds);
    EXPECT_TRUE(settings.DateString.empty()) << "the settings are left alone";
}

// ---- The output loop ---------------------------------------------------------------------

// Time runs only when the loop waits; the clocks are whatever the test puts up for each second.
class FakeEnvironment final : public ClockOutputEnvironment {
public:
    // The 250 ms are what make the first wait 750 ms instead of a full second.
    std::int64_t NowMs = 1'790'000'000'250; // a quarter past a whole second
    // Called once per update with the current whole second; it may throw to stand for clocks that
    // cannot be read.
    std::function<std::vector<LiveClock>(std::int64_t second)> Source;
    std::vector<std::string> Written;
    // Lengths of the waits in milliseconds, not the moments waited for.
    std::vector<std::int64_t> Waits;
    // The number of writes accepted before the output counts as closed; the default is far above
    // what these tests write.
    std::size_t WritesBeforeClose = 1000;
    int Updates = 0;
    // Ends a following loop, which would otherwise run on: WaitUntil returns false once this many
    // updates were made.
    int UpdatesBeforeEnd = 10;

    engine::ClockReading Read() override {
        engine::ClockReading reading{1970, 1, 1, 4, 0, 0, 0, 0, 0};
        const std::int64_t seconds = NowMs / 1000;
        // The whole day count goes into the day of January 1970. For the starting time that is 1 +
        // 20717 = 20718, which fits the 16 bits; the time of day comes out as 14:13:20.
        reading.Day = static_cast<std::uint16_t>(1 + seconds / 86400);
        reading.Hour = static_cast<std::int32_t>(seconds / 3600 % 24);
        reading.Minute = static_cast<std::int32_t>(seconds / 60 % 60);
        reading.Second = static_cast<std::int32_t>(seconds % 60);
        reading.Millisecond = static_cast<std::int32_t>(NowMs % 1000);
        return reading; // the carry-free day count is enough for UtcSecondsOf
    }
    std::vector<LiveClock> Clocks(const engine::ClockReading&) override {
        // Counted before Source runs, so an update that throws is counted too.
        ++Updates;
        return Source(NowMs / 1000);
    }
    bool Write(std::string_view text) override {
        // A refused text is not recorded, so Written holds only what the reader received.
        if (Written.size() >= WritesBeforeClose) {
            return false;
        }
        Written.emplace_back(text);
        return true;
    }
    bool WaitUntil(std::int64_t utcMilliseconds) override {
        // The length must be taken before the time moves on, or each wait would be recorded as
        // zero.
        Waits.push_back(utcMilliseconds - NowMs);
        NowMs = utcMilliseconds;
        return Updates < UpdatesBeforeEnd;
    }
};

TEST(ClockOutputLoopTest, FollowWritesEachVisibleChangeOnceAndWakesOnlyThen) {
    FakeEnvironment environment;
    // Seconds shown for the first updates; then the clock stops showing seconds and stands still.
    environment.Source = [start = environment.NowMs / 1000](std::int64_t second) {
        const bool seconds = second - start < 3;
        return std::vector<LiveClock>{Clock(seconds ? std::to_string(second) : "same", "Bombay", seconds)};
    };
    environment.UpdatesBeforeEnd = 6;
    std::ostringstream err;
    ClockOutputOptions options;
    options.Follow = true;
    EXPECT_EQ(RunClockOutput(options, environment, err), 0);
    // Six updates give four writes: three differing seconds, then "same" once. The last two
    // updates repeat that text and are not written.
    ASSERT_EQ(environment.Written.size(), 4u);
    for (const std::string& update : environment.Written) {
        EXPECT_EQ(std::count(update.begin(), update.end(), '\n'), 1) << "one line per update with one clock";
    }
    // To the next whole second while seconds show, then to the next whole minute.
    ASSERT_GE(environment.Waits.size(), 5u);
    EXPECT_EQ(environment.Waits[0], 750);
    EXPECT_EQ(environment.Waits[1], 1000);
    EXPECT_EQ(environment.Waits[2], 1000);
    // The fourth update falls at 14:13:23 and shows no seconds, so its wait is 37 seconds to
    // 14:14:00. From there on the waits are whole minutes.
    EXPECT_EQ(environment.Waits[3] % 1000, 0);
    EXPECT_LE(environment.Waits[3], 60'000);
    EXPECT_EQ(environment.Waits[4], 60'000);
    EXPECT_TRUE(err.str().empty());
}

TEST(ClockOutputLoopTest, ClosedOutputEndsQuietlyWithZero) {
    FakeEnvironment environment;
    // The text changes every second so that each update is written. A closed output is noticed
    // only by a write, here the third, which explains three updates for two accepted texts.
    environment.Source = [](std::int64_t second) {
        return std::vector<LiveClock>{Clock(std::to_string(second), "Bombay", true)};
    };
    environment.WritesBeforeClose = 2;
    std::ostringstream err;
    ClockOutputOptions options;
    options.Follow = true;
    options.Format = OutputFormat::Json;
    EXPECT_EQ(RunClockOutput(options, environment, err), 0);
    EXPECT_EQ(environment.Written.size(), 2u);
    EXPECT_EQ(environment.Updates, 3);
    EXPECT_TRUE(err.str().empty());
}

TEST(ClockOutputLoopTest, ClockWithoutMatchFailsAtTheStartAndStandsInLater) {
    FakeEnvironment environment;
    environment.Source = [](std::int64_t) { return std::vector<LiveClock>{Clock("01:00", "Bombay")}; };
    std::ostringstream err;
    ClockOutputOptions options;
    options.Which = "Paris";
    options.Follow = true;
    // A missing clock at the first update is an error: code 1, the reason on the error stream and
    // nothing on the output.
    EXPECT_EQ(RunClockOutput(options, environment, err), 1);
    EXPECT_EQ(err.str(), NoClockMessage("Paris") + "\n");
    EXPECT_NE(err.str().find("\"Paris\""), std::string::npos);
    EXPECT_TRUE(environment.Written.empty());

    // The running copy closes the clock that was followed: an empty update, once.
    FakeEnvironment later;
    int calls = 0;
    // The clock exists for the first update only. The counter is captured by reference and lives
    // in the test, so it outlasts the loop.
    later.Source = [&calls](std::int64_t) {
        return ++calls == 1 ? std::vector<LiveClock>{Clock("01:00", "Paris")} : std::vector<LiveClock>{};
    };
    later.UpdatesBeforeEnd = 4;
    options.Format = OutputFormat::Json;
    std::ostringstream laterErr;
    EXPECT_EQ(RunClockOutput(options, later, laterErr), 0);
    ASSERT_EQ(later.Written.size(), 2u);
    EXPECT_EQ(later.Written[1], NoClockLine("Paris", OutputFormat::Json) + "\n");
}

TEST(ClockOutputLoopTest, SeveralClocksEndEachUpdateWithAnEmptyLineAndPrintOnce) {
    FakeEnvironment environment;
    environment.Source = [](std::int64_t second) {
        return std::vector<LiveClock>{Clock(std::to_string(second), "Bombay", true), Clock("same", "Paris")};
    };
    ClockOutputOptions options;
    options.Follow = true;
    environment.UpdatesBeforeEnd = 2;
    std::ostringstream err;
    EXPECT_EQ(RunClockOutput(options, environment, err), 0);
    ASSERT_EQ(environment.Written.size(), 2u);
    // Two clock lines and the closing empty line make three line feeds, which lets a reader see
    // where an update of several clocks ends.
    EXPECT_EQ(std::count(environment.Written[0].begin(), environment.Written[0].end(), '\n'), 3);
    EXPECT_EQ(environment.Written[0].substr(environment.Written[0].size() - 2), "\n\n");

    FakeEnvironment once;
    once.Source = environment.Source;
    options.Follow = false;
    // Without Follow the loop makes one update and returns without waiting, so UpdatesBeforeEnd
    // plays no part here.
    EXPECT_EQ(RunClockOutput(options, once, err), 0);
    ASSERT_EQ(once.Written.size(), 1u);
    EXPECT_EQ(std::count(once.Written[0].begin(), once.Written[0].end(), '\n'), 2) << "--print: no empty line";
    EXPECT_TRUE(once.Waits.empty());
}

TEST(ClockOutputLoopTest, ClocksThatCannotBeHadGiveTheReasonAndOne) {
    FakeEnvironment environment;
    environment.Source = [](std::int64_t) -> std::vector<LiveClock> {
        throw std::runtime_error("/home/u/.config/velmora/registry.reg, line 3: not a REGEDIT4 file");
    };
    std::ostringstream err;
    // The exception must not leave the loop: its text is written unchanged with a line feed, and
    // the result is 1.
    EXPECT_EQ(RunClockOutput({}, environment, err), 1);
    EXPECT_EQ(err.str(), "/home/u/.config/velmora/registry.reg, line 3: not a REGEDIT4 file\n");
}

} // namespace
} // namespace velmora
