#pragma once

#include <QString>

namespace velmora {

// Chooses Qt's platform before the application object exists. Where an X display exists the
// program runs on X11 (XWayland on a Wayland desktop), also when QT_QPA_PLATFORM=wayland is set
// for the whole session, because a native Wayland client cannot place its windows and the clocks
// would not stay where the user put them; it says so once on standard error. A platform given on
// the command line (Qt's own -platform) is left to Qt. Native Wayland remains the fallback.
void ChoosePlatform(const QString& commandLinePlatform);

// Has Qt run its own event loop instead of GLib's, unless the user chose (QT_NO_GLIB) or a GTK
// platform theme, which needs GLib's, is asked for. Qt's loop wakes the GUI thread once for the
// ticks that the clocks post together; GLib's writes a wake-up for each of them. Call before the
// application object exists.
void PreferOwnEventLoop();

// While it lives, Qt's failure to start any platform ends the program with one line on standard
// error and exit status 1, instead of Qt's abort. Qt's other messages meanwhile are held back and
// printed when the platform has started.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The application object exists: messages go where they went before.
    void Release();

private:
    bool FActive = true;
};

// The line printed when no platform can start.
QString NoPlatformMessage();

} // namespace velmora
