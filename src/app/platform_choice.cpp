/*
 * Settles Qt's platform and event loop through environment variables, which Qt reads as the
 * application object is created. During that start the guard puts its own message handler in
 * place: a fatal message ends the process, the others are queued until release. The previous
 * handler and the queue are shared by the whole file, so two guards must not overlap.
 */
#include "app/platform_choice.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

QByteArray Environment(const char* name) {
    return qgetenv(name);
}

// The messages held back while the platform starts, and the handler they go to afterwards.
QtMessageHandler PreviousHandler = nullptr;
QList<QString>& HeldMessages() {
    static QList<QString> messages;
    return messages;
}

void StartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray line = NoPlatformMessage().toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        // Control must not return to Qt, which would abort. _Exit runs no exit handlers or static
        // destructors and need not flush streams, hence the flush before it.
        std::_Exit(1);
    }
    HeldMessages().append(qFormatLogMessage(type, context, text));
}

} // namespace

void PreferOwnEventLoop() {
    if (Environment("QT_QPA_PLATFORMTHEME").contains("gtk")) {
        return;
    }
    // A variable that is set but empty also counts as the user's choice.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
}

QString NoPlatformMessage() {
    const QByteArray chosen = Environment("QT_QPA_PLATFORM");
    return QStringLiteral("Velmora: no display to show the clocks on (Qt platform \"%1\" did not start); run it in "
                          "an X11 or Wayland session (native Wayland needs the package qt6-wayland).")
        .arg(chosen.isEmpty() ? QStringLiteral("xcb") : QString::fromLocal8Bit(chosen));
}

void ChoosePlatform(const QString& commandLinePlatform) {
    if (!commandLinePlatform.isEmpty()) {
        // Qt reads its own option too, but not in every spelling that the command line takes.
        qputenv("QT_QPA_PLATFORM", commandLinePlatform.toLocal8Bit());
        return;
    }
    const QByteArray chosen = Environment("QT_QPA_PLATFORM");
    const bool display = !Environment("DISPLAY").isEmpty();
    const bool wayland = !Environment("WAYLAND_DISPLAY").isEmpty();
    // Without an X display the variable stays as it is, so a Wayland-only session is not sent to
    // X11.
    if (!display) {
        return;
    }
    if (chosen.isEmpty()) {
        // Qt tries the list from left to right, so Wayland is used only if xcb fails to start.
        // With DISPLAY alone the variable stays unset.
        if (wayland) {
            qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        }
        return;
    }
    // The prefix test also takes variants: "wayland-egl" becomes "xcb;wayland-egl". Other values,
    // such as "offscreen", are kept.
    if (chosen.startsWith("wayland")) {
        std::fprintf(stderr,
                     "Velmora: QT_QPA_PLATFORM=%s is set, but the clocks run on X11 (XWayland) so that they stay "
                     "where you put them; start velmora -platform wayland to run on Wayland itself.\n",
                     chosen.constData());
        std::fflush(stderr);
        qputenv("QT_QPA_PLATFORM", "xcb;" + chosen);
    }
}

PlatformStartGuard::PlatformStartGuard() {
    PreviousHandler = qInstallMessageHandler(StartHandler);
}

PlatformStartGuard::~PlatformStartGuard() {
    Release();
}

// Runs its work once, so the destructor does nothing after an explicit call. The held texts were
// formatted on arrival and go straight to standard error, not through the restored handler.
void PlatformStartGuard::Release() {
    if (!FActive) {
        return;
    }
    FActive = false;
    qInstallMessageHandler(PreviousHandler);
    for (const QString& message : HeldMessages()) {
        const QByteArray line = message.toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    }
    HeldMessages().clear();
}

} // namespace velmora
