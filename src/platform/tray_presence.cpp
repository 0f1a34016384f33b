#include "platform/tray_presence.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdint>
#include <cstring>

#if defined(VELMORA_HAVE_XCB) && !QT_CONFIG(xcb)
#undef VELMORA_HAVE_XCB // Qt without its X11 platform: no connection to share
#endif
#if defined(VELMORA_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace velmora::platform {

namespace {
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString WatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
constexpr int BusTimeoutMs = 2000; // a hung bus must not hold the start-up for Qt's 25 s

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#if defined(VELMORA_HAVE_XCB)
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The tray selection of the default screen (Qt's X11 plugin uses that one) and the MANAGER message
// that a tray sends to the root window when it takes the selection.
struct TrayAtoms {
    xcb_atom_t Selection = XCB_ATOM_NONE;
    xcb_atom_t Manager = XCB_ATOM_NONE;
};

const TrayAtoms& AtomsOf(xcb_connection_t* connection) {
    static TrayAtoms atoms;
    static xcb_connection_t* interned = nullptr;
    if (interned != connection) {
        atoms.Selection = Intern(connection, "_NET_SYSTEM_TRAY_S0");
        atoms.Manager = Intern(connection, "MANAGER");
        interned = connection;
    }
    return atoms;
}

bool TraySelectionOwned() {
    xcb_connection_t* connection = Connection();
    if (!connection) {
        return false;
    }
    const xcb_atom_t selection = AtomsOf(connection).Selection;
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

// Whether the X event is a tray's MANAGER announcement (Qt selects the root window's structure
// events for it, so the program receives it without asking the server anything).
bool IsTrayAnnouncement(void* message) {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    xcb_connection_t* connection = Connection();
    if (!connection) {
        return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    const TrayAtoms& atoms = AtomsOf(connection);
    return client->format == 32 && client->type == atoms.Manager && client->data.data32[1] == atoms.Selection;
}
#else
bool TraySelectionOwned() {
    return false;
}
bool IsTrayAnnouncement(void*) {
    return false;
}
#endif
} // namespace

TrayPresence::TrayPresence(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        Watcher = new QDBusServiceWatcher(WatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(Watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayPresence::Changed);
        bus.connect(WatcherService, WatcherPath, WatcherInterface, QStringLiteral("StatusNotifierHostRegistered"), this,
                    SLOT(Changed()));
        bus.connect(WatcherService, WatcherPath, WatcherInterface, QStringLiteral("StatusNotifierHostUnregistered"),
                    this, SLOT(Changed()));
    }
    if (OnX11()) {
        // An XEmbed tray that starts later announces itself; once there is one, Qt's own tray icon
        // follows it, also when it restarts.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

TrayPresence::~TrayPresence() {
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool TrayPresence::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType == "xcb_generic_event_t" && IsTrayAnnouncement(message)) {
        Changed();
    }
    return false;
}

bool TrayPresence::StatusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService)) {
        return false;
    }
    QDBusInterface watcher(WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    watcher.setTimeout(BusTimeoutMs);
    const QDBusReply<QDBusVariant> reply =
        watcher.call(QStringLiteral("Get"), WatcherInterface, QStringLiteral("IsStatusNotifierHostRegistered"));
    return reply.isValid() && reply.value().variant().toBool();
}

bool TrayPresence::EmbedTrayPresent() {
    if (!OnX11()) {
        return false;
    }
    return TraySelectionOwned();
}

void TrayPresence::Changed() {
    // Queued: the bus signal and the X event run inside Qt's own handlers.
    QTimer::singleShot(0, this, [this] {
        if (OnChange) {
            OnChange();
        }
    });
}

} // namespace velmora::platform
