#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>

#include "platform/component_events.h"

namespace velmora {

class TTimerThread;

// A timer whose period is measured by a worker thread of its own: the worker sleeps Interval
// milliseconds, hands the tick to the GUI thread, waits until it has run there, and sleeps again.
// Ticks therefore arrive in whatever event loop the GUI thread is running (menus, modal dialogs),
// never queue up, and come late rather than twice when the GUI thread is busy.
//
// The worker runs exactly while Interval != 0, Enabled and OnTimer assigned hold together; it is
// parked otherwise. Parking does not stop the sleep in progress: its deadline is fixed when it
// starts, and a sleep that ran out while parked yields its tick as soon as the worker runs again.
//
// Created, changed and destroyed in the GUI thread only.
class TThreadedTimer : public QObject {
    Q_OBJECT

public:
    enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

    explicit TThreadedTimer(QObject* owner = nullptr);
    ~TThreadedTimer() override;

    TThreadedTimer(const TThreadedTimer&) = delete;
    TThreadedTimer& operator=(const TThreadedTimer&) = delete;

    bool Enabled() const;
    void SetEnabled(bool value);

    // Milliseconds of sleep between ticks; 0 stops the timer. Read by the worker at the start of
    // each sleep, so a change takes effect from the next one.
    std::uint16_t Interval() const;
    void SetInterval(std::uint16_t value);

    const TNotifyEvent& OnTimer() const;
    // Always re-applies the run state, even for an unchanged callback.
    void SetOnTimer(TNotifyEvent value);

    // Applied by the worker once, when it starts.
    TThreadPriority ThreadPriority() const;
    void SetThreadPriority(TThreadPriority value);

protected:
    // Runs in the GUI thread for each tick; calls OnTimer when it is assigned.
    virtual void FireTimer();

private:
    friend class TTimerThread;

    void ApplyRunState();

    bool FEnabled = true;
    // Single atomic words, written in the GUI thread: the priority is read by the worker when it
    // starts, the interval when a sleep begins.
    std::atomic<std::uint16_t> FInterval{1000};
    std::atomic<TThreadPriority> FThreadPriority{TThreadPriority::tpNormal};
    TNotifyEvent FOnTimer;
    std::unique_ptr<TTimerThread> FTimerThread;
};

} // namespace velmora
