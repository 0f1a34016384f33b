#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSessionManager>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>

#include "app/application.h"
#include "app/clocks_answer.h"
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/platform_choice.h"
#include "app/single_instance.h"
#include "app/translations.h"
#include "platform/errors.h"
#include "platform/signal_bridge.h"
#include "store/file_registry_backend.h"
#include "store/posix_file.h"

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
    if (commandLine.Action != velmora::CommandLine::Command::Run) {
        return velmora::RunWithoutWindows(commandLine);
    }

    // Clocks take a descriptor each: the soft limit of open files goes up to what the account
    // allows (the program waits with poll, never select), and a few descriptors are held back
    // for the save at the end.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    velmora::store::DescriptorReserve::Hold();

    // One running copy per settings file: a later start shows the first copy's clocks and ends.
    const QString settingsFile = SettingsFileOf(commandLine);
    std::optional<velmora::SingleInstance> instance;
    if (!settingsFile.isEmpty()) {
        instance.emplace(settingsFile, velmora::SingleInstance::RuntimeFolder());
        switch (instance->Claim()) {
        case velmora::SingleInstance::ClaimResult::Notified:
            std::puts("Velmora is already running.");
            return 0;
        case velmora::SingleInstance::ClaimResult::NoAnswer:
            std::fputs("Velmora is already running, but does not answer.\n", stderr);
            return 1;
        case velmora::SingleInstance::ClaimResult::Unguarded:
            instance.reset();
            break;
        case velmora::SingleInstance::ClaimResult::First:
            break;
        }
    }

    velmora::ChoosePlatform(commandLine.Platform);
    velmora::PreferSocketImages();
    velmora::PreferOwnEventLoop();
    velmora::PlatformStartGuard platformStart;
    QApplication app(argc, argv);
    platformStart.Release();
    velmora::InstallTranslations(app);
    const auto stopListening = qScopeGuard([&instance] {
        if (instance) {
            instance->StopListening();
        }
    });

    auto forms = std::make_unique<velmora::ApplicationForms>();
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
            // A later --print or --follow gets what the clocks show now, unsaved changes included.
            instance->SetClocksAnswer([&forms] {
                return velmora::ClocksAnswer(forms && forms->MainForm ? forms->MainForm->ClockList()
                                                                      : QList<velmora::TClockForm*>{});
            });
        }
        velmora::StartApplication(*forms, {}, QFile::encodeName(commandLine.SettingsFile).toStdString());
    } catch (...) {
        const std::string message = velmora::platform::CurrentExceptionMessage();
        // The clocks made so far go before the box: they hold descriptors and threads the box may
        // need (a start refused at the limit of open files), and none may outlive the start-up.
        // A signal while the box is up then ends its loop, with nothing saved.
        forms.reset();
        velmora::platform::ShowStartupFailure(message);
        return 1;
    }
    // Exit or a signal while the first clock's dialog was open has already saved and closed
    // everything.
    if (forms->MainForm->Ending()) {
        return forms->MainForm->ExitCode();
    }
    return QApplication::exec();
}
