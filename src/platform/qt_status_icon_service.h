#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

#include "platform/desktop_windows.h"
#include "platform/status_icon_service.h"
#include "platform/tray_presence.h"

namespace velmora::platform {

// The desktop's tray through QSystemTrayIcon (a StatusNotifierItem or an XEmbed icon, whichever
// the desktop offers). The icon is made once a tray is there, so that a StatusNotifierItem host
// that starts after the program is still used. On a StatusNotifierItem host the menu is Qt's
// context menu, exported over DBusMenu for the host to show; on an XEmbed tray the tray component
// shows its menu itself on a right-button release.
class QtStatusIconService final : public QObject, public StatusIconService {
    Q_OBJECT

public:
    explicit QtStatusIconService(QObject* parent = nullptr);
    ~QtStatusIconService() override;

    bool Add(const QIcon& icon, const QString& tip) override;
    bool Modify(const QIcon& icon, const QString& tip) override;
    bool Delete() override;
    QPoint CursorPos() const override;
    void SetMenu(QMenu* menu) override;
    bool TrayPresent() const override;

    // Turns Qt's activation reasons into mouse messages (connected to QSystemTrayIcon::activated).
    void Activated(QSystemTrayIcon::ActivationReason reason);

private:
    void DeliverPendingClick();
    void Show(const QIcon& icon, const QString& tip);
    void MakeTray();
    void PresenceChanged();

    void BlockedPress(QWindow* window, int button);

    std::unique_ptr<QSystemTrayIcon> Tray; // made on the first add with a tray present
    TrayPresence* Presence = nullptr;
    QPointer<QMenu> Menu;
    bool MenuExported = false; // the host shows the menu: no right clicks reach the owner
    bool WasPresent = false;
    QIcon FIcon;
    QString FTip;
    // Presses on an embedded icon while a modal dialog runs: Qt drops them, the icon takes them.
    DesktopWatcher ModalWatcher;
    bool Added = false;
    bool ClickPending = false;
};

} // namespace velmora::platform
