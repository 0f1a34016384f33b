#pragma once

#include <QString>

namespace velmora {

// The XDG autostart entry that starts the program at login:
// $XDG_CONFIG_HOME/autostart/velmora.desktop (or ~/.config/autostart/velmora.desktop).
class AutostartEntry {
public:
    // The entry's path for the given XDG_CONFIG_HOME and home folder (an empty or relative
    // XDG_CONFIG_HOME does not count).
    static QString EntryPathFor(const QString& xdgConfigHome, const QString& home);
    // The entry's path for this process's environment.
    static QString DefaultEntryPath();
    // The program the entry starts: the installed binary when there is one, otherwise the running
    // one.
    static QString ProgramPath();

    AutostartEntry(QString entryPath, QString programPath);

    const QString& EntryPath() const { return FEntryPath; }
    bool Enabled() const;
    // Writes the entry (atomically) or removes it. Throws std::runtime_error naming the entry's
    // path when that fails; the entry is then as it was.
    void SetEnabled(bool enabled);

    // The entry's text, with the program path quoted for an Exec line as needed.
    QString EntryText() const;

private:
    QString FEntryPath;
    QString FProgramPath;
};

} // namespace velmora
