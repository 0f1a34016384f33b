#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSessionManager>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/single_instance.h"
#include "platform/errors.h"
#include "platform/signal_bridge.h"
#include "store/file_registry_backend.h"

namespace {

// The settings file of this run; empty when none can be found (the start-up then reports that).
QString SettingsFileOf(const velmora::CommandLine& commandLine) {
    if (!commandLine.SettingsFile.isEmpty()) {
        return commandLine.SettingsFile;
    }
    try {
        return QString::fromLocal8Bit(velmora::store::DefaultRegistryFilePath());
    } catch (...) {
        return {};
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const velmora::CommandLine commandLine = velmora::ParseCommandLine(velmora::ArgumentList(argc, argv));
    if (commandLine.Action != velmora::CommandLine::TAction::Run) {
        return velmora::RunWithoutWindows(commandLine, argc, argv);
    }

    // One running copy per settings file: a later start shows the first copy's clocks and ends.
    const QString settingsFile = SettingsFileOf(commandLine);
    std::optional<velmora::TSingleInstance> instance;
    if (!settingsFile.isEmpty()) {
        instance.emplace(settingsFile, velmora::TSingleInstance::RuntimeFolder());
        switch (instance->Claim()) {
        case velmora::TSingleInstance::TClaim::Notified:
            std::puts("Velmora is already running.");
            return 0;
        case velmora::TSingleInstance::TClaim::NoAnswer:
            std::fputs("Velmora is already running, but does not answer.\n", stderr);
            return 1;
        case velmora::TSingleInstance::TClaim::Unguarded:
            instance.reset();
            break;
        case velmora::TSingleInstance::TClaim::First:
            break;
        }
    }

    velmora::PreferX11Platform();
    velmora::PreferSocketImages();
    QApplication app(argc, argv);
    const auto stopListening = qScopeGuard([&instance] {
        if (instance) {
            instance->StopListening();
        }
    });

    auto forms = std::make_unique<velmora::TApplicationForms>();
    // Logging out and termination signals save the clock set and end the program as Exit does,
    // from the moment the owner form exists (the first clock's dialog may still be open). Before
    // that nothing has been written, so an earlier signal ends the program losing nothing.
    auto endSession = [&forms] {
        if (forms && forms->MainForm) {
            forms->MainForm->EndSession();
        } else {
            QCoreApplication::exit(0);
        }
    };
    std::unique_ptr<velmora::platform::SignalBridge> signalBridge;
    try {
        signalBridge = std::make_unique<velmora::platform::SignalBridge>(
            std::initializer_list<int>{SIGTERM, SIGHUP, SIGINT}, [&endSession](int) { endSession(); });
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                         [&endSession](QSessionManager&) { endSession(); });
        // Listening from before the start-up, which may wait in the first clock's dialog: a later
        // start meanwhile is answered, and shows nothing until the clocks exist.
        if (instance) {
            instance->Listen([&forms] {
                if (forms && forms->MainForm) {
                    velmora::ShowClocksOnRequest(*forms);
                }
            });
        }
        velmora::StartApplication(*forms, {}, QFile::encodeName(commandLine.SettingsFile).toStdString());
    } catch (...) {
        velmora::platform::ShowStartupFailure(velmora::platform::CurrentExceptionMessage());
        forms.reset();
        return 1;
    }
    // Exit or a signal while the first clock's dialog was open has already saved and closed
    // everything.
    if (forms->MainForm->Ending()) {
        return forms->MainForm->ExitCode();
    }
    return QApplication::exec();
}
