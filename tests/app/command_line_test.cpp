/*
 * Checks how an argument list is turned into one action with its options, and what the version and
 * usage texts contain. A table of rows feeds ParseCommandLine and compares the action, the
 * settings path and a part of the message. Separate tests cover the fields that the table leaves
 * out: the search query and the output options. Nothing is started or opened here; the tests look
 * only at returned values.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

namespace velmora {
namespace {

using Command = CommandLine::Command;

// Arguments leaves out the program name, which the test puts in front. An empty SettingsFile means
// that no path is expected, and MessagePart is a fragment, so the wording around it may change.
struct ArgumentsRow {
    const char* Name;
    QStringList Arguments;
    Command Action;
    QString SettingsFile; // relative ones are taken from the working folder
    const char* MessagePart;
};

class ParseCommandLineTest : public testing::TestWithParam<ArgumentsRow> {};

TEST_P(ParseCommandLineTest, TellsWhatToDo) {
    const ArgumentsRow& row = GetParam();
    // The first element is the program name, as in main; without it the parser could take the
    // first option for the name.
    QStringList arguments{QStringLiteral("velmora")};
    arguments += row.Arguments;
    const CommandLine result = ParseCommandLine(arguments);
    EXPECT_EQ(result.Action, row.Action);
    // The expected path is made absolute and cleaned in the same way as the result, so "mine.reg"
    // passes from whatever folder the tests run in. An empty entry must skip this step, or it
    // would become the working folder itself.
    const QString expectedFile =
        row.SettingsFile.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(row.SettingsFile));
    EXPECT_EQ(result.SettingsFile, expectedFile);
    // Each string contains the empty string, so rows with "" as MessagePart do not check the
    // message at all.
    EXPECT_TRUE(result.Message.contains(QString::fromLatin1(row.MessagePart))) << result.Message.toStdString();
}

// The rows fix the precedence and the implied actions: help wins over print, and --follow,
// --format or --clock alone already mean print. A missing value and an empty one are different
// errors: "--settings" is answered with the option's name, "--settings=" with the demand for one
// file. Words with a single dash pass only when they are Qt options, so "-bogus" fails even after
// a valid "-reverse". The names must be unique and purely alphanumeric, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLineTest,
    testing::Values(
        ArgumentsRow{"NoneRuns", {}, Command::Run, {}, ""}, ArgumentsRow{"Help", {"--help"}, Command::Help, {}, ""},
        ArgumentsRow{"ShortHelp", {"-h"}, Command::Help, {}, ""},
        ArgumentsRow{"Version", {"--version"}, Command::Version, {}, ""},
        ArgumentsRow{"Print", {"--print"}, Command::Print, {}, ""},
        ArgumentsRow{
            "PrintAnotherFile", {"--print", "--settings", "/tmp/x/../y.reg"}, Command::Print, "/tmp/y.reg", ""},
        ArgumentsRow{"SettingsWithEquals", {"--settings=/a/b.reg"}, Command::Run, "/a/b.reg", ""},
        ArgumentsRow{"RelativeSettingsMadeAbsolute", {"--settings", "mine.reg"}, Command::Run, "mine.reg", ""},
        ArgumentsRow{"Find", {"--find", "Kiew"}, Command::Find, {}, ""},
        ArgumentsRow{"FindWithoutQuery", {"--find"}, Command::Error, {}, "find"},
        ArgumentsRow{"HelpWinsOverPrint", {"--print", "--help"}, Command::Help, {}, ""},
        ArgumentsRow{"UnknownOption", {"--bogus"}, Command::Error, {}, "bogus"},
        ArgumentsRow{"UnknownShortOption", {"-x"}, Command::Error, {}, "x"},
        ArgumentsRow{"SettingsWithoutFile", {"--settings"}, Command::Error, {}, "settings"},
        ArgumentsRow{"SettingsEmpty", {"--settings="}, Command::Error, {}, "one file"},
        ArgumentsRow{"SettingsTwice", {"--settings", "a", "--settings", "b"}, Command::Error, {}, "one file"},
        ArgumentsRow{"StrayArgument", {"clocks.reg"}, Command::Error, {}, "clocks.reg"},
        ArgumentsRow{"FollowImpliesPrint", {"--follow"}, Command::Print, {}, ""},
        ArgumentsRow{"FormatImpliesPrint", {"--format", "json"}, Command::Print, {}, ""},
        ArgumentsRow{"ClockImpliesPrint", {"--clock", "2"}, Command::Print, {}, ""},
        ArgumentsRow{"UnknownFormat", {"--follow", "--format", "xml"}, Command::Error, {}, "'xml'"},
        ArgumentsRow{"ClockTwice", {"--clock", "1", "--clock", "2"}, Command::Error, {}, "--clock"},
        ArgumentsRow{"ClockWithoutWhich", {"--clock"}, Command::Error, {}, "clock"},
        // Qt's own options are left to QApplication, and do nothing for the actions without windows.
        ArgumentsRow{"QtReverse", {"-reverse"}, Command::Run, {}, ""},
        ArgumentsRow{"QtStyle", {"-style", "Fusion"}, Command::Run, {}, ""},
        ArgumentsRow{"QtStyleWithEquals", {"-style=Fusion"}, Command::Run, {}, ""},
        ArgumentsRow{
            "QtPlatformWithOurs", {"-platform", "offscreen", "--settings", "a.reg"}, Command::Run, "a.reg", ""},
        ArgumentsRow{"QtSessionAsTheSessionManagerRestarts", {"-session", "10d2f3"}, Command::Run, {}, ""},
        ArgumentsRow{"QtOptionsWithPrint", {"--print", "-reverse", "-style", "Fusion"}, Command::Print, {}, ""},
        ArgumentsRow{"QtStyleWithoutName", {"-style"}, Command::Error, {}, "style"},
        ArgumentsRow{"UnknownSingleDashWord", {"-reverse", "-bogus"}, Command::Error, {}, "bogus"}),
    [](const testing::TestParamInfo<ArgumentsRow>& row) { return std::string(row.param.Name); });

// Both outer spaces and the non-ASCII letter must survive, so any trimming or folding is left to
// whoever uses the query.
TEST(ParseCommandLineFindTest, KeepsTheQueryAsTyped) {
    const CommandLine result =
        ParseCommandLine({QStringLiteral("velmora"), QStringLiteral("--find"), QStringLiteral(" São Paulo ")});
    EXPECT_EQ(result.Action, Command::Find);
    EXPECT_EQ(result.Query, QStringLiteral(" São Paulo "));
}

TEST(ParseCommandLineTest, CarriesTheOutputOptions) {
    // Without the options the format is already "text", so a caller need not handle an empty one.
    // ClockGiven tells whether --clock was present, which the text in Clock alone could not show
    // if it were empty.
    const CommandLine plain = ParseCommandLine({QStringLiteral("velmora"), QStringLiteral("--print")});
    EXPECT_FALSE(plain.Follow);
    EXPECT_EQ(plain.Format, QStringLiteral("text"));
    EXPECT_FALSE(plain.ClockGiven);
    // Mixes the two ways of giving a value, "--format=json" in one argument and "--clock" with its
    // value in the next. The space in "new york" stays because it lies within one argument.
    const CommandLine all =
        ParseCommandLine({QStringLiteral("velmora"), QStringLiteral("--follow"), QStringLiteral("--format=json"),
                          QStringLiteral("--clock"), QStringLiteral("new york")});
    EXPECT_EQ(all.Action, Command::Print);
    EXPECT_TRUE(all.Follow);
    EXPECT_EQ(all.Format, QStringLiteral("json"));
    EXPECT_TRUE(all.ClockGiven);
    EXPECT_EQ(all.Clock, QStringLiteral("new york"));
}

TEST(CommandLineTextsTest, VersionIsTheProjectVersion) {
    // The pattern is anchored at both ends and wants three numbers: "Velmora 1.2.3" passes,
    // "Velmora 1.2" or a suffix such as "-beta" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Velmora \\d+\\.\\d+\\.\\d+$")).match(VersionText()).hasMatch())
        << VersionText().toStdString();
}

TEST(CommandLineTextsTest, UsageNamesTheProgramAndEveryOption) {
    const QString usage = UsageText();
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: velmora [options]"))) << usage.toStdString();
    // The placeholders are part of the search, so renaming <FILE> in the usage text fails here.
    // The list is kept by hand: a new option is checked only once it is added to it.
    for (const char* option : {"--help", "--version", "--print", "--find <QUERY>", "--settings <FILE>", "--follow",
                               "--format <FORMAT>", "--clock <WHICH>"}) {
        EXPECT_TRUE(usage.contains(QString::fromLatin1(option))) << option;
    }
}

} // namespace
} // namespace velmora
