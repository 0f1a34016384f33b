#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

namespace velmora {
namespace {

using TAction = CommandLine::TAction;

struct ArgumentsRow {
    const char* Name;
    QStringList Arguments;
    TAction Action;
    QString SettingsFile; // relative ones are taken from the working folder
    const char* MessagePart;
};

class ParseCommandLineTest : public testing::TestWithParam<ArgumentsRow> {};

TEST_P(ParseCommandLineTest, TellsWhatToDo) {
    const ArgumentsRow& row = GetParam();
    QStringList arguments{QStringLiteral("velmora")};
    arguments += row.Arguments;
    const CommandLine result = ParseCommandLine(arguments);
    EXPECT_EQ(result.Action, row.Action);
    const QString expectedFile =
        row.SettingsFile.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(row.SettingsFile));
    EXPECT_EQ(result.SettingsFile, expectedFile);
    EXPECT_TRUE(result.Message.contains(QString::fromLatin1(row.MessagePart))) << result.Message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLineTest,
    testing::Values(
        ArgumentsRow{"NoneRuns", {}, TAction::Run, {}, ""}, ArgumentsRow{"Help", {"--help"}, TAction::Help, {}, ""},
        ArgumentsRow{"ShortHelp", {"-h"}, TAction::Help, {}, ""},
        ArgumentsRow{"Version", {"--version"}, TAction::Version, {}, ""},
        ArgumentsRow{"Print", {"--print"}, TAction::Print, {}, ""},
        ArgumentsRow{
            "PrintAnotherFile", {"--print", "--settings", "/tmp/x/../y.reg"}, TAction::Print, "/tmp/y.reg", ""},
        ArgumentsRow{"SettingsWithEquals", {"--settings=/a/b.reg"}, TAction::Run, "/a/b.reg", ""},
        ArgumentsRow{"RelativeSettingsMadeAbsolute", {"--settings", "mine.reg"}, TAction::Run, "mine.reg", ""},
        ArgumentsRow{"Find", {"--find", "Kiew"}, TAction::Find, {}, ""},
        ArgumentsRow{"FindWithoutQuery", {"--find"}, TAction::Error, {}, "find"},
        ArgumentsRow{"HelpWinsOverPrint", {"--print", "--help"}, TAction::Help, {}, ""},
        ArgumentsRow{"UnknownOption", {"--bogus"}, TAction::Error, {}, "bogus"},
        ArgumentsRow{"UnknownShortOption", {"-x"}, TAction::Error, {}, "x"},
        ArgumentsRow{"SettingsWithoutFile", {"--settings"}, TAction::Error, {}, "settings"},
        ArgumentsRow{"SettingsEmpty", {"--settings="}, TAction::Error, {}, "one file"},
        ArgumentsRow{"SettingsTwice", {"--settings", "a", "--settings", "b"}, TAction::Error, {}, "one file"},
        ArgumentsRow{"StrayArgument", {"clocks.reg"}, TAction::Error, {}, "clocks.reg"},
        ArgumentsRow{"FollowImpliesPrint", {"--follow"}, TAction::Print, {}, ""},
        ArgumentsRow{"FormatImpliesPrint", {"--format", "json"}, TAction::Print, {}, ""},
        ArgumentsRow{"ClockImpliesPrint", {"--clock", "2"}, TAction::Print, {}, ""},
        ArgumentsRow{"UnknownFormat", {"--follow", "--format", "xml"}, TAction::Error, {}, "'xml'"},
        ArgumentsRow{"ClockTwice", {"--clock", "1", "--clock", "2"}, TAction::Error, {}, "--clock"},
        ArgumentsRow{"ClockWithoutWhich", {"--clock"}, TAction::Error, {}, "clock"},
        // Qt's own options are left to QApplication, and do nothing for the actions without windows.
        ArgumentsRow{"QtReverse", {"-reverse"}, TAction::Run, {}, ""},
        ArgumentsRow{"QtStyle", {"-style", "Fusion"}, TAction::Run, {}, ""},
        ArgumentsRow{"QtStyleWithEquals", {"-style=Fusion"}, TAction::Run, {}, ""},
        ArgumentsRow{
            "QtPlatformWithOurs", {"-platform", "offscreen", "--settings", "a.reg"}, TAction::Run, "a.reg", ""},
        ArgumentsRow{"QtSessionAsTheSessionManagerRestarts", {"-session", "10d2f3"}, TAction::Run, {}, ""},
        ArgumentsRow{"QtOptionsWithPrint", {"--print", "-reverse", "-style", "Fusion"}, TAction::Print, {}, ""},
        ArgumentsRow{"QtStyleWithoutName", {"-style"}, TAction::Error, {}, "style"},
        ArgumentsRow{"UnknownSingleDashWord", {"-reverse", "-bogus"}, TAction::Error, {}, "bogus"}),
    [](const testing::TestParamInfo<ArgumentsRow>& row) { return std::string(row.param.Name); });

TEST(ParseCommandLineFindTest, KeepsTheQueryAsTyped) {
    const CommandLine result =
        ParseCommandLine({QStringLiteral("velmora"), QStringLiteral("--find"), QStringLiteral(" São Paulo ")});
    EXPECT_EQ(result.Action, TAction::Find);
    EXPECT_EQ(result.Query, QStringLiteral(" São Paulo "));
}

TEST(ParseCommandLineTest, CarriesTheOutputOptions) {
    const CommandLine plain = ParseCommandLine({QStringLiteral("velmora"), QStringLiteral("--print")});
    EXPECT_FALSE(plain.Follow);
    EXPECT_EQ(plain.Format, QStringLiteral("text"));
    EXPECT_FALSE(plain.ClockGiven);
    const CommandLine all =
        ParseCommandLine({QStringLiteral("velmora"), QStringLiteral("--follow"), QStringLiteral("--format=json"),
                          QStringLiteral("--clock"), QStringLiteral("new york")});
    EXPECT_EQ(all.Action, TAction::Print);
    EXPECT_TRUE(all.Follow);
    EXPECT_EQ(all.Format, QStringLiteral("json"));
    EXPECT_TRUE(all.ClockGiven);
    EXPECT_EQ(all.Clock, QStringLiteral("new york"));
}

TEST(CommandLineTextsTest, VersionIsTheProjectVersion) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Velmora \\d+\\.\\d+\\.\\d+$")).match(VersionText()).hasMatch())
        << VersionText().toStdString();
}

TEST(CommandLineTextsTest, UsageNamesTheProgramAndEveryOption) {
    const QString usage = UsageText();
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: velmora [options]"))) << usage.toStdString();
    for (const char* option : {"--help", "--version", "--print", "--find <QUERY>", "--settings <FILE>", "--follow",
                               "--format <FORMAT>", "--clock <WHICH>"}) {
        EXPECT_TRUE(usage.contains(QString::fromLatin1(option))) << option;
    }
}

} // namespace
} // namespace velmora
