#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "platform/component_events.h"
#include "platform/status_icon_service.h"

namespace velmora {

// Puts one icon into the desktop's notification area, keeps its picture and tip up to date, and
// turns the mouse actions on it into events and a pop-up menu at the pointer.
class TWinTray : public QObject {
    Q_OBJECT

public:
    using TTrayMouseEvent =
        std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

    static constexpr int MaxToolTipLength = 62;

    // Without a service the tray uses platform::CreateStatusIconService().
    explicit TWinTray(QObject* owner = nullptr, std::unique_ptr<platform::StatusIconService> service = nullptr);
    ~TWinTray() override;

    TWinTray(const TWinTray&) = delete;
    TWinTray& operator=(const TWinTray&) = delete;

    bool Active() const { return FActive; }
    void SetActive(bool value);

    // Only meaningful while a form is being designed, which never happens in a running program:
    // the assignment is ignored.
    bool ShowDesigning() const { return FShowDesigning; }
    void SetShowDesigning(bool value);

    const QIcon& Icon() const { return FIcon; }
    void SetIcon(const QIcon& value);

    const QString& ToolTip() const { return FToolTip; }
    void SetToolTip(const QString& value);

    QMenu* PopupMenu() const { return FPopupMenu; }
    // Also handed to a tray that shows menus itself (a StatusNotifierItem host).
    void SetPopupMenu(QMenu* menu);

    // Whether the desktop has a tray for the icon now.
    bool TrayPresent() const { return Service->TrayPresent(); }
    // Raised when a tray comes or goes.
    TNotifyEvent OnTrayPresence;

    // Raised after the icon was added with an empty tip, to ask the owner for one.
    TNotifyEvent OnHint;
    // The left button was released over the icon.
    TNotifyEvent OnClick;
    // The left button was double-clicked on the icon (between the two OnClick of the double click).
    TNotifyEvent OnDblClick;
    // The right button was released over the icon; raised after the pop-up menu has closed, with
    // the pointer's screen position read before the menu opened.
    TTrayMouseEvent OnRightClick;

protected:
    bool event(QEvent* e) override;

private:
    bool AddIcon();
    bool ModifyIcon();
    bool DeleteIcon();
    void TrayNotify(platform::TrayMouseMessage message);
    void HintRequest();
    void RightClick();

    std::unique_ptr<platform::StatusIconService> Service;
    QIcon FIcon;
    QString FToolTip;
    bool FActive = false;
    bool FShowDesigning = false;
    QPointer<QMenu> FPopupMenu;
};

} // namespace velmora
