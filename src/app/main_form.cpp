#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <stdexcept>

#include "app/about_form.h"
#include "app/app_icon.h"
#include "app/win_tray.h"
#include "clock/clock_form.h"
#include "config/config_form.h"
#include "platform/errors.h"
#include "store/clock_store.h"

namespace velmora {

namespace {
const QString HideCaption = QStringLiteral("Hide");
const QString ShowCaption = QStringLiteral("Show");
} // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("MainForm"));
    setGeometry(10, 416, 112, 66);

    PopupMenu = new QMenu(this);
    ShowHideItem = PopupMenu->addAction(HideCaption);
    ExitItem = PopupMenu->addAction(QStringLiteral("Exit"));
    PopupMenu->setDefaultAction(ShowHideItem); // drawn in bold
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(PopupMenu); });
    connect(ShowHideItem, &QAction::triggered, this, [this] { ShowHideItemClick(ShowHideItem); });
    connect(ExitItem, &QAction::triggered, this, [this] { ExitItemClick(ExitItem); });

    // The tray icon's properties in the order the form sets them: the icon is added at once.
    WinTray = new TWinTray(this);
    WinTray->SetActive(true);
    WinTray->SetShowDesigning(false);
    WinTray->SetIcon(VelmoraIcon());
    WinTray->SetToolTip(QStringLiteral("Velmora"));
    WinTray->OnClick = [this](QObject* sender) { ShowHideItemClick(sender); };
    WinTray->SetPopupMenu(PopupMenu);

    FormCreate();
}

TMainForm::~TMainForm() = default;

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
}

void TMainForm::UnregisterClock(TClockForm& clock) {
    FClockList.removeOne(&clock);
    --FClockCount;
}

TConfigForm& TMainForm::ConfigForm() {
    if (!FConfigForm)
        throw std::logic_error("The Configure dialog has not been created");
    return *FConfigForm;
}

void TMainForm::ShowHideItemClick(QObject*) {
    platform::Guarded([this] {
        if (FConfigForm && FConfigForm->isVisible())
            return;
        const bool hide = ShowHideItem->text() == HideCaption;
        ShowHideItem->setText(hide ? ShowCaption : HideCaption);
        const QList<TClockForm*> clocks = FClockList;
        for (TClockForm* clock : clocks) {
            if (hide)
                clock->hide();
            else
                clock->ShowClock(); // in list order, so the last one ends on top
        }
    });
}

void TMainForm::PopupMenuPopup(QObject*) {
    ShowHideItem->setEnabled(!(FConfigForm && FConfigForm->isVisible()));
    ExitItem->setEnabled(true);
}

void TMainForm::ExitItemClick(QObject* sender) {
    if (FEnding)
        return;
    platform::Guarded([this, sender] { FormClose(sender); });
}

void TMainForm::EndSession() { ExitItemClick(this); }

void TMainForm::FormClose(QObject*) {
    store::SaveClocks(*this); // a failure leaves every clock open and the program running
    FEnding = true;
    if (FClockCount > 0)
        CloseAllClocks();
    FClockList.clear();
    RequestQuit(); // the owner form is closed: the program ends
}

void TMainForm::CloseAllClocks() {
    // The list changes while the clocks close; walk a copy taken before the first close.
    const QList<TClockForm*> clocks = FClockList;
    for (TClockForm* clock : clocks)
        clock->close();
}

void TMainForm::AppActivate(QObject*) {
    if (auto* clock = qobject_cast<TClockForm*>(QApplication::activeWindow()))
        clock->FormActivate(this);
}

void TMainForm::AppDeactivate(QObject*) {
    if (auto* clock = qobject_cast<TClockForm*>(QApplication::activeWindow())) {
        clock->FormDeactivate(this);
        return;
    }
    const QList<TClockForm*> clocks = FClockList;
    for (TClockForm* clock : clocks)
        clock->FormDeactivate(this);
}

store::StoredClock& TMainForm::ClockAt(std::int32_t index) {
    if (index < 0 || index >= FClockList.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *FClockList[index];
}

bool TMainForm::ClocksHidden() const { return ShowHideItem->text() == ShowCaption; }

void TMainForm::SetClocksHidden(bool hidden) { ShowHideItem->setText(hidden ? ShowCaption : HideCaption); }

store::StoredClock& TMainForm::CreateClock() {
    // Owned by the application: a closing clock frees itself.
    auto* clock = new TClockForm(*this);
    return *clock;
}

void TMainForm::LoadZoneRule(std::int32_t timeZone) {
    ConfigForm().SelectZone(timeZone);
    ConfigForm().TimeZoneListBoxClick();
}

void TMainForm::LoadStoredRule(std::int32_t timeZone, const engine::DstInfo& rule) {
    ConfigForm().SelectZone(timeZone);
    ConfigForm().LoadRule(rule);
}

void TMainForm::ShowAbout() {
    if (FAboutForm)
        FAboutForm->exec();
}

void TMainForm::CloseOwner() { ExitItemClick(this); }

void TMainForm::RequestQuit() {
    FEnding = true;
    // Queued, so that it also holds when the loop has not started yet.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace velmora
