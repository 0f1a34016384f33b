#pragma once

#include <memory>

namespace velmora {

class TAboutForm;
class TConfigForm;
class TMainForm;

// The program's three long-lived forms, created in the order of the start-up: the tray owner
// form, the About box, the Configure dialog.
struct TApplicationForms {
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TConfigForm> ConfigForm;

    TApplicationForms();
    ~TApplicationForms();
};

// Prefers the X11 platform plugin on a Wayland session that also offers X11: clock positions are
// the program's job, and a Wayland client cannot place its own windows. Call before QApplication.
void PreferX11Platform();

// The start-up after the application object exists: title, the three forms, the activation
// handlers, the clock set from the settings file, the hint pause and the caption field's macro
// help. Throws on any failure; the caller reports it as the last-resort failure.
std::unique_ptr<TApplicationForms> StartApplication();

} // namespace velmora
