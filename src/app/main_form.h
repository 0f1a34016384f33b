#pragma once

#include <QList>
#include <QWidget>
#include <cstdint>

#include "clock/clock_owner.h"
#include "store/clock_set_owner.h"

class QAction;
class QMenu;

namespace velmora {

class TAboutForm;
class TClockForm;
class TConfigForm;
class TWinTray;

// The tray owner form: never shown. It carries the tray icon with its menu, keeps the list of
// open clock windows, recolours the clocks when the program gains or loses activation, and ends
// the program: it saves the clock set and closes every clock window.
class TMainForm : public QWidget, public store::ClockSetOwner, public ClockOwner {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The About box and the Configure dialog, created after this form; they must outlive it.
    void AttachForms(TAboutForm& aboutForm, TConfigForm& configForm);

    TWinTray* WinTray = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* ShowHideItem = nullptr;
    QAction* ExitItem = nullptr;

    // Handlers.
    void ShowHideItemClick(QObject* sender);
    void PopupMenuPopup(QObject* sender);
    void ExitItemClick(QObject* sender);
    void AppActivate(QObject* sender);
    void AppDeactivate(QObject* sender);
    // The desktop session ends (the session manager's request to save, or a termination signal):
    // save and end as Exit does.
    void EndSession();

    // Saves the clock set, then closes every clock window and ends the program. Throws when the
    // save fails; the clocks then stay open.
    void FormClose(QObject* sender);
    void CloseAllClocks();

    // store::ClockSetOwner
    std::int32_t ClockCount() const override { return FClockCount; }
    store::StoredClock& ClockAt(std::int32_t index) override;
    bool ClocksHidden() const override;
    void SetClocksHidden(bool hidden) override;
    store::StoredClock& CreateClock() override;
    void LoadZoneRule(std::int32_t timeZone) override;
    void LoadStoredRule(std::int32_t timeZone, const engine::DstInfo& rule) override;

    // ClockOwner (ClockCount above serves it too)
    const QList<TClockForm*>& ClockList() const override { return FClockList; }
    void RegisterClock(TClockForm& clock) override;
    void UnregisterClock(TClockForm& clock) override;
    TConfigForm& ConfigForm() override;
    void ShowAbout() override;
    void CloseOwner() override;
    void RequestQuit() override;

    // Set once the program has been asked to end, so that a second request does nothing.
    bool Ending() const { return FEnding; }

private:
    void FormCreate();

    TAboutForm* FAboutForm = nullptr;
    TConfigForm* FConfigForm = nullptr;
    std::int32_t FClockCount = 0;
    QList<TClockForm*> FClockList;
    bool FEnding = false;
};

} // namespace velmora
