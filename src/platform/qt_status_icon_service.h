#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

#include "platform/desktop_windows.h"
#include "platform/status_icon_service.h"

namespace velmora::platform {

// The desktop's tray through QSystemTrayIcon (a StatusNotifierItem or an XEmbed icon, whichever
// the desktop offers). Qt's own context menu is never set: the tray component shows its menu
// itself on a right-button release.
class QtStatusIconService final : public QObject, public StatusIconService {
    Q_OBJECT

public:
    explicit QtStatusIconService(QObject* parent = nullptr);
    ~QtStatusIconService() override;

    bool Add(const QIcon& icon, const QString& tip) override;
    bool Modify(const QIcon& icon, const QString& tip) override;
    bool Delete() override;
    QPoint CursorPos() const override;

    // Turns Qt's activation reasons into mouse messages (connected to QSystemTrayIcon::activated).
    void Activated(QSystemTrayIcon::ActivationReason reason);

    // The line printed once per program when the desktop has no tray at all.
    static const char* const NoTrayMessage;

private:
    void DeliverPendingClick();
    void Show(const QIcon& icon, const QString& tip);

    void BlockedPress(QWindow* window, int button);

    std::unique_ptr<QSystemTrayIcon> Tray; // made on the first add
    // Presses on an embedded icon while a modal dialog runs: Qt drops them, the icon takes them.
    DesktopWatcher ModalWatcher;
    bool Added = false;
    bool ClickPending = false;
};

} // namespace velmora::platform
