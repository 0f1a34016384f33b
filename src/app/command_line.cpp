#include "app/command_line.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iostream>

#include "app/print_clocks.h"

namespace velmora {

namespace {

// QCommandLineParser names the program this way when no application object exists yet.
const QString ExecutablePlaceholder = QStringLiteral("<executable_name>");
const QString ExecutableName = QStringLiteral("velmora");

struct TParser {
    QCommandLineParser Parser;
    QCommandLineOption HelpOption{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits.")};
    QCommandLineOption VersionOption{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits.")};
    QCommandLineOption PrintOption{
        QStringLiteral("print"),
        QStringLiteral("Prints the saved clocks, one line each: the time text and the information line, separated by "
                       "a tab. Opens no window.")};
    QCommandLineOption SettingsOption{
        QStringLiteral("settings"),
        QStringLiteral("Uses FILE as the settings file instead of $XDG_CONFIG_HOME/velmora/registry.reg."),
        QStringLiteral("FILE")};
    QCommandLineOption PlatformOption{
        QStringLiteral("platform"),
        QStringLiteral("Runs on Qt's platform NAME, e.g. wayland for native Wayland. By default X11 (also XWayland) is "
                       "used where there is an X display, since only there the clocks stay where they are put."),
        QStringLiteral("NAME")};

    TParser() {
        Parser.setApplicationDescription(
            QStringLiteral("Velmora keeps world clocks of any time zone on the desktop; it lives in the system tray."));
        Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Parser.addOption(HelpOption);
        Parser.addOption(VersionOption);
        Parser.addOption(PrintOption);
        Parser.addOption(SettingsOption);
        Parser.addOption(PlatformOption);
    }

    QString Usage() const {
        QString text = Parser.helpText();
        text.replace(ExecutablePlaceholder, ExecutableName);
        return text;
    }
};

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    TParser p;
    CommandLine result;
    if (!p.Parser.parse(arguments.isEmpty() ? QStringList{ExecutableName} : arguments)) {
        result.Action = CommandLine::TAction::Error;
        result.Message = p.Parser.errorText();
        return result;
    }
    if (!p.Parser.positionalArguments().isEmpty()) {
        result.Action = CommandLine::TAction::Error;
        result.Message = QStringLiteral("Unexpected argument '%1'.").arg(p.Parser.positionalArguments().first());
        return result;
    }
    if (p.Parser.isSet(p.SettingsOption)) {
        const QStringList files = p.Parser.values(p.SettingsOption);
        if (files.size() > 1 || files.first().isEmpty()) {
            result.Action = CommandLine::TAction::Error;
            result.Message = QStringLiteral("--settings takes one file name.");
            return result;
        }
        result.SettingsFile = QDir::cleanPath(QFileInfo(files.first()).absoluteFilePath());
    }
    if (p.Parser.isSet(p.PlatformOption)) {
        result.Platform = p.Parser.value(p.PlatformOption);
    }
    if (p.Parser.isSet(p.HelpOption)) {
        result.Action = CommandLine::TAction::Help;
    } else if (p.Parser.isSet(p.VersionOption)) {
        result.Action = CommandLine::TAction::Version;
    } else if (p.Parser.isSet(p.PrintOption)) {
        result.Action = CommandLine::TAction::Print;
    }
    return result;
}

QString UsageText() {
    return TParser().Usage();
}

QString VersionText() {
    return QStringLiteral("Velmora " VELMORA_VERSION);
}

QStringList ArgumentList(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

int RunWithoutWindows(const CommandLine& commandLine, int argc, char* argv[]) {
    switch (commandLine.Action) {
    case CommandLine::TAction::Help:
        Write(stdout, UsageText());
        return 0;
    case CommandLine::TAction::Version:
        Write(stdout, VersionText() + QLatin1Char('\n'));
        return 0;
    case CommandLine::TAction::Print: {
        // No display is needed: the Configure dialog that the loader fills is never shown, so the
        // offscreen platform serves.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return PrintClocks(QFile::encodeName(commandLine.SettingsFile).toStdString(), std::cout, std::cerr);
    }
    case CommandLine::TAction::Error:
        Write(stderr, commandLine.Message + QLatin1Char('\n') + UsageText());
        return 2;
    case CommandLine::TAction::Run:
        break;
    }
    return 0;
}

} // namespace velmora
