/*
 * Reads the arguments into a CommandLine and carries out the actions that open no window.
 * ParseCommandLine lets the Qt parser in OptionParser split the arguments, checks the values, and
 * settles on one Action; RunWithoutWindows then switches on that Action and returns the exit
 * status. Both work before an application object exists, which is why the program's name is put in
 * by hand. The Run action is left to the caller.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/follow_clocks.h"
#include "app/print_clocks.h"
#include "places/place_finder.h"
#include "places/place_text.h"

namespace velmora {

namespace {

// QCommandLineParser names the program this way when no application object exists yet.
const QString ExecutablePlaceholder = QStringLiteral("<executable_name>");
const QString ExecutableName = QStringLiteral("velmora");

// Holds the parser together with the option objects it is asked about later, so that
// ParseCommandLine can look values up by member instead of by name. Each use builds a fresh one,
// and nothing carries over between parses.
struct OptionParser {
    QCommandLineParser Parser;
    QCommandLineOption HelpOption{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits.")};
    QCommandLineOption VersionOption{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits.")};
    QCommandLineOption PrintOption{
        QStringLiteral("print"),
        QStringLiteral("Prints the saved clocks, one line each: the time text and the information line, separated by "
                       "a tab. Opens no window.")};
    QCommandLineOption FindOption{
        QStringLiteral("find"),
        QStringLiteral("Prints the places of the world whose names match QUERY, one a line: name, country, time zone "
                       "and the time there, separated by tabs. Exits 1 when none matches. Opens no window."),
        QStringLiteral("QUERY")};
    QCommandLineOption SettingsOption{
        QStringLiteral("settings"),
        QStringLiteral("Uses FILE as the settings file instead of $XDG_CONFIG_HOME/velmora/registry.reg."),
        QStringLiteral("FILE")};
    QCommandLineOption FollowOption{
        QStringLiteral("follow"),
        QStringLiteral("Prints the clocks again at every change they show (each second for a clock showing seconds, "
                       "each minute otherwise) until ended or its output is closed. Implies --print.")};
    QCommandLineOption FormatOption{
        QStringLiteral("format"),
        QStringLiteral("text (the time, a tab, the information line) or json (one object per line with text, "
                       "tooltip, class and alt, as waybar reads it). Implies --print."),
        QStringLiteral("FORMAT")};
    QCommandLineOption ClockOption{
        QStringLiteral("clock"),
        QStringLiteral("Only the clock at this position (counted from 1), or those whose city or caption contains "
                       "WHICH, ignoring case. Implies --print."),
        QStringLiteral("WHICH")};
    QCommandLineOption PlatformOption{
        QStringLiteral("platform"),
        QStringLiteral("Runs on Qt's platform NAME, e.g. wayland for native Wayland. By default X11 (also XWayland) is "
                       "used where there is an X display, since only there the clocks stay where they are put."),
        QStringLiteral("NAME")};

    // Qt's own options (QGuiApplication's, QApplication's and the X11 platform's), which
    // QApplication takes out of the command line and acts on. They are known here so that the
    // command line is checked, and --print, --help or a wrong option answered, before any
    // application object exists; they do nothing for the actions without windows.
    std::vector<QCommandLineOption> QtOptions;

    OptionParser() {
        // These take a value. Saying so makes the parser consume the next argument: with
        // "-geometry 200x100", 200x100 would otherwise remain as a positional argument and be
        // rejected.
        for (const char* name :
             {"platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
              "geometry", "title", "icon", "session", "display", "name", "style", "stylesheet", "qmljsdebugger"}) {
            QtOptions.emplace_back(QString::fromLatin1(name), QString(), QStringLiteral("VALUE"));
        }
        for (const char* name : {"reverse", "widgetcount", "testability", "nograb", "dograb"}) {
            QtOptions.emplace_back(QString::fromLatin1(name));
        }
        Parser.setApplicationDescription(
            QStringLiteral("Velmora keeps world clocks of any time zone on the desktop; it lives in the system tray."));
        // Qt's options are commonly written with one dash. Without this mode "-style" would be
        // read as the short options s, t, y, l and e.
        Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Parser.addOption(HelpOption);
        Parser.addOption(VersionOption);
        Parser.addOption(PrintOption);
        Parser.addOption(FindOption);
        Parser.addOption(SettingsOption);
        Parser.addOption(FollowOption);
        Parser.addOption(FormatOption);
        Parser.addOption(ClockOption);
        Parser.addOption(PlatformOption);
        for (QCommandLineOption& option : QtOptions) {
            // Set before addOption, because the parser keeps its own copy of the option.
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            Parser.addOption(option);
        }
    }

    QString Usage() const {
        QString text = Parser.helpText();
        text.replace(ExecutablePlaceholder, ExecutableName);
        return text;
    }
};

// The places that match query, one a line; 1 when none does. Needs no application object.
int PrintPlaces(const std::string& query, std::ostream& out) {
    constexpr std::size_t MostPlaces = 100;
    // One moment serves the search and every line, so the times printed agree with each other.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const std::vector<places::Place> found = places::UserPlaceFinder().Find(query, MostPlaces, now);
    for (const places::Place& place : found) {
        out << places::PlaceLine(place, now) << '\n';
    }
    out.flush();
    return found.empty() ? 1 : 0;
}

// Converts to the locale's encoding and flushes at once, so the text is handed over before the
// caller goes on.
void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

// The first failed check returns at once, so an error wins over every action: "--help extra"
// reports the unexpected argument rather than the help. Action keeps its default, Run, when no
// option asks for something else.
CommandLine ParseCommandLine(const QStringList& arguments) {
    OptionParser p;
    CommandLine result;
    // parse() only reports, where process() would print and exit by itself. It takes the first
    // entry for the program's name, so an empty list is given one.
    if (!p.Parser.parse(arguments.isEmpty() ? QStringList{ExecutableName} : arguments)) {
        result.Action = CommandLine::Command::Error;
        result.Message = p.Parser.errorText();
        return result;
    }
    if (!p.Parser.positionalArguments().isEmpty()) {
        result.Action = CommandLine::Command::Error;
        result.Message = QStringLiteral("Unexpected argument '%1'.").arg(p.Parser.positionalArguments().first());
        return result;
    }
    if (p.Parser.isSet(p.SettingsOption)) {
        const QStringList files = p.Parser.values(p.SettingsOption);
        // first() has an element here: parse() fails on an option without its value, so a set
        // option has at least one. "--settings=" gives an empty one.
        if (files.size() > 1 || files.first().isEmpty()) {
            result.Action = CommandLine::Command::Error;
            result.Message = QStringLiteral("--settings takes one file name.");
            return result;
        }
        // Resolved against the working folder of this moment, so a later change of folder does not
        // matter: "../a/x.reg" in /home/u/b becomes /home/u/a/x.reg.
        result.SettingsFile = QDir::cleanPath(QFileInfo(files.first()).absoluteFilePath());
    }
    for (const QCommandLineOption* option : {&p.FormatOption, &p.ClockOption}) {
        // value() returns only the last of several values, so a repeat would silently drop the
        // earlier ones.
        if (p.Parser.values(*option).size() > 1) {
            result.Action = CommandLine::Command::Error;
            result.Message = QStringLiteral("--%1 is given more than once.").arg(option->names().constFirst());
            return result;
        }
    }
    const bool output =
        p.Parser.isSet(p.FollowOption) || p.Parser.isSet(p.FormatOption) || p.Parser.isSet(p.ClockOption);
    if (p.Parser.isSet(p.FormatOption)) {
        // Read only when given; otherwise the default "text" of the struct must stay.
        result.Format = p.Parser.value(p.FormatOption);
        if (!OutputFormatNamed(result.Format.toStdString())) {
            result.Action = CommandLine::Command::Error;
            result.Message = QStringLiteral("--format takes text or json, not '%1'.").arg(result.Format);
            return result;
        }
    }
    result.Follow = p.Parser.isSet(p.FollowOption);
    // Kept apart from Clock, which is empty both without the option and with an empty WHICH.
    result.ClockGiven = p.Parser.isSet(p.ClockOption);
    result.Clock = p.Parser.value(p.ClockOption);
    if (p.Parser.isSet(p.PlatformOption)) {
        result.Platform = p.Parser.value(p.PlatformOption);
    }
    // The order decides between actions given together: help, version, print, find. "--format json
    // --find Oslo" prints clocks, and Query stays empty.
    if (p.Parser.isSet(p.HelpOption)) {
        result.Action = CommandLine::Command::Help;
    } else if (p.Parser.isSet(p.VersionOption)) {
        result.Action = CommandLine::Command::Version;
    } else if (p.Parser.isSet(p.PrintOption) || output) {
        result.Action = CommandLine::Command::Print;
    } else if (p.Parser.isSet(p.FindOption)) {
        result.Action = CommandLine::Command::Find;
        result.Query = p.Parser.value(p.FindOption);
    }
    return result;
}

QString UsageText() {
    return OptionParser().Usage();
}

QString VersionText() {
    // Adjacent literals are joined, so VELMORA_VERSION has to be a string literal.
    return QStringLiteral("Velmora " VELMORA_VERSION);
}

QStringList ArgumentList(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// Help and Version give 0 and Error gives 2; Print and Find pass on the status of the function
// they call. Run does nothing here and gives 0.
int RunWithoutWindows(const CommandLine& commandLine) {
    switch (commandLine.Action) {
    case CommandLine::Command::Help:
        Write(stdout, UsageText());
        return 0;
    case CommandLine::Command::Version:
        Write(stdout, VersionText() + QLatin1Char('\n'));
        return 0;
    case CommandLine::Command::Print: {
        ClockOutputOptions options;
        options.Format = OutputFormatNamed(commandLine.Format.toStdString()).value_or(OutputFormat::Text);
        options.Follow = commandLine.Follow;
        // Which stays unset without --clock. A set value also changes what an empty selection
        // means at the start: a message and status 1 instead of no output.
        if (commandLine.ClockGiven) {
            options.Which = commandLine.Clock.toStdString();
        }
        // Engine and store alone, for the file as for a running copy's answer: no application
        // object, no platform plugin, no display.
        const SavedClocksLoader loadSaved = [](const std::string& file, std::ostream& problems) {
            return SavedClocks(file, &problems);
        };
        // An empty SettingsFile passes through as empty, and PrintLiveClocks then takes the
        // default path.
        return PrintLiveClocks(QFile::encodeName(commandLine.SettingsFile).toStdString(), options, loadSaved,
                               std::cerr);
    }
    case CommandLine::Command::Find:
        return PrintPlaces(commandLine.Query.toStdString(), std::cout);
    case CommandLine::Command::Error:
        Write(stderr, commandLine.Message + QLatin1Char('\n') + UsageText());
        return 2;
    case CommandLine::Command::Run:
        break;
    }
    return 0;
}

} // namespace velmora
