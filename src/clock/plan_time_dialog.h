#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/plan_time.h"

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class QTimeEdit;

namespace velmora {

namespace engine {
struct ClockSettings;
struct ClockZone;
} // namespace engine

// "Plan a time…": a date and a time in the zone of the clock it was opened on, or in the
// machine's local zone, gives the instant that all clocks then show. A time that the zone passes
// twice offers both instants; one that it skips says so and cannot be taken.
class TPlanTimeDialog : public QDialog {
    Q_OBJECT
public:
    // clock: the settings of the clock the dialog belongs to, which must outlive it. shown: the
    // instant the clocks show now, the dialog's starting point.
    TPlanTimeDialog(const engine::ClockSettings& clock, const engine::ClockZone& zone, std::int64_t shown,
                    QWidget* parent = nullptr);

    QComboBox* ZoneComboBox = nullptr; // the clock's zone, or the local one
    QDateEdit* DateEdit = nullptr;
    QTimeEdit* TimeEdit = nullptr;
    QLabel* NoteLabel = nullptr;
    QRadioButton* FirstRadioButton = nullptr; // the two instants of a time that comes twice
    QRadioButton* SecondRadioButton = nullptr;
    QDialogButtonBox* Buttons = nullptr;

    // The instant chosen by what the controls hold now; none for a skipped time.
    std::optional<std::int64_t> Instant() const;

private:
    engine::OffsetFunction Offsets() const;
    void ShowWallTime(std::int64_t utcSeconds);
    void Update();

    const engine::ClockSettings& FClock;
    const engine::ClockZone& FZone;
    std::vector<std::int64_t> FInstants; // of the wall time entered
};

} // namespace velmora
