#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

class QMenu;

#include <functional>
#include <memory>

namespace velmora::platform {

// A mouse action on the tray icon, as the notification area reports it.
enum class TrayMouseMessage {
    Move,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
};

// The desktop's notification area as the tray component sees it: one icon with a picture and a
// tip, and the mouse actions on that icon. A double click arrives as left up, left double click,
// left up.
class StatusIconService {
public:
    using NotifyHandler = std::function<void(TrayMouseMessage)>;
    using PresenceHandler = std::function<void(bool present)>;

    virtual ~StatusIconService() = default;

    // Results say whether the desktop took the request; nobody is obliged to act on them.
    virtual bool Add(const QIcon& icon, const QString& tip) = 0;
    virtual bool Modify(const QIcon& icon, const QString& tip) = 0;
    virtual bool Delete() = 0;

    // The pointer's position in screen coordinates.
    virtual QPoint CursorPos() const = 0;

    // The receiver of the mouse actions on the icon (set by the icon's owner).
    void SetNotifyHandler(NotifyHandler handler) { Handler = std::move(handler); }

    // The icon's menu, for a tray that shows menus itself (a StatusNotifierItem host reads it over
    // DBusMenu); such a tray then reports no right click. Others leave the menu to the owner.
    virtual void SetMenu(QMenu* /*menu*/) {}

    // Whether the desktop has a tray now; the handler hears when one comes or goes.
    virtual bool TrayPresent() const { return true; }
    void SetPresenceHandler(PresenceHandler handler) { OnPresence = std::move(handler); }

protected:
    void Notify(TrayMouseMessage message) const {
        if (Handler) {
            Handler(message);
        }
    }
    void NotifyPresence(bool present) const {
        if (OnPresence) {
            OnPresence(present);
        }
    }

private:
    NotifyHandler Handler;
    PresenceHandler OnPresence;
};

// Makes the service a new tray component uses: the desktop's tray, or what a test installed.
std::unique_ptr<StatusIconService> CreateStatusIconService();

// Installs another maker of services (an empty function restores the desktop's tray); returns
// the previous one.
using StatusIconServiceFactory = std::function<std::unique_ptr<StatusIconService>()>;
StatusIconServiceFactory SetStatusIconServiceFactory(StatusIconServiceFactory factory);

} // namespace velmora::platform
