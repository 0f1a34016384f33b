#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// What the command line asks for.
struct CommandLine {
    enum class Command {
        Run,     // the program with its tray icon and clocks
        Print,   // the clocks' texts on standard output (once, or with Follow at each change), no window
        Find,    // the places of the world that match Query, one a line, no window
        Help,    // the usage on standard output
        Version, // "Velmora 2.39.1" on standard output
        Error,   // a wrong command line: Message and the usage on standard error
    };

    Command Action = Command::Run;
    // The settings file given with --settings, made absolute; empty for the user's default file.
    QString SettingsFile;
    // The place asked for with --find.
    QString Query;
    // Qt's own -platform option (e.g. "wayland"), which also Qt reads: it overrides the choice of
    // ChoosePlatform.
    QString Platform;
    QString Message;
    // --follow, --format (Print only; "text" or "json") and --clock WHICH (empty: all clocks).
    bool Follow = false;
    QString Format = QStringLiteral("text");
    QString Clock;
    bool ClockGiven = false;
};

// Reads the program's arguments (the first one is the program itself). Needs no application
// object.
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage text that --help prints.
QString UsageText();

// "Velmora 2.39.1".
QString VersionText();

// The arguments of main() as a list.
QStringList ArgumentList(int argc, char* argv[]);

// Carries out every action but Run, without an application object, a window or a display: prints
// what it asks for and gives the exit status (2 for a wrong command line).
int RunWithoutWindows(const CommandLine& commandLine);

} // namespace velmora
