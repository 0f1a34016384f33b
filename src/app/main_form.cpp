#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <stdexcept>

#include "app/about_form.h"
#include "app/app_icon.h"
#include "app/autostart.h"
#include "app/clock_set.h"
#include "app/no_tray_notice.h"
#include "app/win_tray.h"
#include "clock/clock_form.h"
#include "clock/plan_mode.h"
#include "config/config_form.h"
#include "platform/desktop_windows.h"
#include "platform/errors.h"
#include "store/clock_store.h"
#include "store/file_registry_backend.h"

namespace velmora {

namespace {
// The caption of the first tray item tells whether the clocks are hidden; it is read in the
// language of the running program, whose catalogue stays the same from start to end.
QString HideCaption() {
    return TMainForm::tr("&Hide");
}
QString ShowCaption() {
    return TMainForm::tr("&Show");
}
} // namespace

TMainForm::TMainForm(QuitFunction quit, QWidget* parent) : QWidget(parent), FQuit(std::move(quit)) {
    if (!FQuit) {
        // Queued, so that it also holds when the loop has not started yet.
        FQuit = [](int exitCode) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
        };
    }
    setWindowTitle(QStringLiteral("MainForm"));
    setGeometry(10, 416, 112, 66);

    PopupMenu = new QMenu(this);
    ShowHideItem = PopupMenu->addAction(HideCaption());
    StartAtLoginItem = PopupMenu->addAction(tr("Start at &login"));
    StartAtLoginItem->setCheckable(true);
    ExitItem = PopupMenu->addAction(tr("E&xit"));
    PopupMenu->setDefaultAction(ShowHideItem); // drawn in bold
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(PopupMenu); });
    connect(ShowHideItem, &QAction::triggered, this, [this] { ShowHideItemClick(ShowHideItem); });
    connect(StartAtLoginItem, &QAction::triggered, this, [this] { StartAtLoginItemClick(StartAtLoginItem); });
    connect(ExitItem, &QAction::triggered, this, [this] { ExitItemClick(ExitItem); });
    FAutostart = std::make_unique<AutostartEntry>(AutostartEntry::DefaultEntryPath(), AutostartEntry::ProgramPath());

    // The tray icon's properties in the order the form sets them: the icon is added at once.
    WinTray = new TWinTray(this);
    WinTray->SetActive(true);
    WinTray->SetShowDesigning(false);
    WinTray->SetIcon(VelmoraIcon());
    WinTray->SetToolTip(QStringLiteral("Velmora"));
    // A click on the icon also brings planning clocks back to now.
    WinTray->OnClick = [this](QObject* sender) {
        platform::Guarded([this] { FPlan->End(); });
        ShowHideItemClick(sender);
    };
    WinTray->SetPopupMenu(PopupMenu);
    new NoTrayNotice(*WinTray, {}, NoTrayNotice::GraceMs, this);

    FPlan = new PlanMode(*this, this);
    FPlan->OnChanged = [this] { UpdateTrayTip(); };

    FormCreate();

    // The clock windows and the dialogs keep out of the taskbar and the pager, on every workspace.
    qApp->installEventFilter(this);
    FDesktopWatcher = std::make_unique<platform::DesktopWatcher>();
    FDesktopWatcher->OnWindowDestroyed = [this](QWindow* window) { WindowDestroyed(window); };
    FDesktopWatcher->OnBlockedPress = [this](QWindow*, int) { BringBackModalDialog(); };
    WatchScreens();
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The show event of a window comes before the window is mapped.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            if (qobject_cast<TClockForm*>(widget)) {
                platform::PrepareMap(*widget, platform::DesktopRole::Clock);
            } else if (widget == static_cast<QWidget*>(FConfigForm) || widget == static_cast<QWidget*>(FAboutForm)) {
                platform::PrepareMap(*widget, platform::DesktopRole::Dialog);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::WatchScreens() {
    // Queued: a screen that goes away is still listed while its signal runs.
    auto recheck = [this] {
        QTimer::singleShot(0, this, [this] { platform::Guarded([this] { KeepClocksOnScreen(); }); });
    };
    auto watch = [this, recheck](QScreen* screen) { connect(screen, &QScreen::geometryChanged, this, recheck); };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [watch, recheck](QScreen* screen) {
        watch(screen);
        recheck();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, recheck);
}

void TMainForm::KeepClocksOnScreen() {
    const QList<QRect> screens = platform::ScreenRects();
    for (TClockForm* clock : FClockList) {
        // The stored place counts, not where a compositor may have put the window for now.
        const QRect frame(QPoint(clock->Left(), clock->Top()), clock->frameGeometry().size());
        const QPoint place = platform::VisiblePlace(frame, screens);
        if (place != frame.topLeft()) {
            clock->SetLeft(place.x());
            clock->SetTop(place.y());
        }
    }
}

void TMainForm::BringBackModalDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        return;
    }
    if (modal->isMinimized()) {
        modal->showNormal();
    }
    modal->raise();
    modal->activateWindow();
}

void TMainForm::WindowDestroyed(QWindow* window) {
    // A clock window that another program destroyed cannot be shown again: the program ends as
    // for a close from outside, with the whole set saved.
    for (TClockForm* clock : FClockList) {
        if (clock->windowHandle() == window) {
            ExitItemClick(this);
            return;
        }
    }
}

void TMainForm::SetAutostart(std::unique_ptr<AutostartEntry> autostart) {
    FAutostart = std::move(autostart);
}

void TMainForm::AttachForms(TAboutForm& aboutForm, TConfigForm& configForm) {
    FAboutForm = &aboutForm;
    FConfigForm = &configForm;
}

void TMainForm::FormCreate() {
    FClockList.clear();
    // The form is never shown, so the program has no taskbar button.
}

void TMainForm::RegisterClock(TClockForm& clock) {
    FClockList.append(&clock);
    ++FClockCount;
    UpdateTrayTip();
}

void TMainForm::UnregisterClock(TClockForm& clock) {
    FClockList.removeOne(&clock);
    --FClockCount;
    UpdateTrayTip();
}

void TMainForm::UpdateTrayTip() {
    // The first line is the program's name, or the planned time while planning; the second tells
    // how many clocks there are and whether they are hidden (screen readers read the tip too).
    QString tip = FPlan != nullptr && FPlan->Active() ? FPlan->Tip() : QStringLiteral("Velmora");
    if (FClockCount > 0) {
        const bool hidden = ClocksHidden();
        QString count;
        if (FClockCount == 1) {
            count = hidden ? tr("1 clock, hidden") : tr("1 clock");
        } else {
            count = (hidden ? tr("%1 clocks, hidden") : tr("%1 clocks")).arg(FClockCount);
        }
        tip += QLatin1Char('\n') + count;
    }
    if (tip != WinTray->ToolTip()) {
        WinTray->SetToolTip(tip);
    }
}

TConfigForm& TMainForm::ConfigForm() {
    if (!FConfigForm) {
        throw std::logic_error("The Configure dialog has not been created");
    }
    return *FConfigForm;
}

void TMainForm::ShowHideItemClick(QObject*) {
    platform::Guarded([this] {
        if (FConfigForm && FConfigForm->isVisible()) {
            BringBackModalDialog();
            return;
        }
        const bool hide = ShowHideItem->text() == HideCaption();
        ShowHideItem->setText(hide ? ShowCaption() : HideCaption());
        UpdateTrayTip();
        const QList<TClockForm*> clocks = FClockList;
        for (TClockForm* clock : clocks) {
            if (hide) {
                clock->hide();
            } else {
                clock->ShowClock(); // in list order, so the last one ends on top
            }
        }
    });
}

void TMainForm::PopupMenuPopup(QObject*) {
    ShowHideItem->setEnabled(!(FConfigForm && FConfigForm->isVisible()));
    ExitItem->setEnabled(true);
    BringBackModalDialog();
    StartAtLoginItem->setChecked(FAutostart->Enabled());
}

void TMainForm::StartAtLoginItemClick(QObject*) {
    // The item's check mark has already flipped; after a failure it shows the entry's presence.
    const bool wanted = StartAtLoginItem->isChecked();
    platform::Guarded([this, wanted] { FAutostart->SetEnabled(wanted); });
    StartAtLoginItem->setChecked(FAutostart->Enabled());
}

void TMainForm::ExitItemClick(QObject* sender) {
    if (FEnding) {
        return;
    }
    platform::Guarded([this, sender] { FormClose(sender); });
}

void TMainForm::EndSession() {
    if (FEnding) {
        return;
    }
    try {
        FormClose(this);
    } catch (...) {
        const std::string message = platform::CurrentExceptionMessage();
        std::fprintf(stderr, "Velmora: the clock set was not saved: %s\n", message.c_str());
        std::fflush(stderr);
        EndProgram(1);
    }
}

void TMainForm::FormClose(QObject*) {
    if (FLoadFailed) {
        EndProgram(1);
        return;
    }
    // A failure leaves every clock open and the program running.
    const store::StoredClockSet set = StoredSetOf(*this);
    if (FSettingsFile.empty()) {
        store::SaveClocks(set);
    } else {
        store::FileRegistryBackend backend(FSettingsFile);
        store::SaveClocks(set, backend);
    }
    EndProgram(0);
}

void TMainForm::EndProgram(int exitCode) {
    FEnding = true;
    FExitCode = exitCode;
    // A dialog that runs ends with the program (its clock closes below).
    for (QDialog* dialog : {static_cast<QDialog*>(FConfigForm), static_cast<QDialog*>(FAboutForm)}) {
        if (dialog && dialog->isVisible()) {
            dialog->reject();
        }
    }
    if (FClockCount > 0) {
        CloseAllClocks();
    }
    FClockList.clear();
    RequestQuit(); // the owner form is closed: the program ends
}

void TMainForm::CloseAllClocks() {
    // The list changes while the clocks close; walk a copy taken before the first close.
    const QList<TClockForm*> clocks = FClockList;
    for (TClockForm* clock : clocks) {
        clock->close();
    }
}

void TMainForm::AppActivate(QObject*) {
    if (auto* clock = qobject_cast<TClockForm*>(QApplication::activeWindow())) {
        clock->FormActivate(this);
    }
}

void TMainForm::AppDeactivate(QObject*) {
    if (auto* clock = qobject_cast<TClockForm*>(QApplication::activeWindow())) {
        clock->FormDeactivate(this);
        return;
    }
    const QList<TClockForm*> clocks = FClockList;
    for (TClockForm* clock : clocks) {
        clock->FormDeactivate(this);
    }
}

bool TMainForm::ClocksHidden() const {
    return ShowHideItem->text() == ShowCaption();
}

void TMainForm::SetClocksHidden(bool hidden) {
    ShowHideItem->setText(hidden ? ShowCaption() : HideCaption());
    UpdateTrayTip();
}

void TMainForm::ShowAbout() {
    if (FAboutForm) {
        FAboutForm->exec();
    }
}

void TMainForm::CloseOwner() {
    ExitItemClick(this);
}

void TMainForm::RequestQuit() {
    FEnding = true;
    if (FQuitRequested) {
        return; // the last clock's close and the owner's close both ask
    }
    FQuitRequested = true;
    FQuit(FExitCode);
}

} // namespace velmora
