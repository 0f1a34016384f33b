/*
 * Places top-level windows on the desktop and talks to the X server about them over Qt's own
 * connection. Before a window is mapped, its hints are written and its frame size can be asked of
 * the window manager, which centring needs to count the frame in. A native event filter notices
 * windows destroyed from outside and presses on windows that a modal one blocks, and reports both
 * through queued callbacks. Built without xcb, the hints and the filter do nothing and frame sizes
 * come from Qt alone.
 */
#include "platform/desktop_windows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/metrics.h"

#if defined(VELMORA_HAVE_XCB) && !QT_CONFIG(xcb)
#undef VELMORA_HAVE_XCB // Qt without its X11 platform: no connection to share
#endif
#if defined(VELMORA_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace velmora::platform {

namespace {

#if defined(VELMORA_HAVE_XCB)

// The atoms of the window manager hints, interned once per connection.
struct Atoms {
    // InternedAtoms fills these by position, so their order must stay that of its list of names.
    xcb_atom_t State = XCB_ATOM_NONE;
    xcb_atom_t SkipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t SkipPager = XCB_ATOM_NONE;
    xcb_atom_t Sticky = XCB_ATOM_NONE;
    xcb_atom_t Desktop = XCB_ATOM_NONE;
    xcb_atom_t RequestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t FrameExtents = XCB_ATOM_NONE;
};

constexpr std::uint32_t AllDesktops = 0xFFFFFFFF;

// The connection belongs to Qt and must not be closed here. It is null without a GUI application
// or when Qt runs on a platform other than X11, so callers check it first.
xcb_connection_t* Connection() {
    auto* app = qGuiApp;
    if (!app) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Keeps the atoms of the last connection seen and asks the server again only when the connection
// differs. The cache has no lock, so calls must not overlap on several threads.
const Atoms& InternedAtoms(xcb_connection_t* connection) {
    static xcb_connection_t* interned = nullptr;
    static Atoms atoms;
    if (interned == connection) {
        return atoms;
    }
    const std::array<const char*, 7> names{
        "_NET_WM_STATE",   "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY",
        "_NET_WM_DESKTOP", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    // All requests go out before the first reply is awaited, which costs about one round trip
    // instead of seven.
    for (std::size_t i = 0; i < names.size(); ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, names.size()> found{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        // A failed request leaves XCB_ATOM_NONE, which callers test for; it is cached like a real
        // atom and not asked for again.
        found[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    atoms = {found[0], found[1], found[2], found[3], found[4], found[5], found[6]};
    interned = connection;
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return root;
}

// Reads a property of 32-bit items; empty when it is absent.
std::vector<std::uint32_t> ReadProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                        xcb_atom_t type) {
    std::vector<std::uint32_t> items;
    // Reads at most 1024 items of 32 bits; anything longer is cut off there.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == type) {
        // The value length counts bytes, so 12 bytes give 3 items.
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        items.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return items;
}

// The X Input extension's button press (version 2): the event's layout on the wire, with the
// button number and the window it was pressed on.
constexpr std::uint16_t InputButtonPress = 4;
// Byte positions from the start of the event: 10 bytes up to and including the event type, 2 of
// device id and 4 of time put the button at 16; the button and the root window, 4 bytes each, put
// the event window at 24.
constexpr std::size_t InputDetailOffset = 16;
constexpr std::size_t InputEventWindowOffset = 24;

// Asks the server once per connection and remembers the answer, even a failed one. The result is 0
// when the extension is absent, which matches no extension's events, as their opcodes start at
// 128.
std::uint8_t InputExtensionOpcode() {
    static xcb_connection_t* asked = nullptr;
    static std::uint8_t opcode = 0;
    xcb_connection_t* connection = Connection();
    if (!connection || asked == connection) {
        return opcode;
    }
    asked = connection;
    const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
    opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

#endif

} // namespace

// Must run before the window is shown: once it is mapped, the window manager owns the state
// property and changes have to be requested by message.
void PrepareMap(QWidget& window, DesktopRole role) {
#if defined(VELMORA_HAVE_XCB)
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow()) {
        return;
    }
    // winId() creates the native window if there is none yet, so the hints have something to be
    // stored on.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms& atoms = InternedAtoms(connection);
    if (atoms.State == XCB_ATOM_NONE) {
        return;
    }
    // The window is withdrawn, so its state is the client's to write; the states that Qt writes
    // itself when it maps the window are merged into these.
    std::vector<std::uint32_t> states = ReadProperty(connection, id, atoms.State, XCB_ATOM_ATOM);
    // Adds only what is missing: a list holding just the sticky state ends as sticky, skip
    // taskbar, skip pager. The write below replaces the whole property, so states left out here
    // would be lost.
    for (xcb_atom_t wanted : {atoms.SkipTaskbar, atoms.SkipPager, atoms.Sticky}) {
        if (std::find(states.begin(), states.end(), wanted) == states.end()) {
            states.push_back(wanted);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.State, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.Desktop, XCB_ATOM_CARDINAL, 32, 1, &AllDesktops);
    xcb_flush(connection);
    (void)role; // both roles ask for the same states today
#else
    (void)window;
    (void)role;
#endif
}

// Takes Qt's margins when it has them and otherwise asks the window manager, blocking for 25 waits
// of 4 ms, about 100 ms, if no answer comes. Null margins mean that no frame is known.
QMargins FrameMargins(QWidget& window) {
    if (QWindow* handle = window.windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull()) {
            return known;
        }
    }
#if defined(VELMORA_HAVE_XCB)
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow() || window.isVisible()) {
        return {};
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms& atoms = InternedAtoms(connection);
    if (atoms.RequestFrameExtents == XCB_ATOM_NONE) {
        return {};
    }
    const xcb_window_t root = RootOf(connection, id);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atoms.RequestFrameExtents;
    // The message goes to the root window with both substructure masks because that is where a
    // window manager listens; the window it concerns is named inside the message.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    // The window manager answers by setting the property; without one nothing comes.
    constexpr int Tries = 25;
    for (int i = 0; i < Tries; ++i) {
        const std::vector<std::uint32_t> extents = ReadProperty(connection, id, atoms.FrameExtents, XCB_ATOM_CARDINAL);
        if (extents.size() == 4) {
            auto side = [](std::uint32_t v) { return static_cast<int>(std::min<std::uint32_t>(v, 1000)); };
            // The property lists left, right, top, bottom, while QMargins takes left, top, right,
            // bottom: {1, 2, 30, 4} becomes (1, 30, 2, 4).
            return {side(extents[0]), side(extents[2]), side(extents[1]), side(extents[3])};
        }
        QThread::msleep(4);
    }
#endif
    return {};
}

void CentreFrameOnScreen(QWidget& window) {
    const QMargins frame = FrameMargins(window);
    const QPoint corner = CentredOnScreen(window.size().grownBy(frame));
    // Qt places a window by its frame once it knows the frame, and by its client area before.
    const QWindow* handle = window.windowHandle();
    // Qt is asked again because the margins may have come from the property while Qt still knows
    // none. With a corner of (100, 80) and a frame of 4 left and 30 top, the window then moves to
    // (104, 110).
    const bool qtKnowsFrame = handle && !handle->frameMargins().isNull();
    window.move(qtKnowsFrame ? corner : corner + QPoint(frame.left(), frame.top()));
}

// The primary screen comes first, so VisiblePlace prefers it when two screens are equally near.
QList<QRect> ScreenRects() {
    QList<QRect> rects;
    if (!qGuiApp) {
        return rects;
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        rects.append(primary->geometry());
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            rects.append(screen->geometry());
        }
    }
    return rects;
}

// Any overlap with a screen, even one pixel, leaves the position alone. Otherwise the window moves
// fully onto the nearest screen: 200x100 at (2000, 500) beside a 1920x1080 screen at the origin
// lands at (1720, 500).
QPoint VisiblePlace(const QRect& frame, const QList<QRect>& screens) {
    const QRect window = frame.isEmpty() ? QRect(frame.topLeft(), QSize(1, 1)) : frame;
    for (const QRect& screen : screens) {
        if (screen.intersects(window)) {
            return frame.topLeft();
        }
    }
    const QRect* nearest = nullptr;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    for (const QRect& screen : screens) {
        // Distance between the two rectangles along each axis, zero where they overlap on it.
        const std::int64_t dx = std::max<std::int64_t>(
            {0, std::int64_t{screen.left()} - window.right(), std::int64_t{window.left()} - screen.right()});
        const std::int64_t dy = std::max<std::int64_t>(
            {0, std::int64_t{screen.top()} - window.bottom(), std::int64_t{window.top()} - screen.bottom()});
        // The squared distance orders the screens just as well, so no root is taken.
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest) {
        return frame.topLeft();
    }
    // The start is applied last so that it wins: a length of 2500 in a span of 1920 gives min
    // -580, then max 0, and the top-left corner stays visible.
    auto fit = [](int position, int length, int start, int span) {
        // Inside [start, start + span - length]; the start when it does not fit.
        return std::max(start, std::min(position, start + span - length));
    };
    return {fit(window.x(), window.width(), nearest->x(), nearest->width()),
            fit(window.y(), window.height(), nearest->y(), nearest->height())};
}

// The application must exist by now; without one the filter is not installed, and nothing installs
// it later.
DesktopWatcher::DesktopWatcher() {
    if (auto* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(this);
    }
#if defined(VELMORA_HAVE_XCB)
    InputExtensionOpcode(); // asked now, not in the middle of an event
#endif
}

DesktopWatcher::~DesktopWatcher() {
    if (auto* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

// Only observes: it returns false throughout, so Qt still handles each event itself.
bool DesktopWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if defined(VELMORA_HAVE_XCB)
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; masking it off lets them count like the
    // server's own.
    const std::uint8_t kind = event->response_type & 0x7f;
    auto windowWithId = [](xcb_window_t id) -> QWindow* {
        for (QWindow* window : QGuiApplication::allWindows()) {
            // handle() is tested first because winId() would create a native window for one that
            // has none.
            if (window->handle() && static_cast<xcb_window_t>(window->winId()) == id) {
                return window;
            }
        }
        return nullptr;
    };
    if (kind == XCB_DESTROY_NOTIFY && OnWindowDestroyed) {
        // The server also reports a destruction to those watching the parent; only the report
        // addressed to the window itself counts, so that one destruction gives one call.
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        // Qt destroys its native window only after the window object has let go of it, so a
        // window that still carries the id was destroyed by someone else.
        if (destroyed->event == destroyed->window) {
            if (QWindow* window = windowWithId(destroyed->window)) {
                QPointer<QWindow> guard(window);
                QMetaObject::invokeMethod(
                    this,
                    [this, guard] {
                        // By the time the queued call runs, the window may be gone or the callback
                        // cleared, so both are checked again.
                        if (guard && OnWindowDestroyed) {
                            OnWindowDestroyed(guard);
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
    } else if (OnBlockedPress) {
        xcb_window_t target = XCB_WINDOW_NONE;
        int button = 0;
        if (kind == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            target = press->event;
            button = press->detail;
        } else if (kind == XCB_GE_GENERIC) {
            // Qt takes the pointer through the X Input extension (version 2) where the server has it.
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            // Other extensions share the generic event kind, so the opcode has to match before the
            // type means anything.
            if (generic->extension == InputExtensionOpcode() && generic->event_type == InputButtonPress) {
                const auto* raw = reinterpret_cast<const std::uint8_t*>(event);
                std::uint32_t detail = 0;
                std::memcpy(&detail, raw + InputDetailOffset, sizeof detail);
                std::memcpy(&target, raw + InputEventWindowOffset, sizeof target);
                button = static_cast<int>(detail);
            }
        }
        // The modal window is looked up now, since it may have closed before the queued call runs.
        // Its own children, windows transient for it and popups are not blocked and are left out.
        QWindow* modal = QGuiApplication::modalWindow();
        QWindow* window = target != XCB_WINDOW_NONE ? windowWithId(target) : nullptr;
        if (modal && window && window != modal && !modal->isAncestorOf(window, QWindow::IncludeTransients) &&
            window->type() != Qt::Popup) {
            QPointer<QWindow> guard(window);
            QMetaObject::invokeMethod(
                this,
                [this, guard, button] {
                    if (guard && OnBlockedPress) {
                        OnBlockedPress(guard, button);
                    }
                },
                Qt::QueuedConnection);
        }
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

} // namespace velmora::platform
