#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace velmora {

class TWinTray;

// Tells the user once when the desktop has no tray: none has come a few seconds after the start,
// or the one there was has gone. A tray that comes later is used by the tray icon at once; this
// notice only says where the commands are meanwhile.
class NoTrayNotice final : public QObject {
    Q_OBJECT

public:
    using ShowFunction = std::function<void(const QString& text)>;

    static QString Text();
    static constexpr int GraceMs = 5000; // a panel's tray often starts a second or two after us

    // Without a show function the notice is a desktop notification where a notification server
    // runs, else a small box.
    NoTrayNotice(TWinTray& tray, ShowFunction show = {}, int graceMs = GraceMs, QObject* parent = nullptr);

    bool Shown() const { return FShown; }

    // A desktop notification over org.freedesktop.Notifications, or a box without one.
    static void ShowOnDesktop(const QString& text);

private:
    void Check();

    TWinTray& FTray;
    ShowFunction FShow;
    bool FStarted = false;
    bool FShown = false;
};

} // namespace velmora
