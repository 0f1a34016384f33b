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

#include "config/place_drop_down.h"
#include "config/win95_color_button.h"
#include "engine/place_zone.h"
#include "engine/texts.h"
#include "engine/zone_database.h"
#include "engine/zone_list.h"
#include "places/place_finder.h"
#include "platform/clock_reading.h"
#include "platform/desktop_windows.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "ui_config_form.h"

namespace velmora {

namespace {

constexpr int ZoneItemHeight = 13;
constexpr int TimeItemCount = 48; // half-hours of a day
constexpr int DayItemCount = 31;
constexpr int MonthItemCount = 12;

// Rows of the zone list are as high as the form's font needs, not as the style pads them.
class TFixedRowHeightDelegate : public QStyledItemDelegate {
public:
    TFixedRowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), FHeight(height) {}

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
    return {QStringLiteral("First"), QStringLiteral("Last")};
}

QStringList MonthItems() {
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
            QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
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
struct TRuleGroup {
    QRadioButton* FirstLastRadio;
    QComboBox* FirstLast;
    QComboBox* FirstLastMonth;
    QComboBox* FirstLastTime;
    QRadioButton* DayRadio;
    QComboBox* Day;
    QComboBox* DayMonth;
    QComboBox* DayTime;
};

TRuleGroup StartGroup(const Ui::TConfigForm& form) {
    return {form.Start1RadioButton, form.Start1ComboBox, form.Start2ComboBox, form.Start3ComboBox,
            form.Start2RadioButton, form.Start4ComboBox, form.Start5ComboBox, form.Start6ComboBox};
}

TRuleGroup EndGroup(const Ui::TConfigForm& form) {
    return {form.RadioButton1, form.ComboBox1, form.ComboBox2, form.ComboBox3,
            form.RadioButton2, form.ComboBox4, form.ComboBox5, form.ComboBox6};
}

int MonthItem(int month) {
    return std::clamp(month, 1, MonthItemCount) - 1;
}

int TimeItem(int hour, int minute) {
    return std::clamp(hour, 0, 23) * 2 + (minute != 0 ? 1 : 0);
}

// A selection made here is not a user change: the handlers listen to QComboBox::activated only.
void Select(QComboBox* combo, int item) {
    combo->setCurrentIndex(item);
}

// Every list of the page has a selection from creation on; the guard keeps a lost one from
// turning into negative bytes.
int Item(const QComboBox* combo) {
    return std::max(combo->currentIndex(), 0);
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

void LoadHalf(const TRuleGroup& group, const engine::DstRule& half) {
    if (half.Selector >= 0) {
        // A fixed day lives in Selector; 0 counts as the 1st.
        group.DayRadio->setChecked(true);
        Select(group.Day, std::clamp<int>(half.Selector, 1, DayItemCount) - 1);
        Select(group.DayMonth, MonthItem(half.Month));
        Select(group.DayTime, TimeItem(half.Hour, half.Minute));
    } else if (half.Selector >= engine::LastSunday) {
        group.FirstLastRadio->setChecked(true);
        Select(group.FirstLast, -(half.Selector + 1)); // [0, 1]
        Select(group.FirstLastMonth, MonthItem(half.Month));
        Select(group.FirstLastTime, TimeItem(half.Hour, half.Minute));
    } else {
        // SundayOnOrAfter cannot be shown: no mode, the lists keep what they hold.
        UncheckBoth(group.FirstLastRadio, group.DayRadio);
    }
}

void SetTime(engine::DstRule& half, int item) {
    half.Hour = static_cast<std::uint8_t>(item / 2);          // [0, 23]
    half.Minute = static_cast<std::uint8_t>((item % 2) * 30); // 0 or 30
}

using THalfState = TConfigForm::TRuleHalfState;

// The six lists of a group in the order of THalfState::Items.
std::array<QComboBox*, 6> Lists(const TRuleGroup& group) {
    return {group.FirstLast, group.FirstLastMonth, group.FirstLastTime, group.Day, group.DayMonth, group.DayTime};
}

THalfState ReadGroup(const TRuleGroup& group) {
    THalfState state;
    state.FirstLastMode = group.FirstLastRadio->isChecked();
    state.DayMode = group.DayRadio->isChecked();
    const auto lists = Lists(group);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        state.Items[i] = Item(lists[i]);
    }
    return state;
}

void ShowGroup(const TRuleGroup& group, const THalfState& state) {
    if (state.FirstLastMode) {
        group.FirstLastRadio->setChecked(true);
    } else if (state.DayMode) {
        group.DayRadio->setChecked(true);
    } else {
        UncheckBoth(group.FirstLastRadio, group.DayRadio);
    }
    const auto lists = Lists(group);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        Select(lists[i], state.Items[i]);
    }
}

void ReadHalf(const THalfState& group, engine::DstRule& half) {
    if (half.Selector <= engine::SundayOnOrAfter) {
        return; // the page cannot express this form; the default stands
    }
    if (group.FirstLastMode) {
        half.Selector = static_cast<std::int16_t>(-group.Items[0] - 1); // -1 or -2
        half.Month = static_cast<std::uint8_t>(group.Items[1] + 1);
        SetTime(half, group.Items[2]);
    } else {
        // The evaluation takes a fixed day from Selector; Day carries the same choice as a list
        // item for readers of the stored record.
        const int day = group.Items[3]; // [0, 30]
        half.Selector = static_cast<std::int16_t>(day + 1);
        half.Day = static_cast<std::uint8_t>(day);
        half.Month = static_cast<std::uint8_t>(group.Items[4] + 1);
        SetTime(half, group.Items[5]);
    }
}

// What a group shows: its two radio buttons and its six list items.
std::array<int, 8> GroupState(const THalfState& group) {
    return {group.FirstLastMode, group.DayMode,  group.Items[0], group.Items[1],
            group.Items[2],      group.Items[3], group.Items[4], group.Items[5]};
}
std::array<int, 8> GroupState(const TRuleGroup& group) {
    return GroupState(ReadGroup(group));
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
    FUi->setupUi(this);
    FillLists();

    for (QLabel* label :
         {FUi->Label1, FUi->Label2, FUi->Label3, FUi->Label4, FUi->Label5, FUi->Label6, FUi->Label7, FUi->Label8}) {
        label->adjustSize();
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
    FUi->TimeZoneListBox->setItemDelegate(new TFixedRowHeightDelegate(ZoneItemHeight, FUi->TimeZoneListBox));

    FUi->ForeWin95ColorButton->SetColor(engine::clCaptionText);
    FUi->ForeWin95ColorButton->SetColorDlgOptions({TColorDialogOption::cdSolidColor});
    FUi->ForeWin95ColorButton->SetButtonCaption(QStringLiteral("&More..."));
    FUi->BackWin95ColorButton->SetColor(engine::cl3DDkShadow);
    FUi->BackWin95ColorButton->SetColorDlgOptions({});
    FUi->BackWin95ColorButton->SetButtonCaption(QStringLiteral("&More..."));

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
    for (const TRuleGroup& group : {StartGroup(*FUi), EndGroup(*FUi)}) {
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
    connect(FUi->DSTCheckBox, &QCheckBox::toggled, this, guarded(&TConfigForm::DSTCheckBoxClick));
    connect(FUi->TimeZoneDatabaseCheckBox, &QCheckBox::toggled, this,
            guarded(&TConfigForm::TimeZoneDatabaseCheckBoxClick));
    // Connected before the mode handlers below, which then act on the group as it starts.
    for (std::size_t half = 0; half < FKeptHalves.size(); ++half) {
        const TRuleGroup group = half == 0 ? StartGroup(*FUi) : EndGroup(*FUi);
        for (QRadioButton* radio : {group.FirstLastRadio, group.DayRadio}) {
            connect(radio, &QRadioButton::clicked, this,
                    [this, half, radio] { platform::Guarded([&] { RuleGroupEdited(half, radio); }); });
        }
        for (QComboBox* combo :
             {group.FirstLast, group.FirstLastMonth, group.FirstLastTime, group.Day, group.DayMonth, group.DayTime}) {
            connect(combo, &QComboBox::activated, this,
                    [this, half, combo] { platform::Guarded([&] { RuleGroupEdited(half, combo); }); });
        }
    }
    // activated, unlike currentIndexChanged, comes from the user only.
    for (QComboBox* combo : {FUi->Start1ComboBox, FUi->Start2ComboBox, FUi->Start3ComboBox}) {
        connect(combo, &QComboBox::activated, this, guarded(&TConfigForm::Start1ComboBoxChange));
    }
    for (QComboBox* combo : {FUi->Start4ComboBox, FUi->Start5ComboBox, FUi->Start6ComboBox}) {
        connect(combo, &QComboBox::activated, this, guarded(&TConfigForm::Start4ComboBoxChange));
    }
}

void TConfigForm::FormCreate() {
    SelectZone(engine::FirstClockZone);
    for (const TRuleGroup& group : {StartGroup(*FUi), EndGroup(*FUi)}) {
        Select(group.FirstLast, 0);      // "First"
        Select(group.FirstLastMonth, 2); // "March"
        Select(group.FirstLastTime, 0);  // "12:00 am"
        Select(group.Day, 1);            // "2"
        Select(group.DayMonth, 2);       // "March"
        Select(group.DayTime, 0);        // "12:00 am"
    }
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
    FUi->DSTCheckBox->setChecked(checked);
}

void TConfigForm::LoadRule(const engine::DstInfo& rule) {
    ChangeOwnRule([this, &rule] { ShowRule(rule); });
}

void TConfigForm::ShowRule(const engine::DstInfo& rule) {
    SetDSTChecked(rule.Enabled());
    // A rule that is off still shows its own transitions, so that a clock's switched-off rule is
    // neither lost nor replaced by another clock's. Only a rule without any (the default of a zone
    // without daylight saving, both months 0) leaves the groups as they are.
    if (!rule.Enabled() && rule.Start.Month == 0 && rule.End.Month == 0) {
        return;
    }
    LoadHalf(StartGroup(*FUi), rule.Start);
    LoadHalf(EndGroup(*FUi), rule.End);
    FKeptHalves = {TKeptHalf{rule.Start, GroupState(StartGroup(*FUi))},
                   TKeptHalf{rule.End, GroupState(EndGroup(*FUi))}};
    FKeptZone = SelectedZone();
}

engine::DstInfo TConfigForm::RebuildDstInfo(std::int32_t timeZone) const {
    engine::DstInfo rule = engine::DefaultDst(timeZone);
    // While the database's rule is on show, the page's own rule waits in FOwnRule.
    const TRulePageState page = FUi->TimeZoneDatabaseCheckBox->isChecked() ? FOwnRule : ReadRulePage();
    const auto kept = [this, timeZone](std::size_t half, const THalfState& group) -> const engine::DstRule* {
        const std::optional<TKeptHalf>& k = FKeptHalves.at(half);
        return timeZone == FKeptZone && k && GroupState(group) == k->Shown ? &k->Half : nullptr;
    };
    if (const engine::DstRule* start = kept(0, page.Start)) {
        rule.Start = *start;
    } else {
        ReadHalf(page.Start, rule.Start);
    }
    // Enabled is the check box's, also over a kept half; a kept end half brings its own shift.
    rule.Start.Lead = page.Daylight ? 1 : 0;
    if (const engine::DstRule* end = kept(1, page.End)) {
        rule.End = *end;
    } else {
        ReadHalf(page.End, rule.End);
    }
    return rule;
}

TConfigForm::TRulePageState TConfigForm::ReadRulePage() const {
    return {FUi->DSTCheckBox->isChecked(), ReadGroup(StartGroup(*FUi)), ReadGroup(EndGroup(*FUi))};
}

void TConfigForm::ShowRulePage(const TRulePageState& state) {
    SetDSTChecked(state.Daylight);
    ShowGroup(StartGroup(*FUi), state.Start);
    ShowGroup(EndGroup(*FUi), state.End);
}

void TConfigForm::ChangeOwnRule(const std::function<void()>& change) {
    if (!FUi->TimeZoneDatabaseCheckBox->isChecked()) {
        change();
        return;
    }
    ShowRulePage(FOwnRule);
    change();
    FOwnRule = ReadRulePage();
    ShowDatabaseRule();
    DSTCheckBoxClick();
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

void TConfigForm::ShowDatabaseRule() {
    const date::time_zone* zone = engine::FindDatabaseZone(DatabaseZoneName(SelectedZone()));
    if (zone == nullptr) {
        return; // nothing to show: the page keeps what it holds
    }
    const engine::DatabaseYearRule rule = engine::DatabaseRuleForYear(*zone, platform::CurrentClock().Read().Year);
    if (!rule.DaylightSaving) {
        SetDSTChecked(false);
    } else if (rule.Expressible) {
        // Shown only: the halves kept as loaded stay those of the clock's own rule.
        const auto keptHalves = FKeptHalves;
        const std::int32_t keptZone = FKeptZone;
        ShowRule(rule.Rule);
        FKeptHalves = keptHalves;
        FKeptZone = keptZone;
    } else {
        // Daylight saving that no start and end of the page can describe (several periods).
        SetDSTChecked(true);
        UncheckBoth(FUi->Start1RadioButton, FUi->Start2RadioButton);
        UncheckBoth(FUi->RadioButton1, FUi->RadioButton2);
    }
}

void TConfigForm::SetTimeZoneDatabaseChecked(bool checked) {
    FUi->TimeZoneDatabaseCheckBox->setChecked(checked);
}

void TConfigForm::TimeZoneDatabaseCheckBoxClick() {
    const bool database = FUi->TimeZoneDatabaseCheckBox->isChecked();
    if (database) {
        FOwnRule = ReadRulePage();
        ShowDatabaseRule();
    } else {
        ShowRulePage(FOwnRule);
    }
    FUi->DSTCheckBox->setEnabled(!database);
    DSTCheckBoxClick();
}

void TConfigForm::RuleGroupEdited(std::size_t half, QWidget* control) {
    std::optional<TKeptHalf>& kept = FKeptHalves.at(half);
    if (!kept || kept->Half.Selector >= engine::LastSunday) {
        return; // the group showed the half; the user's change applies to what it showed
    }
    kept.reset();
    const std::int32_t zone = SelectedZone();
    if (zone < 0 || zone >= engine::ZoneCount) {
        return;
    }
    // The group's lists still hold what an earlier rule left there: the change starts from the
    // zone's default half, when the page can show that, with the user's own choice on top.
    const engine::DstInfo defaults = engine::DefaultDst(zone);
    const engine::DstRule& start = half == 0 ? defaults.Start : defaults.End;
    if (start.Selector < engine::LastSunday) {
        return; // the rebuild keeps the default's half anyway
    }
    auto* combo = qobject_cast<QComboBox*>(control);
    const int item = combo ? combo->currentIndex() : -1;
    LoadHalf(half == 0 ? StartGroup(*FUi) : EndGroup(*FUi), start);
    if (combo) {
        Select(combo, item);
    }
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        radio->setChecked(true);
    }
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
        ShowDatabaseRule(); // the place's zone's rule, over the same kept rule of the page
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
    if (index < 0 || index >= engine::ZoneCount) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    LoadRule(engine::DefaultDst(index));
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

void TConfigForm::Start1ComboBoxChange() {
    FUi->Start1RadioButton->setChecked(true);
}

void TConfigForm::Start4ComboBoxChange() {
    FUi->Start2RadioButton->setChecked(true);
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
