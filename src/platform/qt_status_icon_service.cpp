#include "platform/qt_status_icon_service.h"

#include <QCursor>
#include <QTimer>
#include <QWindow>

namespace velmora::platform {

namespace {
// The window that Qt embeds into an XEmbed tray for the icon.
const QLatin1String EmbeddedIconWindowName("QSystemTrayIconSysWindow");
// X11 button numbers.
constexpr int LeftButton = 1;
constexpr int MiddleButton = 2;
constexpr int RightButton = 3;
} // namespace

QtStatusIconService::QtStatusIconService(QObject* parent) : QObject(parent) {
    // The tray must keep working while a modal dialog runs: its menu is the way to Exit.
    ModalWatcher.OnBlockedPress = [this](QWindow* window, int button) { BlockedPress(window, button); };
    Presence = new TrayPresence(this);
    Presence->OnChange = [this] { PresenceChanged(); };
    WasPresent = Presence->Present();
}

QtStatusIconService::~QtStatusIconService() = default;

bool QtStatusIconService::Add(const QIcon& icon, const QString& tip) {
    Added = true;
    const bool present = Presence->Present();
    if (present) {
        MakeTray();
    }
    Show(icon, tip);
    return present;
}

void QtStatusIconService::MakeTray() {
    if (Tray) {
        return;
    }
    // Qt picks the StatusNotifierItem when a host is registered at this moment, else XEmbed.
    const bool hostShowsMenu = TrayPresence::StatusNotifierHostPresent();
    Tray = std::make_unique<QSystemTrayIcon>();
    connect(Tray.get(), &QSystemTrayIcon::activated, this, &QtStatusIconService::Activated);
    if (hostShowsMenu && Menu) {
        Tray->setContextMenu(Menu);
        MenuExported = true;
    }
}

void QtStatusIconService::SetMenu(QMenu* menu) {
    Menu = menu;
    if (Tray && TrayPresence::StatusNotifierHostPresent() && !MenuExported && Menu) {
        Tray->setContextMenu(Menu);
        MenuExported = true;
    }
}

bool QtStatusIconService::TrayPresent() const {
    return Presence->Present();
}

void QtStatusIconService::PresenceChanged() {
    const bool present = Presence->Present();
    if (present && Added && !Tray) {
        MakeTray();
        Show(FIcon, FTip);
    }
    if (present != WasPresent) {
        WasPresent = present;
        NotifyPresence(present);
    }
}

bool QtStatusIconService::Modify(const QIcon& icon, const QString& tip) {
    if (!Added) {
        return false;
    }
    Show(icon, tip);
    return true;
}

bool QtStatusIconService::Delete() {
    if (!Added) {
        return false;
    }
    Added = false;
    if (Tray) {
        Tray->hide();
    }
    return true;
}

QPoint QtStatusIconService::CursorPos() const {
    return QCursor::pos();
}

void QtStatusIconService::Show(const QIcon& icon, const QString& tip) {
    FIcon = icon;
    FTip = tip;
    if (!Tray) {
        return; // shown once a tray comes
    }
    Tray->setIcon(icon);
    Tray->setToolTip(tip);
    // Qt refuses to show an icon without a picture; it appears with the first modify that has one.
    if (!icon.isNull() && !Tray->isVisible()) {
        Tray->show();
    }
}

void QtStatusIconService::Activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // The click waits for one pass of the event loop: where the desktop reports both presses
        // of a double click, the double click arrives right behind the second one and goes first.
        if (ClickPending) {
            DeliverPendingClick();
        }
        ClickPending = true;
        QTimer::singleShot(0, this, &QtStatusIconService::DeliverPendingClick);
        break;
    case QSystemTrayIcon::DoubleClick:
        // A double click is left up, double click, left up. The first click has had its Trigger;
        // the second one's is waiting, or (XEmbed) was never reported and is made here.
        Notify(TrayMouseMessage::LeftDoubleClick);
        if (ClickPending) {
            DeliverPendingClick();
        } else {
            Notify(TrayMouseMessage::LeftUp);
        }
        break;
    case QSystemTrayIcon::Context:
        DeliverPendingClick();
        if (!MenuExported) {
            Notify(TrayMouseMessage::RightUp);
        }
        break;
    case QSystemTrayIcon::MiddleClick:
        DeliverPendingClick();
        Notify(TrayMouseMessage::MiddleUp);
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}

void QtStatusIconService::BlockedPress(QWindow* window, int button) {
    if (!Added || window->objectName() != EmbeddedIconWindowName) {
        return;
    }
    switch (button) {
    case LeftButton:
        Activated(QSystemTrayIcon::Trigger);
        break;
    case MiddleButton:
        Activated(QSystemTrayIcon::MiddleClick);
        break;
    case RightButton:
        Activated(QSystemTrayIcon::Context);
        break;
    default:
        break;
    }
}

void QtStatusIconService::DeliverPendingClick() {
    if (!ClickPending) {
        return;
    }
    ClickPending = false;
    Notify(TrayMouseMessage::LeftUp);
}

} // namespace velmora::platform
