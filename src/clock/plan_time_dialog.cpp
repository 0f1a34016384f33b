/*
 * Turns a date and time entered in a clock's zone, or in the machine's own, into UTC instants.
 * Each change of zone, date or time rebuilds the list of matching instants, and the note, the two
 * radio buttons and the OK button all follow from that list's size. Reading the result uses the
 * stored list and the radio choice without computing anything again.
 */
#include "clock/plan_time_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "engine/clock_settings.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"

namespace velmora {

namespace {

// Must match the order in which the constructor adds the items; any other index counts as local
// time.
constexpr int ClockZoneItem = 0;

// The bias is what must be added to local time to reach UTC, so its sign is flipped: -60 minutes
// becomes +3600 seconds.
std::int64_t LocalOffset(std::int64_t utcSeconds) {
    return -std::int64_t{platform::CurrentClock().ReadAt(utcSeconds).BiasMinutes} * 60;
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The zone is kept by reference just like the clock, so it too must outlive the dialog.
TPlanTimeDialog::TPlanTimeDialog(const engine::ClockSettings& clock, const engine::ClockZone& zone, std::int64_t shown,
                                 QWidget* parent)
    : QDialog(parent), FClock(clock), FZone(zone) {
    setWindowTitle(tr("Plan a time"));

    ZoneComboBox = new QComboBox(this);
    ZoneComboBox->setObjectName(QStringLiteral("ZoneComboBox"));
    const QString city = FromStd(clock.CityString.empty() ? clock.TimeZoneCaption : clock.CityString);
    ZoneComboBox->addItem(city.isEmpty() ? tr("This clock") : city);
    ZoneComboBox->addItem(tr("Local time"));

    DateEdit = new QDateEdit(this);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setDisplayFormat(QStringLiteral("ddd d MMM yyyy"));
    DateEdit->setCalendarPopup(true);
    TimeEdit = new QTimeEdit(this);
    TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
    TimeEdit->setDisplayFormat(clock.Hour24 ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm AP"));

    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    FirstRadioButton = new QRadioButton(this);
    FirstRadioButton->setObjectName(QStringLiteral("FirstRadioButton"));
    SecondRadioButton = new QRadioButton(this);
    SecondRadioButton->setObjectName(QStringLiteral("SecondRadioButton"));

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("&Zone:"), ZoneComboBox);
    form->addRow(tr("&Date:"), DateEdit);
    form->addRow(tr("&Time:"), TimeEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(NoteLabel);
    layout->addWidget(FirstRadioButton);
    layout->addWidget(SecondRadioButton);
    layout->addWidget(Buttons);

    // Filled in before the signals are connected, so that setting the date does not trigger a
    // refresh with the time still unset. The explicit refresh at the end then sets the note and
    // buttons.
    ShowWallTime(shown);
    auto update = [this] { platform::Guarded([this] { Update(); }); };
    connect(ZoneComboBox, &QComboBox::currentIndexChanged, this, update);
    connect(DateEdit, &QDateEdit::dateChanged, this, update);
    connect(TimeEdit, &QTimeEdit::timeChanged, this, update);
    Update();
}

engine::OffsetFunction TPlanTimeDialog::Offsets() const {
    if (ZoneComboBox->currentIndex() == ClockZoneItem) {
        return engine::ClockOffsets(FClock, FZone);
    }
    return &LocalOffset;
}

// Reads the instant in the clock's zone, which fits because the first zone item is current at that
// point. Seconds are dropped: 14:05:37 is shown as 14:05.
void TPlanTimeDialog::ShowWallTime(std::int64_t utcSeconds) {
    const engine::ZoneDateTime t = engine::ZoneTimeAt(FClock, FZone, utcSeconds);
    DateEdit->setDate(QDate(t.Year, t.Month, t.Day));
    TimeEdit->setTime(QTime(t.Hour, t.Minute));
}

// A change of zone keeps the digits entered and reinterprets them, so 09:00 stays 09:00 but means
// another instant.
void TPlanTimeDialog::Update() {
    const QDate date = DateEdit->date();
    const QTime time = TimeEdit->time();
    engine::ZoneDateTime wall;
    wall.Year = static_cast<std::uint16_t>(date.year());
    wall.Month = static_cast<std::uint16_t>(date.month());
    wall.Day = static_cast<std::uint16_t>(date.day());
    wall.Hour = time.hour();
    wall.Minute = time.minute();
    const engine::OffsetFunction offsets = Offsets();
    FInstants = engine::InstantsOfWallTime(engine::WallSeconds(wall), offsets);

    const bool twice = FInstants.size() == 2;
    FirstRadioButton->setVisible(twice);
    SecondRadioButton->setVisible(twice);
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!FInstants.empty());
    if (FInstants.empty()) {
        NoteLabel->setText(tr("This time does not exist there: the clocks skip it that day."));
    } else if (twice) {
        NoteLabel->setText(tr("This time comes twice there, as the clocks go back. Which one?"));
        // The two instants share one wall time, so the offset in force at each is what tells them
        // apart.
        auto caption = [&offsets](const QString& which, std::int64_t instant) {
            return which + QStringLiteral(" (") + FromStd(engine::GmtOffsetText(offsets(instant))) + QLatin1Char(')');
        };
        FirstRadioButton->setText(caption(tr("&First"), FInstants[0]));
        SecondRadioButton->setText(caption(tr("&Second"), FInstants[1]));
        // An earlier choice of the second instant survives further edits; otherwise the first is
        // checked, so one is always selected.
        if (!SecondRadioButton->isChecked()) {
            FirstRadioButton->setChecked(true);
        }
    } else {
        NoteLabel->clear();
    }
}

std::optional<std::int64_t> TPlanTimeDialog::Instant() const {
    if (FInstants.empty()) {
        return std::nullopt;
    }
    // The size is tested too, because the second button can stay checked while hidden, when the
    // list has no second entry.
    if (FInstants.size() == 2 && SecondRadioButton->isChecked()) {
        return FInstants[1];
    }
    return FInstants.front();
}

} // namespace velmora
