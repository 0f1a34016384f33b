#include "clock/plan_mode.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include "clock/clock_form.h"
#include "clock/clock_owner.h"
#include "platform/clock_reading.h"
#include "platform/errors.h"

namespace velmora {

namespace {

constexpr int NotchAngle = 120; // eighths of a degree: one notch of a common wheel

engine::PlanStep StepFor(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) {
        return engine::PlanStep::Day;
    }
    if (modifiers & Qt::ShiftModifier) {
        return engine::PlanStep::Hour;
    }
    return engine::PlanStep::Quarter;
}

} // namespace

PlanMode::PlanMode(ClockOwner& owner, QObject* parent) : QObject(parent), FOwner(owner) {
    FIdle.setSingleShot(true);
    FIdle.setInterval(DefaultIdleTimeout);
    connect(&FIdle, &QTimer::timeout, this, [this] { platform::Guarded([this] { End(); }); });
}

void PlanMode::SetIdleTimeout(std::chrono::milliseconds timeout) {
    FIdle.setInterval(timeout);
}

std::int64_t PlanMode::ShownInstant() const {
    return FActive ? FPlanned : engine::UtcSecondsOf(platform::CurrentClock().Read());
}

engine::ClockReading PlanMode::ShownReading(const engine::ClockReading& now) const {
    return FActive ? FPlannedReading : now;
}

std::string PlanMode::Mark() const {
    return FActive ? engine::OffsetMark(FPlanned - FStart) : std::string();
}

QString PlanMode::Tip() const {
    return FActive ? tr("Planning: %1 (local)").arg(QString::fromStdString(engine::PlannedLocalText(FPlannedReading)))
                   : QString();
}

void PlanMode::Watch(TClockForm& clock) {
    // The wheel turns over whichever control lies under the pointer: each is watched, so that the
    // clock takes the turn whatever its controls would do with it.
    clock.installEventFilter(this);
    for (QWidget* control : clock.findChildren<QWidget*>()) {
        control->installEventFilter(this);
    }
}

void PlanMode::Begin() {
    if (FActive) {
        return;
    }
    FStart = engine::UtcSecondsOf(platform::CurrentClock().Read());
    FPlanned = FStart;
    FActive = true;
}

void PlanMode::Step(const TClockForm& clock, engine::PlanStep step, int notches) {
    Begin();
    FPlanned = engine::StepPlan(FPlanned, step, notches, engine::ClockOffsets(clock.Settings(), clock.Zone()));
    Changed();
}

void PlanMode::PlanAt(std::int64_t utcSeconds) {
    Begin();
    FPlanned = utcSeconds;
    Changed();
}

void PlanMode::End() {
    if (!FActive) {
        return;
    }
    FActive = false;
    FWheelRest = 0;
    FIdle.stop();
    Changed();
}

void PlanMode::Changed() {
    if (FActive) {
        FPlannedReading = platform::CurrentClock().ReadAt(FPlanned);
        FIdle.start();
    }
    // Every clock shows it at once rather than at its next tick. A copy: nothing here closes a
    // clock, but the list is the owner's.
    const QList<TClockForm*> clocks = FOwner.ClockList();
    for (TClockForm* clock : clocks) {
        clock->ThreadedTimerTimer(this);
    }
    if (OnChanged) {
        OnChanged();
    }
}

bool PlanMode::eventFilter(QObject* watched, QEvent* event) {
    auto* clock =
        watched->isWidgetType() ? qobject_cast<TClockForm*>(static_cast<QWidget*>(watched)->window()) : nullptr;
    if (clock == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    bool taken = false;
    if (event->type() == QEvent::Wheel) {
        platform::Guarded([&] { taken = WheelEvent(*clock, event); });
    } else if (event->type() == QEvent::KeyPress && watched == clock) {
        platform::Guarded([&] { taken = KeyPress(*clock, event); });
    }
    return taken || QObject::eventFilter(watched, event);
}

bool PlanMode::WheelEvent(TClockForm& clock, QEvent* event) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Some systems turn a wheel with a modifier held into a sideways one.
    const QPoint angle = wheel->angleDelta();
    FWheelRest += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = FWheelRest / NotchAngle; // turned up (away from the user): later
    FWheelRest -= notches * NotchAngle;
    if (notches != 0) {
        Step(clock, StepFor(wheel->modifiers()), notches);
    } else if (FActive) {
        FIdle.start();
    }
    event->accept();
    return true;
}

bool PlanMode::KeyPress(TClockForm& clock, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && (modifiers & Qt::AltModifier)) {
        Step(clock, StepFor(modifiers), key->key() == Qt::Key_Up ? 1 : -1);
        return true;
    }
    if (!FActive) {
        return false;
    }
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        End();
        return true;
    }
    FIdle.start(); // any other key keeps the plan for another while
    return false;
}

} // namespace velmora
