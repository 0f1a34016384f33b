#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/plan_time.h"
#include "engine/zone_time.h"

namespace velmora {

class ClockOwner;
class TClockForm;

// Plan mode of the clock set: every clock shows one planned instant instead of now. The wheel over
// a clock moves the plan by a quarter of an hour a notch (an hour with Shift, a day with Ctrl), and
// so do Alt+Up and Alt+Down on the active clock; Esc on a clock, End (the tray icon's click) or two
// minutes without a wheel or key event bring the clocks back to now.
//
// One per clock set, owned with the clocks by their owner; the clocks ask it what to show.
class PlanMode : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes DefaultIdleTimeout{2};

    explicit PlanMode(ClockOwner& owner, QObject* parent = nullptr);

    bool Active() const { return FActive; }
    // The planned instant in seconds after 1970-01-01 00:00 UTC, while active.
    std::int64_t Planned() const { return FPlanned; }
    // The instant the clocks show: the planned one, or now.
    std::int64_t ShownInstant() const;
    // What a clock shows at a tick that read `now`: the machine's reading at the planned instant
    // (with the machine's bias then) while planning, else `now` itself.
    engine::ClockReading ShownReading(const engine::ClockReading& now) const;
    // "+3:15": how far the plan lies from the instant planning began. Empty when not planning.
    std::string Mark() const;
    // "Planning: Tue 15 Dec 16:00 (local)"; empty when not planning.
    QString Tip() const;

    // The wheel over the clock window and its controls, and the plan keys of the window, are
    // taken from now on.
    void Watch(TClockForm& clock);

    // Moves the plan (starting it at now) by steps as they count in the clock's zone.
    void Step(const TClockForm& clock, engine::PlanStep step, int notches);
    // Plans the instant (starting plan mode when needed).
    void PlanAt(std::int64_t utcSeconds);
    // Back to now. Nothing when not planning.
    void End();

    void SetIdleTimeout(std::chrono::milliseconds timeout);
    // The plan began, moved or ended (after every clock shows it).
    std::function<void()> OnChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin();
    void Changed();
    bool WheelEvent(TClockForm& clock, QEvent* event);
    bool KeyPress(TClockForm& clock, QEvent* event);

    ClockOwner& FOwner;
    bool FActive = false;
    std::int64_t FStart = 0; // now, when planning began
    std::int64_t FPlanned = 0;
    engine::ClockReading FPlannedReading; // the machine's reading at FPlanned, taken when it is set
    int FWheelRest = 0;                   // eighths of a degree turned that make no whole notch yet
    QTimer FIdle;
};

} // namespace velmora
