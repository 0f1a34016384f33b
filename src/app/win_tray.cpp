/*
 * Keeps the icon, tip and menu of a tray entry and hands them to the status icon service. An icon
 * or tip set while the tray is inactive is only stored, and goes out when SetActive(true) adds the
 * icon; later changes go through ModifyIcon. Notifications come back through the handlers set in
 * the constructor and reach the owner's callbacks inside platform::Guarded. An icon added without
 * a tip makes the tray post itself an event, whose handling asks the owner for one.
 */
#include "app/win_tray.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/errors.h"

namespace velmora {

namespace {

// Posted to the tray itself when the icon was added without a tip.
QEvent::Type HintRequestEventType() {
    // Registered once, on the first call, so that AddIcon and event() use the same number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Lengths count UTF-16 units: a tip of 70 keeps 62, or 61 when the unit at index 61 is the first
// half of a pair.
QString CutToolTip(const QString& tip) {
    if (tip.size() <= TWinTray::MaxToolTipLength) {
        return tip;
    }
    qsizetype length = TWinTray::MaxToolTipLength;
    // Never leave half of a surrogate pair at the end.
    if (tip.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return tip.left(length);
}

} // namespace

TWinTray::TWinTray(QObject* owner, std::unique_ptr<platform::StatusIconService> service)
    : QObject(owner), Service(service ? std::move(service) : platform::CreateStatusIconService()) {
    Service->SetNotifyHandler([this](platform::TrayMouseMessage message) { TrayNotify(message); });
    Service->SetPresenceHandler([this](bool) {
        platform::Guarded([this] {
            if (OnTrayPresence) {
                OnTrayPresence(this);
            }
        });
    });
}

void TWinTray::SetPopupMenu(QMenu* menu) {
    FPopupMenu = menu;
    Service->SetMenu(menu);
}

TWinTray::~TWinTray() {
    if (FActive) {
        DeleteIcon();
    }
    // Both handlers capture this, so they are taken off before the members they use go away.
    Service->SetNotifyHandler(nullptr);
    Service->SetPresenceHandler(nullptr);
}

void TWinTray::SetActive(bool value) {
    if (value == FActive) {
        return;
    }
    FActive = value;
    if (value) {
        AddIcon();
    } else {
        DeleteIcon();
    }
}

void TWinTray::SetShowDesigning(bool /*value*/) {}

void TWinTray::SetIcon(const QIcon& value) {
    if (&value == &FIcon) {
        return;
    }
    FIcon = value;
    ModifyIcon();
}

void TWinTray::SetToolTip(const QString& value) {
    FToolTip = CutToolTip(value);
    ModifyIcon();
}

bool TWinTray::AddIcon() {
    const bool added = Service->Add(FIcon, FToolTip);
    if (FToolTip.isEmpty()) {
        // Posted rather than called, so OnHint runs from the event loop once SetActive has
        // returned; the event queue owns the event.
        QCoreApplication::postEvent(this, new QEvent(HintRequestEventType()));
    }
    return added;
}

bool TWinTray::ModifyIcon() {
    // Not a failure: the new value waits in its field for the next AddIcon.
    if (!FActive) {
        return true;
    }
    return Service->Modify(FIcon, FToolTip);
}

bool TWinTray::DeleteIcon() {
    return Service->Delete();
}

bool TWinTray::event(QEvent* e) {
    if (e->type() == HintRequestEventType()) {
        platform::Guarded([this] { HintRequest(); });
        return true;
    }
    return QObject::event(e);
}

void TWinTray::HintRequest() {
    if (OnHint) {
        OnHint(this);
    }
    // A tip set by the handler, or else the current one, reaches the desktop.
    const QString tip = FToolTip;
    SetToolTip(tip);
}

void TWinTray::TrayNotify(platform::TrayMouseMessage message) {
    // Each notification comes straight from the event loop: nothing may escape from here.
    platform::Guarded([this, message] {
        switch (message) {
        case platform::TrayMouseMessage::LeftUp:
            if (OnClick) {
                OnClick(this);
            }
            break;
        case platform::TrayMouseMessage::LeftDoubleClick:
            if (OnDblClick) {
                OnDblClick(this);
            }
            break;
        case platform::TrayMouseMessage::RightUp:
            RightClick();
            break;
        default:
            break;
        }
    });
}

void TWinTray::RightClick() {
    // Read before exec, which blocks while the menu is open and the pointer moves on.
    const QPoint pos = Service->CursorPos();
    if (QMenu* menu = FPopupMenu) {
        // The menu's aboutToShow is its OnPopup; exec returns once the menu has closed.
        const QPointer<TWinTray> self(this);
        menu->exec(pos);
        if (!self) {
            return;
        }
    }
    if (OnRightClick) {
        OnRightClick(this, Qt::RightButton, Qt::NoModifier, pos.x(), pos.y());
    }
}

} // namespace velmora
