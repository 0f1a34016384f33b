/*
 * Warns at most once per object that no tray is present. A one-shot timer ends the grace period,
 * and the tray's presence callback counts only after that; both lead to the same check. The text
 * then goes to the show function, by default a D-Bus notification or else a message box.
 */
#include "app/no_tray_notice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMessageBox>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

#include "app/win_tray.h"
#include "platform/errors.h"

namespace velmora {

QString NoTrayNotice::Text() {
    return tr("No system tray is running, so Velmora shows no tray icon. Each clock has its own menu (right-click "
              "the clock): Close closes that clock, Exit ends Velmora with every clock saved. The tray icon "
              "appears as soon as a tray starts.");
}

NoTrayNotice::NoTrayNotice(TWinTray& tray, ShowFunction show, int graceMs, QObject* parent)
    : QObject(parent), FTray(tray), FShow(show ? std::move(show) : ShowFunction(&NoTrayNotice::ShowOnDesktop)) {
    // Changes during the grace period are ignored, because the timer's own check reads whatever
    // state holds by then.
    FTray.OnTrayPresence = [this](QObject*) {
        if (FStarted) {
            Check();
        }
    };
    QTimer::singleShot(graceMs, this, [this] {
        FStarted = true;
        Check();
    });
}

void NoTrayNotice::Check() {
    if (FShown || FTray.TrayPresent()) {
        return;
    }
    // Set before the show function runs, so a presence change arriving meanwhile cannot bring up a
    // second notice.
    FShown = true;
    std::fprintf(stderr, "Velmora: no system tray is running; use a clock's menu (right-click it) to exit.\n");
    std::fflush(stderr);
    platform::Guarded([this] { FShow(Text()); });
}

void NoTrayNotice::ShowOnDesktop(const QString& text) {
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()->isServiceRegistered(service)) {
        QDBusMessage notify = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                                             service, QStringLiteral("Notify"));
        notify << QStringLiteral("Velmora") << 0U << QStringLiteral("velmora") << QStringLiteral("Velmora") << text
               << QStringList() << QVariantMap() << -1;
        // The reply is not awaited, so a slow notification server does not hold up the GUI thread.
        bus.call(notify, QDBus::NoBlock);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Velmora"), text, QMessageBox::Ok);
    // The box has no parent and show() returns at once, so closing it is what frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace velmora
