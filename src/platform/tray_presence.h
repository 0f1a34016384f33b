#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QDBusServiceWatcher;

namespace velmora::platform {

// Whether the desktop has a tray at the moment, and when that changes: a StatusNotifierItem host
// on the session bus (waybar, KDE Plasma, GNOME with its extension, ...) or an XEmbed tray on the X
// display (trayer, tint2, ...). Asked without QSystemTrayIcon, which decides once per program and
// would never use a StatusNotifierItem host that starts after it.
class TrayPresence final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit TrayPresence(QObject* parent = nullptr);
    ~TrayPresence() override;

    static bool StatusNotifierHostPresent();
    static bool EmbedTrayPresent();
    bool Present() const { return StatusNotifierHostPresent() || EmbedTrayPresent(); }

    // Runs from the event loop whenever a tray may have come or gone.
    std::function<void()> OnChange;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private slots:
    void Changed();

private:
    QDBusServiceWatcher* Watcher = nullptr;
};

} // namespace velmora::platform
