#include "config/config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "config/named_combo_accessible.h"
#include "config/place_drop_down.h"
#include "config/win95_color_button.h"
#include "engine/place_zone.h"
#include "engine/texts.h"
#include "engine/zone_database.h"
#include "engine/zone_list.h"
#include "places/place_finder.h"
#include "platform/access_keys.h"
#include "platform/clock_reading.h"
#include "platform/desktop_windows.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "ui_config_form.h"

namespace velmora {

namespace {

constexpr int ZoneItemHeight = 13;
constexpr int TimeItemCount = engine::RulePage::TimeCount;
constexpr int DayItemCount = engine::RulePage::DayCount;

// Rows of the zone list are as high as the form's font needs, not as the style pads them.
class FixedRowHeightDelegate : public QStyledItemDelegate {
public:
    FixedRowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), FHeight(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(FHeight);
        return size;
    }

private:
    int FHeight;
};

// The fixed widths were laid out for a narrow bitmap font; with a wider desktop font a control
// whose text would be clipped gets a condensed face of its font, narrowed step by step until the
// text fits. The geometry stays as laid out.
constexpr int NarrowestStretch = 70; // percent
constexpr int StretchStep = 5;

void CondenseToFit(QWidget* control, const std::function<bool()>& fits) {
    QFont font = control->font();
    for (int stretch = 100 - StretchStep; !fits() && stretch >= NarrowestStretch; stretch -= StretchStep) {
        font.setStretch(stretch);
        control->setFont(font);
    }
}

// The width a label's text takes on the screen: without the access key's mark and without the
// blanks at its end, which show nothing.
int LabelTextWidth(const QLabel* label) {
    QString text = platform::WithoutAccessKeyMarks(label->text());
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return label->fontMetrics().horizontalAdvance(text);
}

// A label takes the width of its text. A text longer than the laid-out width (a translation) must
// not run into the control after it: a label that names the field after it grows to its left, up
// to the page's left column, and ends where it was laid out to end; what is still too wide, and
// any other label, gets the condensed face of its font as the lists and check boxes do.
void FitLabel(QLabel* label) {
    const QRect laidOut = label->geometry();
    if (LabelTextWidth(label) > laidOut.width()) {
        int left = laidOut.left();
        if (label->buddy() != nullptr) {
            int column = left;
            for (const QWidget* sibling : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                column = std::min(column, sibling->x());
            }
            left = column;
        }
        const int room = laidOut.right() + 1 - left;
        CondenseToFit(label, [label, room] { return LabelTextWidth(label) <= room; });
        if (label->buddy() != nullptr) {
            left = std::max(left, laidOut.right() + 1 - LabelTextWidth(label));
        }
        label->move(left, laidOut.top());
    }
    label->adjustSize();
}

int ComboTextRoom(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = combo->isEditable();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return field.width() - 2; // the label keeps a pixel off each side of the field
}

int WidestItemText(const QComboBox* combo) {
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    }
    return widest;
}

QStringList FirstLastItems() {
    return {TConfigForm::tr("First"), TConfigForm::tr("Last")};
}

QStringList MonthItems() {
    return {TConfigForm::tr("January"), TConfigForm::tr("February"), TConfigForm::tr("March"),
            TConfigForm::tr("April"),   TConfigForm::tr("May"),      TConfigForm::tr("June"),
            TConfigForm::tr("July"),    TConfigForm::tr("August"),   TConfigForm::tr("September"),
            TConfigForm::tr("October"), TConfigForm::tr("November"), TConfigForm::tr("December")};
}

QStringList DayItems() {
    QStringList items;
    for (int day = 1; day <= DayItemCount; ++day) {
        items << QString::number(day);
    }
    return items;
}

// Item k is hour k / 2 and minute (k % 2) * 30, written on the 12-hour dial.
QStringList TimeItems() {
    QStringList items;
    for (int k = 0; k < TimeItemCount; ++k) {
        const int hour = k / 2;                               // [0, 23]
        const int dialHour = hour % 12 == 0 ? 12 : hour % 12; // [1, 12]
        items << QStringLiteral("%1:%2 %3")
                     .arg(dialHour, 2, 10, QLatin1Char('0'))
                     .arg(k % 2 == 0 ? QStringLiteral("00") : QStringLiteral("30"))
                     .arg(k < TimeItemCount / 2 ? QStringLiteral("am") : QStringLiteral("pm"));
    }
    return items;
}

// The controls of one "Start Time" or "End Time" group: the first/last row and the
// day-of-month row.
struct RuleGroup {
    QRadioButton* FirstLastRadio;
    QComboBox* FirstLast;
    QComboBox* FirstLastMonth;
    QComboBox* FirstLastTime;
    QRadioButton* DayRadio;
    QComboBox* Day;
    QComboBox* DayMonth;
    QComboBox* DayTime;
};

RuleGroup StartGroup(const Ui::TConfigForm& form) {
    return {form.Start1RadioButton, form.Start1ComboBox, form.Start2ComboBox, form.Start3ComboBox,
            form.Start2RadioButton, form.Start4ComboBox, form.Start5ComboBox, form.Start6ComboBox};
}

RuleGroup EndGroup(const Ui::TConfigForm& form) {
    return {form.RadioButton1, form.ComboBox1, form.ComboBox2, form.ComboBox3,
            form.RadioButton2, form.ComboBox4, form.ComboBox5, form.ComboBox6};
}

using RuleModel = engine::RulePage;

RuleGroup GroupOf(const Ui::TConfigForm& form, RuleModel::Half half) {
    return half == RuleModel::Half::Start ? StartGroup(form) : EndGroup(form);
}

RuleModel::Mode ModeOf(const RuleGroup& group) {
    if (group.FirstLastRadio->isChecked()) {
        return RuleModel::Mode::FirstLast;
    }
    return group.DayRadio->isChecked() ? RuleModel::Mode::DayOfMonth : RuleModel::Mode::None;
}

// The six lists of a group in the order of RuleModel::Group::Items.
std::array<QComboBox*, 6> Lists(const RuleGroup& group) {
    return {group.FirstLast, group.FirstLastMonth, group.FirstLastTime, group.Day, group.DayMonth, group.DayTime};
}

// Auto-exclusive radio buttons refuse to uncheck the checked one, so exclusivity is lifted
// while both go off.
void UncheckBoth(QRadioButton* a, QRadioButton* b) {
    a->setAutoExclusive(false);
    b->setAutoExclusive(false);
    a->setChecked(false);
    b->setChecked(false);
    a->setAutoExclusive(true);
    b->setAutoExclusive(true);
}

void ShowGroup(const RuleGroup& group, const RuleModel::Group& state) {
    switch (state.Selected) {
    case RuleModel::Mode::FirstLast:
        group.FirstLastRadio->setChecked(true);
        break;
    case RuleModel::Mode::DayOfMonth:
        group.DayRadio->setChecked(true);
        break;
    case RuleModel::Mode::None:
        UncheckBoth(group.FirstLastRadio, group.DayRadio);
        break;
    }
    const auto lists = Lists(group);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        lists[i]->setCurrentIndex(state.Items[i]);
    }
}

// Only "A".."Z" are lowered: the key and the entries follow the same fixed rule, whatever the
// locale.
QString LowerAscii(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return text;
}

QString TrimControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32) {
        ++first;
    }
    while (last > first && text.at(last - 1).unicode() <= 32) {
        --last;
    }
    return text.mid(first, last - first);
}

// The part of an entry after its first ")", where the city text begins with a blank.
QString CityPart(const QString& entry) {
    return entry.mid(entry.indexOf(QLatin1Char(')')) + 1);
}

} // namespace

TConfigForm::TConfigForm(QWidget* parent) : QDialog(parent), FUi(std::make_unique<Ui::TConfigForm>()) {
    setFont(platform::FormFont());
    // Before the controls exist, so that the lists are never read by Qt's interface.
    InstallNamedComboAccessibility();
    FUi->setupUi(this);
    FillLists();

    for (QLabel* label :
         {FUi->Label1, FUi->Label2, FUi->Label3, FUi->Label4, FUi->Label5, FUi->Label6, FUi->Label7, FUi->Label8}) {
        FitLabel(label);
    }
    // The rule's labels keep their look when daylight saving is switched off: only the controls
    // are disabled, although Qt disables the labels with their group box.
    for (QLabel* label : {FUi->Label3, FUi->Label4, FUi->Label5, FUi->Label6, FUi->Label7, FUi->Label8}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         palette.color(QPalette::Active, QPalette::WindowText));
        label->setPalette(palette);
    }
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        CondenseToFit(combo, [combo] { return WidestItemText(combo) <= ComboTextRoom(combo); });
    }
    for (QCheckBox* box :
         {FUi->DSTCheckBox, FUi->TimeZoneDatabaseCheckBox, FUi->Hour24CheckBox, FUi->ShowSecondsCheckBox}) {
        CondenseToFit(box, [box] { return box->sizeHint().width() <= box->width(); });
    }

    FUi->TimeZoneListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    FUi->TimeZoneListBox->setUniformItemSizes(true);
    FUi->TimeZoneListBox->setItemDelegate(new FixedRowHeightDelegate(ZoneItemHeight, FUi->TimeZoneListBox));

    FUi->ForeWin95ColorButton->SetColor(engine::clCaptionText);
    FUi->ForeWin95ColorButton->SetColorDlgOptions({ColorDialogOption::cdSolidColor});
    FUi->ForeWin95ColorButton->SetButtonCaption(tr("&More..."));
    FUi->BackWin95ColorButton->SetColor(engine::cl3DDkShadow);
    FUi->BackWin95ColorButton->SetColorDlgOptions({});
    FUi->BackWin95ColorButton->SetButtonCaption(tr("&More..."));

    FUi->TimeZoneListBox->setFocus();
    FormCreate();
    ConnectHandlers();
    // Besides the search of the zone list, Find lists the places of the world that match.
    FPlaceDropDown = new TPlaceDropDown(FUi->FindEdit, &places::UserPlaceFinder, this);
    FPlaceDropDown->setObjectName(QStringLiteral("PlaceDropDown"));
    connect(FPlaceDropDown, &TPlaceDropDown::PlaceChosen, this,
            [this](const places::Place& place) { platform::Guarded([&] { ChoosePlace(place); }); });
}

TConfigForm::~TConfigForm() = default;

void TConfigForm::FillLists() {
    for (std::string_view zone : engine::ZoneList()) {
        FUi->TimeZoneListBox->addItem(QString::fromLatin1(zone.data(), static_cast<qsizetype>(zone.size())));
    }
    for (const RuleGroup& group : {StartGroup(*FUi), EndGroup(*FUi)}) {
        group.FirstLast->addItems(FirstLastItems());
        group.FirstLastMonth->addItems(MonthItems());
        group.FirstLastTime->addItems(TimeItems());
        group.Day->addItems(DayItems());
        group.DayMonth->addItems(MonthItems());
        group.DayTime->addItems(TimeItems());
    }
}

void TConfigForm::ConnectHandlers() {
    // Every handler runs at the event loop's boundary: a failure ends in the error box.
    const auto guarded = [this](void (TConfigForm::*handler)()) {
        return [this, handler] { platform::Guarded([this, handler] { (this->*handler)(); }); };
    };

    connect(FUi->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUi->ClockPageControl, &QTabWidget::currentChanged, this, guarded(&TConfigForm::ClockPageControlChange));
    connect(FUi->FindEdit, &QLineEdit::textChanged, this, guarded(&TConfigForm::FindEditChange));
    connect(FUi->FindNextButton, &QPushButton::clicked, this, guarded(&TConfigForm::FindNextButtonClick));
    // Code selects with the list's signals blocked, so these arrive for the user's mouse and keys.
    connect(FUi->TimeZoneListBox, &QListWidget::itemSelectionChanged, this,
            guarded(&TConfigForm::OnZoneSelectionChanged));
    // A click on the entry already selected changes no selection but still loads its rule again.
    connect(FUi->TimeZoneListBox, &QListWidget::itemClicked, this, guarded(&TConfigForm::TimeZoneListBoxClick));
    connect(FUi->TimeZoneListBox, &QListWidget::itemDoubleClicked, this,
            guarded(&TConfigForm::TimeZoneListBoxDblClick));
    connect(FUi->DSTCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        // The database's rule on show is not the page's.
        if (!FShowingPage && !FUi->TimeZoneDatabaseCheckBox->isChecked()) {
            FRulePage.SetDaylight(checked);
        }
        platform::Guarded([this] { DSTCheckBoxClick(); });
    });
    connect(FUi->TimeZoneDatabaseCheckBox, &QCheckBox::toggled, this,
            guarded(&TConfigForm::TimeZoneDatabaseCheckBoxClick));
    // What the page's controls hold is the page's state; code that sets a control sets the page.
    // The user's own choices (activated and clicked come from the user only) are edits of it.
    for (const RuleModel::Half half : {RuleModel::Half::Start, RuleModel::Half::End}) {
        const RuleGroup group = GroupOf(*FUi, half);
        for (QRadioButton* radio : {group.FirstLastRadio, group.DayRadio}) {
            connect(radio, &QRadioButton::toggled, this, [this, half, group] {
                if (!FShowingPage) {
                    FRulePage.SetMode(half, ModeOf(group));
                }
            });
        }
        connect(group.FirstLastRadio, &QRadioButton::clicked, this,
                [this, half] { platform::Guarded([&] { ChooseMode(half, RuleModel::Mode::FirstLast); }); });
        connect(group.DayRadio, &QRadioButton::clicked, this,
                [this, half] { platform::Guarded([&] { ChooseMode(half, RuleModel::Mode::DayOfMonth); }); });
        const auto lists = Lists(group);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto list = static_cast<RuleModel::List>(i);
            connect(lists[i], &QComboBox::currentIndexChanged, this, [this, half, list](int item) {
                if (!FShowingPage && item >= 0) {
                    FRulePage.SetItem(half, list, item);
                }
            });
            connect(lists[i], &QComboBox::activated, this,
                    [this, half, list](int item) { platform::Guarded([&] { ChooseItem(half, list, item); }); });
        }
    }
    ReachTimeZoneLabelsFromEveryPage();
}

void TConfigForm::ReachTimeZoneLabelsFromEveryPage() {
    // A label's access key works only while its page shows: from the other pages the same key
    // switches to the Time Zone page and goes to the label's control.
    for (QLabel* label : FUi->TimeZoneTabSheet->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        if (buddy == nullptr || key.isEmpty()) {
            continue;
        }
        auto* shortcut = new QShortcut(key, this);
        shortcut->setEnabled(false);
        connect(FUi->ClockPageControl, &QTabWidget::currentChanged, shortcut, [this, shortcut] {
            shortcut->setEnabled(FUi->ClockPageControl->currentWidget() != FUi->TimeZoneTabSheet);
        });
        connect(shortcut, &QShortcut::activated, this, [this, buddy] {
            platform::Guarded([this, buddy] {
                FUi->ClockPageControl->setCurrentWidget(FUi->TimeZoneTabSheet);
                buddy->setFocus(Qt::ShortcutFocusReason);
            });
        });
    }
}

void TConfigForm::FormCreate() {
    SelectZone(engine::FirstClockZone);
    // A new page: First, March, 12:00 am and 2, March, 12:00 am in both groups.
    ShowPage();
    // The default rules already shift by 60 minutes: the engine's table carries it.
}

void TConfigForm::SelectZone(std::int32_t index) {
    const QSignalBlocker blocker(FUi->TimeZoneListBox);
    if (index < 0 || index >= FUi->TimeZoneListBox->count()) {
        FUi->TimeZoneListBox->setCurrentRow(-1);
        FUi->TimeZoneListBox->clearSelection();
        return;
    }
    FUi->TimeZoneListBox->setCurrentRow(index);
    FUi->TimeZoneListBox->scrollToItem(FUi->TimeZoneListBox->item(index));
}

void TConfigForm::LoadStoredRule(const store::StoredClock& clock) {
    SelectZone(clock.Settings.TimeZone);
    if (clock.Rule == store::RuleSource::StoredRecord) {
        LoadRule(clock.Settings.DstInfo);
    } else {
        TimeZoneListBoxClick();
    }
}

std::int32_t TConfigForm::SelectedZone() const {
    const QList<QListWidgetItem*> selected = FUi->TimeZoneListBox->selectedItems();
    return selected.isEmpty() ? -1 : FUi->TimeZoneListBox->row(selected.first());
}

void TConfigForm::OnZoneSelectionChanged() {
    FChosenPlace.reset(); // the user's own choice in the list
    if (FUi->TimeZoneListBox->selectedItems().isEmpty()) {
        // A control-click can deselect in a single-selection view; the list keeps one entry.
        if (QListWidgetItem* current = FUi->TimeZoneListBox->currentItem()) {
            const QSignalBlocker blocker(FUi->TimeZoneListBox);
            current->setSelected(true);
        }
        return;
    }
    TimeZoneListBoxClick();
}

void TConfigForm::SetDSTChecked(bool checked) {
    FRulePage.SetDaylight(checked);
    ShowPage();
}

void TConfigForm::LoadRule(const engine::DstInfo& rule) {
    FRulePage.LoadRule(rule, SelectedZone());
    ShowPage();
}

void TConfigForm::ChooseMode(RuleModel::Half half, RuleModel::Mode mode) {
    FRulePage.ChooseMode(half, mode, SelectedZone());
    ShowPage();
}

void TConfigForm::ChooseItem(RuleModel::Half half, RuleModel::List list, int item) {
    FRulePage.ChooseItem(half, list, item, SelectedZone());
    ShowPage();
}

void TConfigForm::ShowPage() {
    const RuleModel shown = FUi->TimeZoneDatabaseCheckBox->isChecked() ? DatabasePage() : FRulePage;
    {
        FShowingPage = true;
        const auto done = qScopeGuard([this] { FShowingPage = false; });
        FUi->DSTCheckBox->setChecked(shown.Daylight());
        ShowGroup(StartGroup(*FUi), shown.GroupOf(RuleModel::Half::Start));
        ShowGroup(EndGroup(*FUi), shown.GroupOf(RuleModel::Half::End));
    }
    // The check box's own handler has set the controls' enabling when its state changed.
}

std::string TConfigForm::DatabaseZoneName(std::int32_t timeZone) const {
    if (FChosenPlace && timeZone == FChosenZone) {
        return FChosenPlace->Zone;
    }
    // A name of the clock's own (from the settings file) stays while its zone does.
    if (timeZone == FLoadedZone && !FLoadedZoneName.empty()) {
        return FLoadedZoneName;
    }
    if (timeZone < 0 || timeZone >= engine::ZoneCount) {
        return {};
    }
    return std::string(engine::IanaZoneName(timeZone));
}

engine::RulePage TConfigForm::DatabasePage() const {
    // Shown only: the page itself keeps the clock's own rule for the day the box is cleared.
    RuleModel shown = FRulePage;
    const date::time_zone* zone = engine::FindDatabaseZone(DatabaseZoneName(SelectedZone()));
    if (zone == nullptr) {
        return shown; // nothing to show: the page shows what it holds
    }
    const engine::DatabaseYearRule rule = engine::DatabaseRuleForYear(*zone, platform::CurrentClock().Read().Year);
    if (!rule.DaylightSaving) {
        shown.SetDaylight(false);
    } else if (rule.Expressible) {
        shown.LoadRule(rule.Rule, SelectedZone());
    } else {
        // Daylight saving that no start and end of the page can describe (several periods).
        shown.SetDaylight(true);
        shown.SetMode(RuleModel::Half::Start, RuleModel::Mode::None);
        shown.SetMode(RuleModel::Half::End, RuleModel::Mode::None);
    }
    return shown;
}

void TConfigForm::SetTimeZoneDatabaseChecked(bool checked) {
    FUi->TimeZoneDatabaseCheckBox->setChecked(checked);
}

void TConfigForm::TimeZoneDatabaseCheckBoxClick() {
    FUi->DSTCheckBox->setEnabled(!FUi->TimeZoneDatabaseCheckBox->isChecked());
    ShowPage();
    DSTCheckBoxClick();
}

void TConfigForm::Load(const engine::ClockSettings& settings) {
    SelectZone(settings.TimeZone);
    FChosenPlace.reset();
    FLoadedZone = settings.TimeZone;
    FLoadedZoneName = settings.TimeZoneName;
    FLoadedCaption = settings.TimeZoneCaption;
    // The clock's own rule goes onto the page first; the database's rule, if any, over it.
    SetTimeZoneDatabaseChecked(false);
    LoadClockAdjustPage(settings);
    SetTimeZoneDatabaseChecked(!settings.TimeZoneName.empty());
    FUi->CaptionEdit->setText(QString::fromStdString(settings.CaptionString));
    FUi->BackWin95ColorButton->SetColor(settings.TimeColor);
    FUi->ForeWin95ColorButton->SetColor(settings.TimeFontColor);
    FUi->Hour24CheckBox->setChecked(settings.Hour24);
    FUi->ShowSecondsCheckBox->setChecked(settings.ShowSeconds);
}

void TConfigForm::LoadClockAdjustPage(const engine::ClockSettings& settings) {
    if (settings.DstInfo != engine::DstInfo{}) {
        LoadRule(settings.DstInfo);
        return;
    }
    // Never applied: the page shows the zone's default rule.
    try {
        TimeZoneListBoxClick();
    } catch (...) {
        platform::ShowErrorBox(platform::CurrentExceptionMessage());
    }
}

void TConfigForm::Store(engine::ClockSettings& settings) const {
    settings.TimeZone = SelectedZone();
    settings.TimeZoneCaption = std::string(engine::ZoneCaption(settings.TimeZone));
    const std::string offsetPart = settings.TimeZoneCaption.substr(0, settings.TimeZoneCaption.find(')') + 1);
    if (const places::Place* place = ChosenPlace()) {
        settings.TimeZoneCaption = engine::PlaceCaption(settings.TimeZone, place->Name);
    } else if (settings.TimeZone == FLoadedZone && !FLoadedZoneName.empty() &&
               FUi->TimeZoneDatabaseCheckBox->isChecked() && FLoadedCaption.rfind(offsetPart + ' ', 0) == 0) {
        // A clock set to a place keeps the place's name while its zone stays.
        settings.TimeZoneCaption = FLoadedCaption;
    }
    settings.CaptionString = FUi->CaptionEdit->text().toStdString();
    settings.TimeColor = FUi->BackWin95ColorButton->Color();
    settings.TimeFontColor = FUi->ForeWin95ColorButton->Color();
    StoreClockAdjustPage(settings);
    settings.Hour24 = FUi->Hour24CheckBox->isChecked();
    settings.ShowSeconds = FUi->ShowSecondsCheckBox->isChecked();
    engine::ExpandZoneMacros(settings);
}

void TConfigForm::StoreClockAdjustPage(engine::ClockSettings& settings) const {
    // The rule itself is rebuilt from the page by the clock's ApplySettings (RebuildDstInfo), as
    // for the loader and the New command; a clock on the database keeps its rule unused.
    settings.TimeZoneName =
        FUi->TimeZoneDatabaseCheckBox->isChecked() ? DatabaseZoneName(settings.TimeZone) : std::string();
}

void TConfigForm::SetCancelEnabled(bool enabled) {
    FUi->CancelButton->setEnabled(enabled);
}

void TConfigForm::SetCaptionHint(const QString& hint) {
    FUi->CaptionEdit->setToolTip(hint);
}

int TConfigForm::ShowModal() {
    if (!FShownBefore) {
        platform::CentreFrameOnScreen(*this); // the frame, as the window manager draws it
        FShownBefore = true;
    }
    return exec();
}

void TConfigForm::FindFrom(std::int32_t after) {
    const QString text = TrimControls(FUi->FindEdit->text());
    if (text.isEmpty()) {
        return;
    }
    const QString key = QLatin1Char(' ') + LowerAscii(text);
    for (int i = std::max(after + 1, 0); i < FUi->TimeZoneListBox->count(); ++i) {
        if (CityPart(LowerAscii(FUi->TimeZoneListBox->item(i)->text())).contains(key)) {
            SelectZone(i);
            return;
        }
    }
}

void TConfigForm::FindEditChange() {
    FChosenPlace.reset();
    FindFrom(-1);
}

void TConfigForm::ChoosePlace(const places::Place& place) {
    const std::int32_t zone = engine::ZoneEntryForPlace(place.StandardOffsetSeconds, place.Zone);
    SelectZone(zone);
    FChosenPlace = place;
    FChosenZone = zone;
    if (FUi->TimeZoneDatabaseCheckBox->isChecked()) {
        ShowPage(); // the place's zone's rule; the page keeps its own
        DSTCheckBoxClick();
    } else {
        SetTimeZoneDatabaseChecked(true);
    }
}

const places::Place* TConfigForm::ChosenPlace() const {
    const bool current = FChosenPlace && SelectedZone() == FChosenZone && FUi->TimeZoneDatabaseCheckBox->isChecked();
    return current ? &*FChosenPlace : nullptr;
}

void TConfigForm::FindNextButtonClick() {
    FindFrom(SelectedZone());
}

void TConfigForm::TimeZoneListBoxClick() {
    const std::int32_t index = SelectedZone();
    FRulePage.LoadZoneRule(index);
    ShowPage();
}

void TConfigForm::TimeZoneListBoxDblClick() {
    FUi->OKButton->click();
}

void TConfigForm::ClockPageControlChange() {
    QWidget* page = FUi->ClockPageControl->currentWidget();
    if (page == FUi->TimeZoneTabSheet) {
        FUi->TimeZoneListBox->setFocus(Qt::TabFocusReason);
    } else if (page == FUi->ClockAdjustTabSheet) {
        (FUi->DSTCheckBox->isEnabled() ? FUi->DSTCheckBox : FUi->TimeZoneDatabaseCheckBox)
            ->setFocus(Qt::TabFocusReason);
    } else if (page == FUi->GeneralTabSheet) {
        FUi->Hour24CheckBox->setFocus(Qt::TabFocusReason);
    }
}

void TConfigForm::DSTCheckBoxClick() {
    // The database's rule on show is never edited.
    const bool enabled = FUi->DSTCheckBox->isChecked() && !FUi->TimeZoneDatabaseCheckBox->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             FUi->DSTStartGroupBox, FUi->Start1RadioButton, FUi->Start2RadioButton, FUi->Start1ComboBox,
             FUi->Start2ComboBox, FUi->Start3ComboBox, FUi->Start4ComboBox, FUi->Start5ComboBox, FUi->Start6ComboBox,
             FUi->DSTEndGroupBox, FUi->RadioButton1, FUi->RadioButton2, FUi->ComboBox1, FUi->ComboBox2, FUi->ComboBox3,
             FUi->ComboBox4, FUi->ComboBox5, FUi->ComboBox6}) {
        control->setEnabled(enabled);
    }
}

void TConfigForm::keyPressEvent(QKeyEvent* event) {
    // Escape stands for the Cancel button and does nothing while that button is disabled.
    if (event->matches(QKeySequence::Cancel) && !FUi->CancelButton->isEnabled()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace velmora
