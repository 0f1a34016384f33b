#include <QApplication>
#include <QSessionManager>
#include <csignal>
#include <memory>

#include "app/application.h"
#include "app/main_form.h"
#include "platform/errors.h"
#include "platform/signal_bridge.h"

int main(int argc, char* argv[]) {
    velmora::PreferX11Platform();
    QApplication app(argc, argv);

    auto forms = std::make_unique<velmora::TApplicationForms>();
    // Logging out and termination signals save the clock set and end the program as Exit does,
    // from the moment the owner form exists (the first clock's dialog may still be open). Before
    // that nothing has been written, so an earlier signal ends the program losing nothing.
    auto endSession = [&forms] {
        if (forms && forms->MainForm)
            forms->MainForm->EndSession();
        else
            QCoreApplication::exit(0);
    };
    std::unique_ptr<velmora::platform::SignalBridge> signalBridge;
    try {
        signalBridge = std::make_unique<velmora::platform::SignalBridge>(
            std::initializer_list<int>{SIGTERM, SIGHUP, SIGINT}, [&endSession](int) { endSession(); });
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                         [&endSession](QSessionManager&) { endSession(); });
        velmora::StartApplication(*forms);
    } catch (...) {
        velmora::platform::ShowStartupFailure(velmora::platform::CurrentExceptionMessage());
        forms.reset();
        return 1;
    }
    // Exit or a signal while the first clock's dialog was open has already saved and closed
    // everything.
    if (forms->MainForm->Ending())
        return forms->MainForm->ExitCode();
    return QApplication::exec();
}
