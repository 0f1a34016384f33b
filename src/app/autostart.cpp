/*
 * Turns starting at login on and off by writing or deleting one desktop entry file. An object
 * holds the entry's path and the program's path, and the static methods supply the usual values
 * for both. The file's presence is the whole state: Enabled looks for it anew at each call, and
 * SetEnabled creates or removes it. EntryText makes the content, passing the program path through
 * ExecArgument, and failures leave SetEnabled as exceptions.
 */
#include "app/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace velmora {

namespace {

// An Exec argument with a reserved character is quoted, and inside the quotes '"', '`', '$' and
// '\' are escaped; '%' is doubled everywhere (it starts a field code).
QString ExecArgument(const QString& argument) {
    static const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text;
    // An empty argument would vanish from the command, so it becomes a pair of quotes.
    bool quote = argument.isEmpty();
    for (const QChar c : argument) {
        if (Reserved.contains(c)) {
            quote = true;
        }
        // These four are in Reserved too, so quote is set whenever a backslash is added: /opt/a$b
        // becomes "/opt/a\$b". A '%' alone forces no quotes: /opt/5% becomes /opt/5%%.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            text += QLatin1Char('\\');
        }
        text += c;
        if (c == QLatin1Char('%')) {
            text += QLatin1Char('%');
        }
    }
    if (!quote) {
        return text;
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

std::string Local(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

} // namespace

QString AutostartEntry::EntryPathFor(const QString& xdgConfigHome, const QString& home) {
    QString folder = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : home + QStringLiteral("/.config");
    return QDir::cleanPath(folder + QStringLiteral("/autostart/velmora.desktop"));
}

QString AutostartEntry::DefaultEntryPath() {
    return EntryPathFor(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

QString AutostartEntry::ProgramPath() {
    const QFileInfo installed(QStringLiteral(VELMORA_INSTALLED_PROGRAM));
    if (installed.isFile() && installed.isExecutable()) {
        return installed.absoluteFilePath();
    }
    const QString running = QCoreApplication::applicationFilePath();
    // Qt gives an empty path while no application object exists; the installed path then stands
    // even though the check above failed.
    return running.isEmpty() ? installed.absoluteFilePath() : running;
}

AutostartEntry::AutostartEntry(QString entryPath, QString programPath)
    : FEntryPath(std::move(entryPath)), FProgramPath(std::move(programPath)) {}

bool AutostartEntry::Enabled() const {
    return QFileInfo(FEntryPath).isFile();
}

QString AutostartEntry::EntryText() const {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Velmora\n"
                          "Comment=Keep world clocks of any time zone on the desktop\n"
                          "Exec=%1\n"
                          "Icon=velmora\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(ExecArgument(FProgramPath));
}

void AutostartEntry::SetEnabled(bool enabled) {
    const auto failed = [this, enabled](const QString& why) {
        const QString text =
            enabled
                ? QCoreApplication::translate("velmora::AutostartEntry", "Cannot write the autostart file '%1': %2")
                : QCoreApplication::translate("velmora::AutostartEntry", "Cannot remove the autostart file '%1': %2");
        // The two-argument arg() fills both places in one pass, so a "%2" within the path is left
        // alone.
        return std::runtime_error(Local(text.arg(FEntryPath, why)));
    };
    if (!enabled) {
        QFile entry(FEntryPath);
        // A missing entry counts as removed, so disabling twice is no error.
        if (entry.exists() && !entry.remove()) {
            throw failed(entry.errorString());
        }
        return;
    }
    const QString folder = QFileInfo(FEntryPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw failed(
            QCoreApplication::translate("velmora::AutostartEntry", "cannot create the folder '%1'").arg(folder));
    }
    // QSaveFile writes to a temporary file that commit() renames over the entry; leaving by a
    // throw before that discards it and keeps the old entry.
    QSaveFile file(FEntryPath);
    if (!file.open(QIODevice::WriteOnly)) {
        throw failed(file.errorString());
    }
    const QByteArray text = EntryText().toUtf8();
    if (file.write(text) != text.size() || !file.commit()) {
        throw failed(file.errorString());
    }
}

} // namespace velmora
