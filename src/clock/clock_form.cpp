#include "clock/clock_form.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QScopeGuard>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <string>

#include "clock/bevel.h"
#include "clock/clock_accessible.h"
#include "clock/clock_owner.h"
#include "clock/copy_times.h"
#include "clock/label3d.h"
#include "clock/panel.h"
#include "clock/plan_mode.h"
#include "clock/plan_time_dialog.h"
#include "clock/threaded_timer.h"
#include "clock/tick_schedule.h"
#include "config/config_form.h"
#include "engine/clock_texts.h"
#include "engine/dst.h"
#include "engine/next_change.h"
#include "engine/texts.h"
#include "engine/zone_list.h"
#include "engine/zone_time.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"
#include "platform/metrics.h"

namespace velmora {

namespace {

// Geometry of the window's resource and its fixed parts.
constexpr QRect DesignBounds(10, 447, 146, 86);
constexpr int WindowPanelWidth = 12;
constexpr int Bevel1Width = 2;
constexpr int Bevel1Height = 31;
constexpr int TimeLabelSpare = 32; // beyond the widest time text
constexpr int WidthSpare = 33;     // beyond the wider of the two texts
constexpr int RegionBottomLeftY = 62;
constexpr std::uint16_t TickInterval = 200; // until the first tick of the timer schedules the next

const QString WidestTimeText = QStringLiteral("00:00:00 PM");
const QString AmTimeText = QStringLiteral("00:00:00 AM");

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// A character takes at least a pixel and at most four bytes of UTF-8, so a line of this many bytes
// per pixel of the widest screen holds everything of it that a screen can show.
constexpr std::size_t MaxBytesPerPixel = 4;

// The longest start of text that is no wider than maxWidth pixels.
QString VisibleStart(const QString& text, const QFontMetrics& metrics, int maxWidth) {
    if (metrics.horizontalAdvance(text) <= maxWidth) {
        return text;
    }
    qsizetype fits = 0;              // the first fits characters are no wider than maxWidth
    qsizetype tooWide = text.size(); // the first tooWide characters are wider
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= maxWidth) {
            fits = middle;
        } else {
            tooWide = middle;
        }
    }
    if (fits > 0 && text[fits - 1].isHighSurrogate()) {
        --fits; // never half a character
    }
    return text.left(fits);
}

// The window's width for an information line this wide: in effect 33 pixels more than the wider of
// the line and the time strip's text.
int ClientWidthFor(int infoWidth, int amWidth) {
    return infoWidth >= amWidth + WindowPanelWidth ? infoWidth + WidthSpare : amWidth + WidthSpare + WindowPanelWidth;
}

bool PlatformPlacesWindows() {
    // A Wayland client cannot move its own windows; the compositor moves them on request.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Pixels outside the tab stay see-through where the window system ignores the shape: Wayland
// compositors draw a shaped X11 window's cut-away parts black (the mask still takes the input). An
// X server honours the shape itself, and there an opaque window costs the program and the server
// less on every repaint.
bool SeeThroughOutsideTheShape() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

TClockForm::TClockForm(ClockOwner& owner, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), FOwner(owner),
      FPublishTexts(qEnvironmentVariableIntValue("VELMORA_PUBLISH_TEXTS") != 0) {
    setWindowTitle(QStringLiteral("Velmora"));
    if (SeeThroughOutsideTheShape()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setFont(platform::FormFont());
    // The window takes the keyboard itself (its controls take none): the shortcuts and Tab.
    setFocusPolicy(Qt::StrongFocus);
    // A clock is rarely the active window: its information line's tip shows all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setGeometry(DesignBounds);
    FPlace.MoveTo(DesignBounds.topLeft());
    InstallClockAccessibility();
    CreateComponents();
    FormCreate();
}

TClockForm::~TClockForm() {
    // Park the worker before the controls that a tick would touch go away.
    delete ThreadedTimer;
    ThreadedTimer = nullptr;
    Unregister();
}

void TClockForm::CreateComponents() {
    MainPanel = new TPanel(this);
    MainPanel->SetBevelOuter(TPanelBevel::bvRaised);

    TimePanel = new TPanel(MainPanel);
    TimePanel->SetBevelOuter(TPanelBevel::bvNone);
    TimePanel->SetColor(FSettings.TimeColor);

    WindowPanel = new TPanel(TimePanel);
    WindowPanel->SetBevelOuter(TPanelBevel::bvNone);
    WindowPanel->SetColor(engine::clActiveCaption);

    TimeLabel = new TLabel3D(TimePanel);
    TimeLabel->SetAutoSize(false);
    TimeLabel->SetAlignment(TAlignment::taCenter);
    TimeLabel->SetVerticalAlignment(TVerticalAlignment::taCenterJustify);
    TimeLabel->SetTransparent(true);
    QFont bold = platform::FormFont();
    bold.setBold(true);
    TimeLabel->setFont(bold);
    TimeLabel->SetFontColor(FSettings.TimeFontColor);
    TimeLabel->SetCaption(QStringLiteral("Label"));

    // Made after the label so that it lies above the label's last columns.
    Bevel1 = new TBevel(TimePanel);
    Bevel1->SetShape(TBevel::TShape::bsRightLine);
    Bevel1->SetStyle(TBevel::TStyle::bsRaised);

    Bevel2 = new TBevel(MainPanel);
    Bevel2->SetShape(TBevel::TShape::bsTopLine);
    Bevel2->SetStyle(TBevel::TStyle::bsRaised);

    InfoPanel = new TPanel(MainPanel);
    InfoPanel->SetBevelOuter(TPanelBevel::bvNone);

    InfoLabel = new TLabel3D(InfoPanel);
    InfoLabel->SetAutoSize(false);
    InfoLabel->SetShowAccelChar(false);
    InfoLabel->SetAlignment(TAlignment::taCenter);
    InfoLabel->SetVerticalAlignment(TVerticalAlignment::taCenterJustify);
    InfoLabel->SetColor(engine::clBtnFace);
    InfoLabel->SetFontColor(engine::clWindowText);

    // Dragging starts only on the activity strip and the time text.
    auto press = [this](QObject* sender, QMouseEvent* e) { FormMouseDown(sender, e); };
    auto drag = [this](QObject* sender, QMouseEvent* e) { FormMouseMove(sender, e); };
    auto release = [this](QObject* sender, QMouseEvent* e) { FormMouseUp(sender, e); };
    WindowPanel->OnMouseDown = press;
    WindowPanel->OnMouseMove = drag;
    WindowPanel->OnMouseUp = release;
    TimeLabel->OnMouseDown = press;
    TimeLabel->OnMouseMove = drag;
    TimeLabel->OnMouseUp = release;

    CreatePopupMenu();

    ThreadedTimer = new TThreadedTimer(this);
    // Off first, so that the worker is parked before it can tick with the defaults.
    ThreadedTimer->SetEnabled(false);
    ThreadedTimer->SetInterval(TickInterval);
    ThreadedTimer->SetOnTimer([this](QObject* sender) { ThreadedTimerTimer(sender); });
    ThreadedTimer->SetThreadPriority(TThreadedTimer::TThreadPriority::tpNormal);
}

void TClockForm::CreatePopupMenu() {
    PopupMenu = new QMenu(this);
    auto item = [this](const QString& caption, const QKeySequence& shortcut, void (TClockForm::*handler)(QObject*)) {
        QAction* action = PopupMenu->addAction(caption);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, [this, handler, action] { (this->*handler)(action); });
        // Shortcuts act while the window has the focus, with the menu closed.
        addAction(action);
        return action;
    };
    NewClock = item(tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), &TClockForm::NewClockClick);
    N1 = PopupMenu->addSeparator();
    ConfigureClock = item(tr("&Configure..."), QKeySequence(Qt::CTRL | Qt::Key_C), &TClockForm::ConfigureClockClick);
    AboutVelmora = item(tr("About..."), QKeySequence(), &TClockForm::AboutVelmoraClick);
    N3 = PopupMenu->addSeparator();
    PlanTime = item(tr("&Plan a time…"), QKeySequence(), &TClockForm::PlanTimeClick);
    CopyTimes = item(tr("Copy &times"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TClockForm::CopyTimesClick);
    N2 = PopupMenu->addSeparator();
    CloseClock = item(tr("C&lose"), QKeySequence(Qt::CTRL | Qt::Key_F4), &TClockForm::CloseClockClick);
    ExitVelmora = item(tr("E&xit"), QKeySequence(Qt::ALT | Qt::Key_F4), &TClockForm::ExitVelmoraClick);
}

void TClockForm::FormCreate() {
    ShapeWindow();
    FOwner.RegisterClock(*this);
    FRegistered = true;
    FOwner.Plan().Watch(*this);
    const bool canClose = FOwner.ClockCount() > 1;
    for (TClockForm* clock : FOwner.ClockList()) {
        clock->CloseClock->setEnabled(canClose);
    }
}

void TClockForm::ShapeWindow() {
    // Measured in the window's own font, not in the time label's bold one.
    const QFontMetrics metrics(font());
    FTimeLabelWidth = metrics.horizontalAdvance(WidestTimeText) + TimeLabelSpare;
    FTabWidth = FTimeLabelWidth + WindowPanelWidth;
    FAmWidth = metrics.horizontalAdvance(AmTimeText);
    FCaptionHeight = platform::CaptionHeight();
    FTimePanelHeight = FCaptionHeight - 1;
    SetClientSize(width(), 2 * FCaptionHeight + 2);

    // A tab x pixels wide standing on an information area that may run to the screen's right edge;
    // the window's own width decides where that area ends. Made once: it does not follow the width.
    const int x = FTabWidth;
    const int screenWidth = platform::ScreenSize().width();
    const QPolygon corners({QPoint(0, 0), QPoint(x, 0), QPoint(x, FCaptionHeight), QPoint(screenWidth, FCaptionHeight),
                            QPoint(screenWidth, 2 * FCaptionHeight), QPoint(0, RegionBottomLeftY)});
    const QRegion shape(corners, Qt::OddEvenFill);
    setMask(shape);
    // A Wayland compositor takes a window's mask for its input only, and Qt then paints the whole
    // window: the controls keep inside the shape themselves, the rest stays see-through.
    MainPanel->setMask(shape);
    LayoutControls();
}

void TClockForm::SetClientSize(int clientWidth, int clientHeight) {
    if (clientWidth == width() && clientHeight == height()) {
        return;
    }
    // A fixed size: tiling window managers and compositors (sway, i3) float such a window, without
    // a title bar, instead of tiling it.
    setFixedSize(clientWidth, clientHeight);
    // A hidden window gets its resize event only when shown; its controls follow at once.
    LayoutControls();
}

void TClockForm::LayoutControls() {
    const int frame = MainPanel->FrameWidth();
    const int innerWidth = std::max(0, width() - 2 * frame);
    const int innerBottom = height() - frame;
    MainPanel->setGeometry(rect());

    const int timeHeight = std::clamp(innerBottom - frame, 0, FTimePanelHeight);
    TimePanel->setGeometry(frame, frame, innerWidth, timeHeight);
    WindowPanel->setGeometry(0, 0, WindowPanelWidth, timeHeight);
    TimeLabel->setGeometry(WindowPanelWidth, 0, FTimeLabelWidth, timeHeight);
    // The raised edge takes the last two columns of the tab as it shows on the screen (the tab's
    // columns are 0 .. x - 1 in window coordinates; the time strip starts inside the frame).
    Bevel1->setGeometry(FTabWidth - Bevel1Width - frame, 0, Bevel1Width, Bevel1Height);

    int top = frame + timeHeight;
    const int bevelHeight = std::clamp(innerBottom - top, 0, 1);
    Bevel2->setGeometry(frame, top, innerWidth, bevelHeight);
    Bevel2->setVisible(bevelHeight > 0);
    top += bevelHeight;
    InfoPanel->setGeometry(frame, top, innerWidth, std::max(0, innerBottom - top));
    InfoLabel->setGeometry(InfoPanel->rect());
}

void TClockForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

void TClockForm::Unregister() {
    if (!FRegistered) {
        return;
    }
    FRegistered = false;
    FOwner.UnregisterClock(*this);
}

// --- The tick -----------------------------------------------------------------------------------

void TClockForm::ThreadedTimerTimer(QObject* sender) {
    platform::Guarded([this, sender] {
        const engine::ClockReading reading = platform::CurrentClock().Read();
        const bool fromTimer = sender == ThreadedTimer;
        if (fromTimer) {
            // The sleep after this tick ends just after the text's next possible change.
            ThreadedTimer->SetInterval(NextTickInterval(reading, FSettings.ShowSeconds));
        }
        if (fromTimer && FHidden) {
            // Nothing shows: the texts are brought up to date when the window is shown again.
            FTextsDeferred = true;
            return;
        }
        const engine::ClockReading shown = FOwner.Plan().ShownReading(reading);
        TimeLabel->SetCaption(ComputeTexts(shown));
        PublishTexts();
        AnnounceTexts(shown);
    });
}

void TClockForm::showEvent(QShowEvent* event) {
    FHidden = false;
    if (FTextsDeferred) {
        FTextsDeferred = false;
        // Before the window's first paint, so that it never shows a stale time.
        platform::Guarded([this] {
            const engine::ClockReading shown = FOwner.Plan().ShownReading(platform::CurrentClock().Read());
            TimeLabel->SetCaption(ComputeTexts(shown));
            PublishTexts();
            AnnounceTexts(shown);
        });
    }
    QWidget::showEvent(event);
}

void TClockForm::hideEvent(QHideEvent* event) {
    FHidden = true;
    FPlace.EndSystemMove();
    QWidget::hideEvent(event);
}

void TClockForm::PublishTexts() {
    // Scripts and the end-to-end checks that ask for it (VELMORA_PUBLISH_TEXTS=1) read what the
    // clock shows from the window's icon name: the time text and the information line, separated
    // by a tab. It is a property change, and events back from the X server, on every tick, so it is
    // off unless asked for; screen readers read the clock through its accessible name instead.
    if (!FPublishTexts) {
        return;
    }
    const QString texts = TimeLabel->Caption() + QLatin1Char('\t') + InfoLabel->Caption();
    if (texts != windowIconText()) {
        setWindowIconText(texts);
    }
}

void TClockForm::AnnounceTexts(const engine::ClockReading& shown) {
    // Every zone's offset is whole minutes: its time text changes with the machine's minute.
    const std::int64_t minute = ((std::int64_t{shown.Year} * 13 + shown.Month) * 32 + shown.Day) * 1440 +
                                std::int64_t{shown.Hour} * 60 + shown.Minute;
    if (minute == FSpokenMinute && FInfoAnnounced) {
        return;
    }
    if (minute != FSpokenMinute) {
        FSpokenMinute = minute;
        FOwner.TellReaders(*this, QAccessible::NameChanged);
        FOwner.TellReaders(*TimeLabel, QAccessible::NameChanged);
    }
    if (!FInfoAnnounced) {
        FInfoAnnounced = true;
        FOwner.TellReaders(*this, QAccessible::DescriptionChanged);
        FOwner.TellReaders(*InfoLabel, QAccessible::NameChanged);
    }
}

QString TClockForm::AccessibleName() const {
    const QString city = FromStd(FSettings.CityString).trimmed();
    const QString time = SpokenCaption(TimeLabel->Caption(), TimeLabel->ShowAccelChar());
    if (city.isEmpty()) {
        return time;
    }
    return tr("%1, %2", "a clock's name for screen readers: city, time").arg(city, time);
}

QString TClockForm::AccessibleDescription() const {
    return ShowsInformationLine() ? InfoLabel->Caption() : QString();
}

bool TClockForm::ShowsInformationLine() const {
    return InfoLabel != nullptr && InfoLabel->isVisibleTo(this) && InfoPanel->height() > 0;
}

QString TClockForm::ComputeTexts(const engine::ClockReading& reading) {
    // Only what a screen can show is expanded and measured, however long the template is.
    const int visibleWidth = platform::LargestScreenSize().width();
    engine::ClockTexts texts =
        engine::ClockTextsAt(FSettings, FZone, reading, static_cast<std::size_t>(visibleWidth) * MaxBytesPerPixel);
    FSettings.DateString = std::move(texts.DateString);
    std::string& info = texts.InfoLine;
    const PlanMode& plan = FOwner.Plan();
    ShowPlanLook(plan.Active());
    std::string mark = plan.Mark();
    // The line changes at most once a minute: measure it only when it does.
    if (FInfoWidth < 0 || info != FInfoText || mark != FInfoMark) {
        const QFontMetrics metrics(font());
        QString text = VisibleStart(FromStd(info), metrics, visibleWidth);
        FInfoWidth = metrics.horizontalAdvance(text);
        if (!mark.empty()) {
            // The plan's mark goes in front without widening the window: the line's end gives way.
            const int room = ClientWidthFor(FInfoWidth, FAmWidth) - 2 * MainPanel->FrameWidth();
            text = metrics.elidedText(FromStd(mark) + QStringLiteral("  ") + text, Qt::ElideRight, room);
        }
        InfoLabel->SetCaption(text);
        FInfoAnnounced = false;
        FInfoText = std::move(info);
        FInfoMark = std::move(mark);
    }

    SetClientSize(ClientWidthFor(FInfoWidth, FAmWidth), height());

    return FromStd(texts.TimeText);
}

void TClockForm::ShowPlanLook(bool planning) {
    // While planning, the time strip takes the information line's colours: the clock keeps its
    // size and place, and the time can be read whatever the clock's own colours are. A clock that
    // has those colours already takes them the other way round.
    engine::TColor back = FSettings.TimeColor;
    engine::TColor text = FSettings.TimeFontColor;
    if (planning) {
        const engine::TColor face = InfoPanel->Color();
        const engine::TColor ink = InfoLabel->FontColor();
        const bool sameAsLine = back == face && text == ink;
        back = sameAsLine ? ink : face;
        text = sameAsLine ? face : ink;
    }
    TimePanel->SetColor(back);
    TimeLabel->SetFontColor(text);
}

void TClockForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        FAmWidth = QFontMetrics(font()).horizontalAdvance(AmTimeText);
        FInfoWidth = -1;
    }
    QWidget::changeEvent(event);
}

// --- Settings -----------------------------------------------------------------------------------

// The stored place, not the window's position: see ClockPlace.
std::int32_t TClockForm::Left() const {
    return FPlace.Place().x();
}
std::int32_t TClockForm::Top() const {
    return FPlace.Place().y();
}
void TClockForm::SetLeft(std::int32_t left) {
    MoveTo(QPoint(left, Top()));
}
void TClockForm::SetTop(std::int32_t top) {
    MoveTo(QPoint(Left(), top));
}

void TClockForm::MoveTo(QPoint place) {
    FPlace.EndSystemMove();
    FPlace.MoveTo(place);
    move(place);
}

void TClockForm::moveEvent(QMoveEvent* event) {
    // Only the window system's own reports; the program's moves went through MoveTo.
    if (event->spontaneous() && PlatformPlacesWindows()) {
        FPlace.WindowSystemMoved(pos());
    }
    QWidget::moveEvent(event);
}

void TClockForm::SetTimeColor(engine::TColor color) {
    FSettings.TimeColor = color;
    TimePanel->SetColor(color);
}

void TClockForm::SetTimeFontColor(engine::TColor color) {
    FSettings.TimeFontColor = color;
    TimeLabel->SetFontColor(color);
}

void TClockForm::ApplySettings() {
    engine::ApplySettings(FSettings, FOwner.ConfigForm().RulePage(), FZone);
    // Without a template the information area vanishes and only the time strip remains.
    SetClientSize(width(), FSettings.CaptionString2.empty() ? FTimePanelHeight + 2 : 2 * FCaptionHeight + 2);
    // The city or the line may have changed without the minute: readers are told at this tick.
    FSpokenMinute = -1;
    FInfoAnnounced = false;
    ThreadedTimerTimer(this);
}

void TClockForm::StartClock() {
    platform::WaitForClockStep();
    ThreadedTimer->SetEnabled(true);
}

void TClockForm::ShowClock() {
    if (!FRegistered) {
        return; // closed: it only waits for its release
    }
    show();
    raise();
    activateWindow();
}

void TClockForm::CentreOnScreen() {
    MoveTo(platform::CentredOnScreen(size()));
}

// --- Activity colour ----------------------------------------------------------------------------

void TClockForm::FormActivate(QObject*) {
    WindowPanel->SetColor(engine::clActiveCaption);
}

void TClockForm::FormDeactivate(QObject*) {
    WindowPanel->SetColor(engine::clInactiveCaption);
}

bool TClockForm::ShowChangeTip(const QHelpEvent& help) {
    const QWidget* under = childAt(help.pos());
    if (under == nullptr || (under != InfoLabel && under != InfoPanel)) {
        return false;
    }
    // Worked out when asked for: the ticks never pay for it.
    std::string tip;
    platform::Guarded([this, &tip] {
        const std::int64_t now = engine::UtcSecondsOf(platform::CurrentClock().Read());
        tip = engine::ClockChangeTip(FSettings, FZone, now, [](std::int64_t utc) {
            return -std::int64_t{platform::ReadingAt(static_cast<std::time_t>(utc), 0).BiasMinutes} * 60;
        });
    });
    if (tip.empty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(help.globalPos(), FromStd(tip), InfoLabel);
    }
    return true;
}

bool TClockForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        platform::Guarded([this] { FormActivate(this); });
        break;
    case QEvent::WindowDeactivate:
        platform::Guarded([this] { FormDeactivate(this); });
        break;
    case QEvent::ToolTip:
        if (ShowChangeTip(*static_cast<QHelpEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::KeyPress: {
        // Tab and Shift+Tab belong to the clock cycling on their release, not to focus moves.
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
        // Shift+F10 opens the menu as the Menu key does.
        if (key == Qt::Key_F10 && (press->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            event->accept();
            platform::Guarded([this] { OpenMenuFromKeyboard(); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool TClockForm::focusNextPrevChild(bool) {
    return true;
}

// --- Closing ------------------------------------------------------------------------------------

void TClockForm::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        // The window system asks to close the window: its Alt+F4 is this window's Exit command.
        // Exit closes every clock, this one too, so it runs once this request has returned.
        event->ignore();
        QMetaObject::invokeMethod(
            this, [this] { ExitVelmoraClick(this); }, Qt::QueuedConnection);
        return;
    }
    event->accept();
    if (!FRegistered) {
        return; // closed before and waiting for its release
    }
    platform::Guarded([this] { FormClose(this); });
    // Closed while its own Configure dialog runs (Exit from the tray): released once that returns.
    if (FConfigureDepth == 0) {
        deleteLater();
    }
}

void TClockForm::FormClose(QObject*) {
    // The count still includes this window: Close stays available only while two others remain.
    const bool canClose = FOwner.ClockCount() > 2;
    for (TClockForm* clock : FOwner.ClockList()) {
        clock->CloseClock->setEnabled(canClose);
    }
    Unregister();
    // The window stops ticking; it is released once the events queued for it are handled.
    ThreadedTimer->SetEnabled(false);
    if (FOwner.ClockCount() == 0) {
        FOwner.RequestQuit();
    }
}

// --- Commands -----------------------------------------------------------------------------------

void TClockForm::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // X11 asks for the menu on the right button's press. A menu open under a held button runs the
    // item that the button is released over, so a right-drag could run a command: the menu opens
    // on the release instead, which then has nothing under it to run.
    if (event->reason() == QContextMenuEvent::Mouse && (QGuiApplication::mouseButtons() & Qt::RightButton)) {
        if (!FMenuOnRelease) {
            FMenuOnRelease = true;
            // The release goes to whichever control took the press; watch for it wherever it lands.
            QCoreApplication::instance()->installEventFilter(this);
        }
        return;
    }
    PopupMenu->popup(event->globalPos());
}

void TClockForm::OpenMenuFromKeyboard() {
    // Where the Menu key's menu opens: under the time text.
    const QPoint at(FTabWidth / 2, FTimePanelHeight);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QCoreApplication::sendEvent(this, &request);
}

bool TClockForm::eventFilter(QObject* watched, QEvent* event) {
    if (FMenuOnRelease && event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::RightButton) {
            FMenuOnRelease = false;
            QCoreApplication::instance()->removeEventFilter(this);
            auto* widget = static_cast<QWidget*>(watched);
            // Released elsewhere (the grab was lost): no menu.
            if (widget == this || isAncestorOf(widget)) {
                PopupMenu->popup(release->globalPosition().toPoint());
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TClockForm::NewClockClick(QObject*) {
    platform::Guarded([this] {
        // The copy's zone caption is the list's text for the zone, not this clock's own caption.
        const std::string caption(engine::ZoneCaption(FSettings.TimeZone));
        auto* clock = new TClockForm(FOwner);
        engine::ClockSettings& target = clock->Settings();
        target.ShowSeconds = FSettings.ShowSeconds;
        target.Hour24 = FSettings.Hour24;
        target.TimeZone = FSettings.TimeZone;
        target.TimeZoneCaption = caption;
        target.CaptionString = FSettings.CaptionString;
        target.CaptionString2 = FSettings.CaptionString2;
        clock->SetTimeColor(FSettings.TimeColor);
        clock->SetTimeFontColor(FSettings.TimeFontColor);
        target.GMTString = FSettings.GMTString;
        target.DateString = FSettings.DateString;
        target.CityString = FSettings.CityString;
        // The time-zone database mode goes with the copy, together with the rule it keeps unused;
        // a clock on the rule gets its rule rebuilt below.
        target.TimeZoneName = FSettings.TimeZoneName;
        target.DstInfo = FSettings.DstInfo;
        // Centred with the size it has before the first tick fits its width.
        clock->CentreOnScreen();
        clock->ApplySettings();
        clock->StartClock();
        clock->ShowClock();
    });
}

void TClockForm::ConfigureClockClick(QObject*) {
    platform::Guarded([this] { RunConfigureDialog(); });
}

void TClockForm::RunConfigureDialog() {
    FormDeactivate(this);
    TConfigForm& dialog = FOwner.ConfigForm();
    dialog.Load(FSettings);

    int result = QDialog::Rejected;
    {
        ++FConfigureDepth;
        const auto leave = qScopeGuard([this] { --FConfigureDepth; });
        result = dialog.ShowModal();
    }
    if (!FRegistered) {
        // The program ended while the dialog was open; this clock is closed and goes now.
        if (FConfigureDepth == 0) {
            deleteLater();
        }
        return;
    }
    if (result == QDialog::Accepted) {
        dialog.Store(FSettings);
        SetTimeColor(FSettings.TimeColor);
        SetTimeFontColor(FSettings.TimeFontColor);
        ApplySettings();
    }
    FormActivate(this);
    TakeFocusBack();
}

void TClockForm::TakeFocusBack() {
    // The window manager gives the focus to whatever it likes when a dialog goes, often nothing.
    if (!FRegistered || !isVisible()) {
        return;
    }
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void TClockForm::InitNewClock() {
    FSettings.TimeZone = engine::FirstClockZone;
    // A fresh installation follows the system time-zone database.
    FSettings.TimeZoneName = std::string(engine::IanaZoneName(FSettings.TimeZone));
    if (FOwner.ClockCount() == 1) {
        FSettings.CaptionString = std::string(engine::DefaultCaptionTemplate);
        TConfigForm& dialog = FOwner.ConfigForm();
        dialog.SetCancelEnabled(false);
        ConfigureClockClick(this);
        dialog.SetCancelEnabled(true);
    }
    if (FRegistered) { // not when the program ended while the dialog was open
        StartClock();
    }
}

void TClockForm::AboutVelmoraClick(QObject*) {
    platform::Guarded([this] {
        // The program may end while the box runs, and this clock with it.
        const QPointer<TClockForm> self(this);
        FOwner.ShowAbout();
        if (self) {
            TakeFocusBack();
        }
    });
}

void TClockForm::PlanTimeClick(QObject*) {
    platform::Guarded([this] {
        PlanMode& plan = FOwner.Plan();
        TPlanTimeDialog dialog(FSettings, FZone, plan.ShownInstant(), this);
        int result = QDialog::Rejected;
        {
            ++FConfigureDepth; // closed meanwhile: released once the dialog has returned
            const auto leave = qScopeGuard([this] { --FConfigureDepth; });
            result = dialog.exec();
        }
        if (!FRegistered) {
            if (FConfigureDepth == 0) {
                deleteLater();
            }
            return;
        }
        if (result == QDialog::Accepted) {
            if (const std::optional<std::int64_t> instant = dialog.Instant()) {
                plan.PlanAt(*instant);
            }
        }
        TakeFocusBack();
    });
}

void TClockForm::CopyTimesClick(QObject*) {
    platform::Guarded([this] {
        const QString text = CopyTimesText(FOwner.ClockList(), FOwner.Plan().ShownInstant());
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        // Where there is one (X11), the selection too, for a middle-click paste.
        if (clipboard->supportsSelection()) {
            clipboard->setText(text, QClipboard::Selection);
        }
    });
}

void TClockForm::CloseClockClick(QObject*) {
    platform::Guarded([this] {
        // The window manager need not give the focus to anything when the active clock goes: the
        // clock that Tab would show next takes it, so that the keyboard goes on working.
        const QPointer<TClockForm> next = isActiveWindow() ? CycleTarget(false) : nullptr;
        close();
        if (next && next != this) {
            next->ShowClock();
        }
    });
}

void TClockForm::ExitVelmoraClick(QObject*) {
    platform::Guarded([this] { FOwner.CloseOwner(); });
}

// --- Dragging -----------------------------------------------------------------------------------

void TClockForm::FormMouseDown(QObject*, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (!PlatformPlacesWindows() || FPlace.WindowSystemPlaces()) {
        QWindow* window = windowHandle();
        if (window && window->startSystemMove() && PlatformPlacesWindows()) {
            FPlace.BeginSystemMove(); // where the user drops it is reported back
        }
        return;
    }
    // The grabbed point, kept in the window's coordinates: the window system moves windows
    // asynchronously, so pointer positions local to the pressed control can be stale by a move,
    // while the pointer's screen position never is.
    const QPoint at = event->globalPosition().toPoint() - pos();
    FDragX = at.x();
    FDragY = at.y();
    FDragging = true;
}

void TClockForm::FormMouseMove(QObject*, QMouseEvent* event) {
    if (!FDragging) {
        return;
    }
    // The grabbed point stays under the pointer; horizontal move first, then vertical.
    const QPoint pointer = event->globalPosition().toPoint();
    MoveTo(QPoint(pointer.x() - FDragX, pos().y()));
    MoveTo(QPoint(pos().x(), pointer.y() - FDragY));
}

void TClockForm::FormMouseUp(QObject*, QMouseEvent*) {
    FDragging = false;
}

void TClockForm::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(this, event);
    event->accept();
}

void TClockForm::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove(this, event);
    event->accept();
}

void TClockForm::mouseReleaseEvent(QMouseEvent* event) {
    FormMouseUp(this, event);
    event->accept();
}

// --- Tab cycling --------------------------------------------------------------------------------

void TClockForm::keyReleaseEvent(QKeyEvent* event) {
    FormKeyUp(this, event);
    QWidget::keyReleaseEvent(event);
}

void TClockForm::FormKeyUp(QObject*, QKeyEvent* event) {
    const int key = event->key();
    // A held key repeats releases on some systems; only the real release steps.
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || event->isAutoRepeat()) {
        return;
    }
    platform::Guarded([this, key, event] {
        const bool backwards = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        if (TClockForm* target = CycleTarget(backwards)) {
            target->ShowClock();
        }
    });
}

TClockForm* TClockForm::CycleTarget(bool backwards) const {
    const QList<TClockForm*>& list = FOwner.ClockList();
    if (list.isEmpty()) {
        return nullptr;
    }
    const qsizetype count = list.size();
    qsizetype i = list.indexOf(const_cast<TClockForm*>(this));
    if (i < 0) {
        i = count;
    }
    if (backwards) {
        return i == 0 ? list.last() : list.at(i - 1);
    }
    return i >= count - 1 ? list.first() : list.at(i + 1);
}

} // namespace velmora
