#pragma once

#include <QList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "clock/clock_owner.h"

class QAction;
class QMenu;
class QWindow;

namespace velmora {

class PlanMode;
class TAboutForm;
class AutostartEntry;
class TClockForm;
class TConfigForm;
class TWinTray;

namespace platform {
class DesktopWatcher;
}

// Ends the program's event loop with the given exit status; tests record it instead.
using QuitFunction = std::function<void(int exitCode)>;

// The tray owner form: never shown. It carries the tray icon with its menu, keeps the list of
// open clock windows, recolours the clocks when the program gains or loses activation, and ends
// the program: it saves the clock set and closes every clock window.
class TMainForm : public QWidget, public ClockOwner {
    Q_OBJECT
public:
    // Without a quit function the application's event loop is asked to exit, queued.
    explicit TMainForm(QuitFunction quit = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The About box and the Configure dialog, created after this form; they must outlive it.
    void AttachForms(TAboutForm& aboutForm, TConfigForm& configForm);

    TWinTray* WinTray = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* ShowHideItem = nullptr;
    QAction* StartAtLoginItem = nullptr;
    QAction* ExitItem = nullptr;

    // Handlers.
    void ShowHideItemClick(QObject* sender);
    void PopupMenuPopup(QObject* sender);
    void ExitItemClick(QObject* sender);
    void StartAtLoginItemClick(QObject* sender);
    void AppActivate(QObject* sender);
    void AppDeactivate(QObject* sender);
    // The desktop session ends (the session manager's request to save, or a termination signal):
    // save and end as Exit does. Nobody is there to answer a box: a failed save is reported on
    // standard error, and the program ends anyway, with exit status 1 and the old file kept.
    void EndSession();

    // Saves the clock set, then closes every clock window and ends the program. Throws when the
    // save fails; the clocks then stay open.
    void FormClose(QObject* sender);
    void CloseAllClocks();

    // The hidden state of the clock set: the tray item reads "Show" while the clocks are hidden.
    bool ClocksHidden() const;
    void SetClocksHidden(bool hidden);

    // ClockOwner
    std::int32_t ClockCount() const override { return FClockCount; }
    const QList<TClockForm*>& ClockList() const override { return FClockList; }
    void RegisterClock(TClockForm& clock) override;
    void UnregisterClock(TClockForm& clock) override;
    TConfigForm& ConfigForm() override;
    PlanMode& Plan() override { return *FPlan; }
    void ShowAbout() override;
    void CloseOwner() override;
    void RequestQuit() override;

    // The settings file that the clock set is saved to; empty: the user's default file.
    void SetSettingsFile(std::string path) { FSettingsFile = std::move(path); }
    // The autostart entry that "Start at login" writes and removes.
    void SetAutostart(std::unique_ptr<AutostartEntry> autostart);
    AutostartEntry& Autostart() { return *FAutostart; }

    // The start-up failed to load the clock set: the program ends without a save, whatever ends
    // it, and the settings file stays as it is.
    void SetLoadFailed() { FLoadFailed = true; }
    bool LoadFailed() const { return FLoadFailed; }

    // Set once the program has been asked to end, so that a second request does nothing.
    bool Ending() const { return FEnding; }
    // The exit status the program ends with: 1 when the save at the session's end failed.
    int ExitCode() const { return FExitCode; }

    // A clock stored or left wholly outside every screen comes back inside the nearest one.
    void KeepClocksOnScreen();
    // A modal dialog that runs (perhaps minimised) comes back to the front.
    void BringBackModalDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void WatchScreens();
    void WindowDestroyed(QWindow* window);
    void EndProgram(int exitCode);
    void UpdateTrayTip();

    PlanMode* FPlan = nullptr; // a child of this form
    TAboutForm* FAboutForm = nullptr;
    TConfigForm* FConfigForm = nullptr;
    std::int32_t FClockCount = 0;
    QList<TClockForm*> FClockList;
    bool FEnding = false;
    bool FLoadFailed = false;
    int FExitCode = 0;
    bool FQuitRequested = false;
    QuitFunction FQuit;
    std::unique_ptr<platform::DesktopWatcher> FDesktopWatcher;
    std::string FSettingsFile;
    std::unique_ptr<AutostartEntry> FAutostart;
};

} // namespace velmora
