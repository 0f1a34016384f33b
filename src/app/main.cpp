#include <QApplication>
#include <QSessionManager>
#include <csignal>

#include "app/application.h"
#include "app/main_form.h"
#include "app/signal_bridge.h"
#include "platform/errors.h"

int main(int argc, char* argv[]) {
    velmora::PreferX11Platform();
    QApplication app(argc, argv);

    std::unique_ptr<velmora::TApplicationForms> forms;
    try {
        forms = velmora::StartApplication();
    } catch (...) {
        velmora::platform::ShowStartupFailure(velmora::platform::CurrentExceptionMessage());
        return 1;
    }

    // Logging out and termination signals save the clock set and end the program as Exit does.
    velmora::TMainForm& mainForm = *forms->MainForm;
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm,
                     [&mainForm](QSessionManager&) { mainForm.EndSession(); });
    velmora::TSignalBridge signalBridge({SIGTERM, SIGHUP, SIGINT}, [&mainForm](int) { mainForm.EndSession(); });

    return QApplication::exec();
}
