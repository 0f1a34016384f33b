#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "clock/clock_place.h"
#include "engine/clock_settings.h"
#include "engine/clock_zone.h"
#include "engine/zone_time.h"

class QAction;
class QMenu;
class QMouseEvent;
class QKeyEvent;
class QHelpEvent;

namespace velmora {

class ClockOwner;
class TBevel;
class TLabel3D;
class TPanel;
class TThreadedTimer;

// The window of one clock: a borderless tab-shaped window with the time strip on top (activity
// strip, time text, raised edge) and the information line below it. It registers itself with its
// owner's clock list when created and takes itself out when it closes.
//
// The owner must outlive its clocks; a clock destroyed without being closed leaves the list
// quietly.
class TClockForm : public QWidget {
    Q_OBJECT
public:
    explicit TClockForm(ClockOwner& owner, QWidget* parent = nullptr);
    ~TClockForm() override;

    // Components, in the order of their creation.
    TPanel* MainPanel = nullptr;
    TPanel* TimePanel = nullptr;
    TPanel* WindowPanel = nullptr;
    TLabel3D* TimeLabel = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TPanel* InfoPanel = nullptr;
    TLabel3D* InfoLabel = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* NewClock = nullptr;
    QAction* N1 = nullptr;
    QAction* ConfigureClock = nullptr;
    QAction* AboutVelmora = nullptr;
    QAction* N3 = nullptr;
    QAction* PlanTime = nullptr;
    QAction* CopyTimes = nullptr;
    QAction* N2 = nullptr;
    QAction* CloseClock = nullptr;
    QAction* ExitVelmora = nullptr;
    TThreadedTimer* ThreadedTimer = nullptr;

    // The height of a window caption on this desktop, taken at creation: the unit of the height.
    std::int32_t CaptionHeight() const { return FCaptionHeight; }
    // The width of the time tab (activity strip and time text), fixed at creation.
    int TabWidth() const { return FTabWidth; }

    // What a screen reader says of the clock: its city and the time as shown ("Tokyo, 9:29 PM"),
    // and the information line as shown. Read from the controls when asked.
    QString AccessibleName() const;
    QString AccessibleDescription() const;
    // The information line has room on the window (a clock without a caption template shows only
    // its time strip).
    bool ShowsInformationLine() const;

    // The place that is saved (see ClockPlace); setting an edge moves the window at once.
    std::int32_t Left() const;
    std::int32_t Top() const;
    void SetLeft(std::int32_t left);
    void SetTop(std::int32_t top);
    // TimeColor and TimeFontColor are read here but changed only through SetTimeColor and
    // SetTimeFontColor, which also apply them to the window.
    engine::ClockSettings& Settings() { return FSettings; }
    const engine::ClockSettings& Settings() const { return FSettings; }
    // What the clock derives from its settings (ApplySettings): offsets and database zone.
    const engine::ClockZone& Zone() const { return FZone; }
    void SetTimeColor(engine::TColor color);
    void SetTimeFontColor(engine::TColor color);
    // Zone offset and database zone, daylight-saving rule from the Configure dialog's page (kept
    // as it is while the clock follows the time-zone database), height, one tick.
    // Throws on an unreadable zone offset or a zone without a default rule; the steps after the
    // failing one are skipped.
    void ApplySettings();
    // Waits for the time-of-day reading to change, then switches the clock's timer on.
    void StartClock();
    // Makes the window visible and brings it to the front.
    void ShowClock();
    // The first clock of a fresh installation: defaults and the Configure dialog.
    void InitNewClock();
    // Places the window at the centre of the screen with its present size.
    void CentreOnScreen();

    // Event handlers. None of them lets an exception out.
    // One tick: both texts from one clock reading. A tick of the window's own timer also sets the
    // timer's Interval so that the next tick comes just after the next possible change of the text.
    void ThreadedTimerTimer(QObject* sender);
    void FormActivate(QObject* sender);
    void FormDeactivate(QObject* sender);
    void NewClockClick(QObject* sender);
    void ConfigureClockClick(QObject* sender);
    void AboutVelmoraClick(QObject* sender);
    void PlanTimeClick(QObject* sender);  // "Plan a time…"
    void CopyTimesClick(QObject* sender); // every clock's time, for now or the plan, to the clipboard
    void CloseClockClick(QObject* sender);
    void ExitVelmoraClick(QObject* sender);
    void FormMouseDown(QObject* sender, QMouseEvent* event);
    void FormMouseMove(QObject* sender, QMouseEvent* event);
    void FormMouseUp(QObject* sender, QMouseEvent* event);
    void FormKeyUp(QObject* sender, QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateComponents();
    void CreatePopupMenu();
    void FormCreate();
    void ShapeWindow();
    QString ComputeTexts(const engine::ClockReading& reading);
    void PublishTexts();
    // Tells screen readers of a new minute (the name) or a new information line (the
    // description); between those a tick only compares the minute.
    void AnnounceTexts(const engine::ClockReading& shown);
    void OpenMenuFromKeyboard();
    // The clock that Tab (or Shift+Tab, backwards) steps to from this one; nullptr without clocks.
    TClockForm* CycleTarget(bool backwards) const;
    // After a dialog opened from this clock: the clock is the active window again, with the focus.
    void TakeFocusBack();
    // The tool tip over the information line: the clock's next change (see ClockChangeTip).
    // False when the help event is not over the information line.
    bool ShowChangeTip(const QHelpEvent& help);
    void ShowPlanLook(bool planning);
    void RunConfigureDialog();
    void FormClose(QObject* sender);
    void LayoutControls();
    void SetClientSize(int clientWidth, int clientHeight); // relayouts only on a change
    void Unregister();
    void MoveTo(QPoint place); // the place that is saved, and the window's

    ClockOwner& FOwner;
    engine::ClockSettings FSettings;
    engine::ClockZone FZone;
    std::int32_t FCaptionHeight = 0;
    int FTabWidth = 0;       // x: WindowPanel plus TimeLabel
    int FTimeLabelWidth = 0; // room for "00:00:00 PM"
    int FTimePanelHeight = 31;
    // Text widths in the window's font: "00:00:00 AM", and the information line last shown.
    int FAmWidth = 0;
    std::string FInfoText;
    std::string FInfoMark; // the plan's mark in front of the line, empty when not planning
    int FInfoWidth = -1;
    bool FInfoAnnounced = false;     // screen readers know the information line shown
    std::int64_t FSpokenMinute = -1; // the minute screen readers were last told of
    bool FRegistered = false;
    // Hidden after being shown (the clock set is hidden): ticks keep the schedule but leave the
    // texts alone until the window shows again.
    bool FHidden = false;
    bool FTextsDeferred = false;
    // The window's icon name carries its texts (see PublishTexts).
    const bool FPublishTexts;
    int FConfigureDepth = 0; // Configure dialogs of this clock that are running

    bool FMenuOnRelease = false; // a right-button press asked for the menu; it opens on the release

    ClockPlace FPlace;
    bool FDragging = false;
    std::int32_t FDragX = 0; // the grabbed point, in the window's coordinates
    std::int32_t FDragY = 0;
};

} // namespace velmora
