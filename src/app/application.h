#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velmora {

class TAboutForm;
class TConfigForm;
class TMainForm;

// The program's three long-lived forms, created in the order of the start-up: the tray owner
// form, the About box, the Configure dialog.
struct ApplicationForms {
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TConfigForm> ConfigForm;

    ApplicationForms();
    ~ApplicationForms();
};

// On X11, sends the windows' pixels to the X server through the connection rather than through
// shared memory, unless the user chose otherwise (QT_XCB_NO_MITSHM). A repaint of pixels that were
// shown before through shared memory first waits for a round trip to the server, so that it has
// stopped reading them; a clock repaints the same few hundred pixels every second, which cost far
// less to send than that wait. Call before QApplication.
void PreferSocketImages();

// The start-up after the application object exists: title, the three forms, the activation
// handlers, the clock set from the settings file (brought onto the screens), the hint pause and
// the caption field's macro help. The forms are filled in place, so that a request to end the
// program (a signal) can reach the owner form while the first clock's dialog runs. Throws on any
// failure; the caller reports it as the last-resort failure. After a failure the owner form (when
// it was made) is marked as failed to load, so that nothing that ends the program saves its set. `quit` ends the event
// loop with an exit status; without one the application's loop is asked to exit. settingsFile: the settings file to
// load from and save to; empty for the user's default one.
void StartApplication(ApplicationForms& forms, std::function<void(int exitCode)> quit = {},
                      const std::string& settingsFile = {});
std::unique_ptr<ApplicationForms> StartApplication(std::function<void(int exitCode)> quit = {},
                                                   const std::string& settingsFile = {});

// A later start of the program asks this copy for its clocks: they are shown as the tray's Show
// shows them (also when they are shown already, which brings them to the front). While the
// Configure dialog is open, the dialog comes to the front instead.
void ShowClocksOnRequest(ApplicationForms& forms);

} // namespace velmora
