#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;
class QWindow;

namespace velmora::platform {

// How a top-level window of the program sits on a desktop with a taskbar, a pager and workspaces.
enum class DesktopRole {
    Clock,  // desktop furniture: no taskbar or pager entry, on every workspace
    Dialog, // a dialog of a clock: no taskbar or pager entry of its own, on every workspace
};

// Asks the window manager for the role's states. Call while the window is not mapped, i.e. from
// its show event, before every map: a window manager drops the states of a withdrawn window. Does
// nothing where the window system has no such notions (offscreen, Wayland).
void PrepareMap(QWidget& window, DesktopRole role);

// The frame that the window manager gives (or will give) the window, zero where there is none or
// it cannot be known. Before the first map it is asked of the window manager, with a short bound.
QMargins FrameMargins(QWidget& window);

// Moves the window so that its frame is centred on the primary screen.
void CentreFrameOnScreen(QWidget& window);

// The geometries of the screens, the primary first.
QList<QRect> ScreenRects();

// Where a window with the given frame goes so that it can be seen: where it is when any part of it
// lies on a screen, otherwise the nearest place wholly inside the nearest screen (its top-left
// corner when it is larger than that screen). With no screens it stays.
QPoint VisiblePlace(const QRect& frame, const QList<QRect>& screens);

// Reports what the window system does to the program's windows behind Qt's back. Installed on
// the application while it lives; on other window systems it reports nothing. Reports still queued
// when it is destroyed are dropped.
class DesktopWatcher : public QObject, public QAbstractNativeEventFilter {
public:
    DesktopWatcher();
    ~DesktopWatcher() override;
    DesktopWatcher(const DesktopWatcher&) = delete;
    DesktopWatcher& operator=(const DesktopWatcher&) = delete;

    // Another client destroyed a window of the program that Qt still shows (Qt itself never
    // learns of it). Runs from the event loop, after the event.
    std::function<void(QWindow* window)> OnWindowDestroyed;
    // A mouse button was pressed on a window that a modal dialog blocks (Qt drops the press).
    // Runs from the event loop, after the event.
    std::function<void(QWindow* window, int button)> OnBlockedPress;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace velmora::platform
