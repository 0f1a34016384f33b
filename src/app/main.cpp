#include <QApplication>
#include <QSessionManager>
#include <csignal>
#include <memory>

#include "app/application.h"
#include "app/main_form.h"
#include "app/signal_bridge.h"
#include "platform/errors.h"

int main(int argc, char* argv[]) {
    velmora::PreferX11Platform();
    QApplication app(argc, argv);

    std::unique_ptr<velmora::TApplicationForms> forms;
    std::unique_ptr<velmora::TSignalBridge> signalBridge;
    try {
        forms = velmora::StartApplication();
        // Logging out and termination signals save the clock set and end the program as Exit
        // does. Until here nothing has been written, so an earlier signal loses nothing.
        velmora::TMainForm& mainForm = *forms->MainForm;
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm,
                         [&mainForm](QSessionManager&) { mainForm.EndSession(); });
        signalBridge = std::make_unique<velmora::TSignalBridge>(std::initializer_list<int>{SIGTERM, SIGHUP, SIGINT},
                                                                [&mainForm](int) { mainForm.EndSession(); });
    } catch (...) {
        velmora::platform::ShowStartupFailure(velmora::platform::CurrentExceptionMessage());
        return 1;
    }
    // Exit chosen from the tray while the first clock's dialog was open has already saved and
    // closed everything.
    if (forms->MainForm->Ending())
        return 0;
    return QApplication::exec();
}
