#include "app/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <cstdlib>

#include "app/about_form.h"
#include "app/app_icon.h"
#include "app/clock_set.h"
#include "app/macro_help.h"
#include "app/main_form.h"
#include "clock/clock_form.h"
#include "config/config_form.h"
#include "platform/errors.h"
#include "store/clock_store.h"
#include "store/file_registry_backend.h"

namespace velmora {

ApplicationForms::ApplicationForms() = default;
ApplicationForms::~ApplicationForms() {
    // Clock windows still registered (a start-up that failed after making some) go before the
    // owner form and the dialog that they use; closed ones have already left the list.
    if (MainForm) {
        const QList<TClockForm*> clocks = MainForm->ClockList();
        qDeleteAll(clocks);
    }
    ConfigForm.reset();
    AboutForm.reset();
    MainForm.reset();
}

namespace {
void StartForms(ApplicationForms& forms, std::function<void(int exitCode)> quit, const std::string& settingsFile);
} // namespace

void PreferSocketImages() {
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);
}

std::unique_ptr<ApplicationForms> StartApplication(std::function<void(int exitCode)> quit,
                                                   const std::string& settingsFile) {
    auto forms = std::make_unique<ApplicationForms>();
    StartApplication(*forms, std::move(quit), settingsFile);
    return forms;
}

void StartApplication(ApplicationForms& forms, std::function<void(int exitCode)> quit,
                      const std::string& settingsFile) {
    try {
        StartForms(forms, std::move(quit), settingsFile);
    } catch (...) {
        // Whatever ends the program now (the failure box's OK, a signal, the session's end), the
        // set it holds is not the stored one and is never saved over it.
        if (forms.MainForm) {
            forms.MainForm->SetLoadFailed();
        }
        throw;
    }
}

namespace {
void StartForms(ApplicationForms& forms, std::function<void(int exitCode)> quit, const std::string& settingsFile) {
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(VelmoraIcon());
    // The tray keeps the program alive when no clock window is visible.
    QApplication::setQuitOnLastWindowClosed(false);

    forms.MainForm = std::make_unique<TMainForm>(std::move(quit));
    forms.AboutForm = std::make_unique<TAboutForm>();
    forms.ConfigForm = std::make_unique<TConfigForm>();
    TMainForm& mainForm = *forms.MainForm;
    mainForm.AttachForms(*forms.AboutForm, *forms.ConfigForm);

    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &mainForm, [&mainForm](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            mainForm.AppActivate(qApp);
        } else {
            mainForm.AppDeactivate(qApp);
        }
    });

    mainForm.SetSettingsFile(settingsFile);
    store::StoredClockSet set;
    if (settingsFile.empty()) {
        set = store::LoadClocks();
    } else {
        store::FileRegistryBackend backend(settingsFile);
        set = store::LoadClocks(backend);
    }
    BuildClocks(mainForm, set);
    // Stored places from another screen layout; saved where they are shown.
    mainForm.KeepClocksOnScreen();

    for (QWidget* widget : forms.ConfigForm->findChildren<QWidget*>()) {
        widget->setToolTipDuration(HintHidePause);
    }
    forms.ConfigForm->SetCaptionHint(QCoreApplication::translate("velmora::MacroHelp", MacroHelpText));
}
} // namespace

void ShowClocksOnRequest(ApplicationForms& forms) {
    platform::Guarded([&forms] {
        TMainForm& mainForm = *forms.MainForm;
        if (mainForm.Ending()) {
            return;
        }
        if (forms.ConfigForm && forms.ConfigForm->isVisible()) {
            forms.ConfigForm->raise();
            forms.ConfigForm->activateWindow();
            return;
        }
        if (mainForm.ClocksHidden()) {
            mainForm.ShowHideItemClick(&mainForm);
            return;
        }
        const QList<TClockForm*> clocks = mainForm.ClockList();
        for (TClockForm* clock : clocks) {
            clock->ShowClock(); // in list order, so the last one ends on top
        }
    });
}

} // namespace velmora
