#pragma once

// The offscreen platform cannot shape, raise or place windows and says so for every window: a GUI
// test that reads the mask from the widget and needs no stacking order drops those notes.

#include <QString>
#include <QtGlobal>

namespace velmora::test {

namespace detail {
inline QtMessageHandler& PreviousMessageHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}
inline void DropPlatformNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    PreviousMessageHandler()(type, context, message);
}
} // namespace detail

// Called once, in initTestCase().
inline void QuietPlatformNotes() {
    detail::PreviousMessageHandler() = qInstallMessageHandler(&detail::DropPlatformNote);
}

} // namespace velmora::test
