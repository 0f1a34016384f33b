#include "platform/tray_presence.h"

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
#include <string>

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
constexpr int EmbedPollMs = 1000;  // while there is no tray: how soon one that starts is seen

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#if defined(VELMORA_HAVE_XCB)
// Whether a client owns the tray selection of the default screen, "_NET_SYSTEM_TRAY_S<n>".
bool TraySelectionOwned() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return false;
    }
    static xcb_atom_t selection = XCB_ATOM_NONE;
    static xcb_connection_t* interned = nullptr;
    if (interned != connection) {
        const std::string name = "_NET_SYSTEM_TRAY_S0"; // Qt's X11 plugin uses the default screen
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        selection = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        interned = connection;
    }
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}
#else
bool TraySelectionOwned() {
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
        // An XEmbed tray that starts later is looked for while there is none; once there is one,
        // Qt's own tray icon follows it, also when it restarts.
        EmbedPoll = new QTimer(this);
        EmbedPoll->setInterval(EmbedPollMs);
        connect(EmbedPoll, &QTimer::timeout, this, [this] {
            if (EmbedTrayPresent()) {
                EmbedPoll->stop();
                Changed();
            }
        });
        if (!EmbedTrayPresent()) {
            EmbedPoll->start();
        }
    }
}

TrayPresence::~TrayPresence() = default;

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
