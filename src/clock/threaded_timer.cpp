#include "clock/threaded_timer.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include "platform/errors.h"
#include "platform/sleep_alarm.h"

namespace velmora {

namespace {

using TThreadPriority = TThreadedTimer::TThreadPriority;

// What the worker and the GUI thread share for the handover and for parking. Shared with the
// tick receiver so that a tick which destroys its own timer can still finish safely.
//
// The worker sleeps on Alarm. The GUI thread arms it when a tick has run, for Interval from that
// moment: the next sleep begins after the tick, with the Interval of that moment, and the worker
// is woken once per tick, by the alarm, rather than once by the tick's end and once by its sleep.
struct TickState {
    std::mutex Mutex;
    platform::SleepAlarm Alarm;
    // The owner's Interval; read only while not Terminated.
    const std::atomic<std::uint16_t>* Interval = nullptr;
    // The worker may not hand over a tick.
    bool Parked = false;
    // The timer is being destroyed; never set while it lives.
    bool Terminated = false;
    // The sleep has run out and its tick is not handed over yet.
    bool Expired = false;
    // A tick ran while parked: the next sleep begins when the worker is un-parked.
    bool SleepPending = false;
    // The event that carries the next tick. It is made in the GUI thread, which also frees it
    // after delivery: the worker hands over no memory of its own through Qt's queue, whose
    // locking ThreadSanitizer cannot see.
    std::unique_ptr<QEvent> NextTick;

    // GUI thread, with Mutex held: the next sleep begins now. It ends on a whole millisecond of the
    // system clock, so that timers whose sleeps end in the same millisecond (clocks aiming just
    // past the same second) wake together and their ticks run in one pass of the GUI thread.
    void StartSleep() { Alarm.ArmAt(platform::SleepAlarm::AlignedEnd(std::chrono::milliseconds(Interval->load()))); }
};

QEvent::Type TickEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Nice-value steps for the seven priorities, lowest to highest. Raising a priority usually needs
// privileges the program does not have; that failure is ignored and the thread keeps the
// process's own priority.
constexpr int NiceSteps[] = {19, 10, 5, 0, -5, -10, -20};

void ApplyThreadPriority(TThreadPriority priority) {
    const int step = NiceSteps[static_cast<int>(priority)];
    if (step == 0) {
        return;
    }
    const auto thread = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno != 0) {
        return;
    }
    (void)setpriority(PRIO_PROCESS, thread, current + step);
}

// A QObject of the GUI thread that receives the ticks. It lives apart from the timer so that a
// tick which destroys its timer can still return through it.
class TickReceiver : public QObject {
public:
    TickReceiver(TThreadedTimer* owner, std::shared_ptr<TickState> state)
        : FOwnerTimer(owner), FState(std::move(state)) {}

    bool Delivering() const { return FDelivering; }

protected:
    // Only tick events are ever posted here, so the event itself need not be looked at.
    void customEvent(QEvent* /*event*/) override;

private:
    TThreadedTimer* const FOwnerTimer;
    const std::shared_ptr<TickState> FState;
    bool FDelivering = false;
};

} // namespace

// The worker of one timer: sleeps, hands the tick to the GUI thread, and sleeps again once the
// tick has run there.
class TTimerThread {
public:
    explicit TTimerThread(TThreadedTimer* owner);
    ~TTimerThread();

    TTimerThread(const TTimerThread&) = delete;
    TTimerThread& operator=(const TTimerThread&) = delete;

    // GUI thread. Parking a parked worker or un-parking a running one changes nothing and wakes
    // nobody.
    void SetParked(bool parked);

    // GUI thread, for each tick.
    static void DoTimer(TThreadedTimer* owner) { owner->FireTimer(); }

    TThreadedTimer* const OwnerTimer;

private:
    void Execute();

    const std::shared_ptr<TickState> FState;
    TickReceiver* FReceiver; // owned; freed in the GUI thread
    std::thread FThread;
};

void TickReceiver::customEvent(QEvent* /*event*/) {
    const std::shared_ptr<TickState> state = FState;
    {
        std::lock_guard lock(state->Mutex);
        if (state->Terminated) {
            return;
        }
    }
    FDelivering = true;
    platform::Guarded([this] { TTimerThread::DoTimer(FOwnerTimer); });
    FDelivering = false;
    std::lock_guard lock(state->Mutex);
    if (state->Terminated) {
        // The tick destroyed its timer; this receiver is only waiting to be deleted.
        return;
    }
    state->NextTick = std::make_unique<QEvent>(TickEventType());
    // The tick has run: the next sleep begins, unless the worker is parked, in which case it
    // begins when the worker runs again. Arming the alarm does not wake the worker.
    if (state->Parked) {
        state->SleepPending = true;
    } else {
        state->StartSleep();
    }
}

TTimerThread::TTimerThread(TThreadedTimer* owner)
    : OwnerTimer(owner), FState(std::make_shared<TickState>()), FReceiver(new TickReceiver(owner, FState)) {
    FState->Interval = &OwnerTimer->FInterval;
    FState->NextTick = std::make_unique<QEvent>(TickEventType());
    // Everything the worker reads is in place before it starts. Its first sleep begins now, with
    // the interval of this moment, whether or not the timer is parked right afterwards.
    FState->StartSleep();
    FThread = std::thread([this] { Execute(); });
}

TTimerThread::~TTimerThread() {
    {
        std::lock_guard lock(FState->Mutex);
        FState->Terminated = true;
    }
    // The worker's only wait is on the alarm, which this ends at once, however long the sleep and
    // also while a tick is outstanding that the GUI thread (which is here) will now never run: the
    // join returns without waiting for a deadline.
    FState->Alarm.Interrupt();
    FThread.join();
    // Deleting the receiver drops a tick that is still queued for it. A tick that is running right
    // now (it destroyed its own timer) must return through the receiver first.
    if (FReceiver->Delivering()) {
        FReceiver->deleteLater();
    } else {
        delete FReceiver;
    }
}

void TTimerThread::SetParked(bool parked) {
    bool wake = false;
    {
        std::lock_guard lock(FState->Mutex);
        if (FState->Parked == parked) {
            return;
        }
        FState->Parked = parked;
        if (!parked) {
            if (FState->SleepPending) {
                FState->SleepPending = false;
                FState->StartSleep();
            }
            // Only a worker whose sleep ran out while parked is waiting to be let go.
            wake = FState->Expired;
        }
    }
    if (wake) {
        FState->Alarm.Interrupt();
    }
}

void TTimerThread::Execute() {
    ApplyThreadPriority(OwnerTimer->FThreadPriority.load());

    for (;;) {
        const platform::SleepAlarm::Woken woken = FState->Alarm.Wait();
        QEvent* tick = nullptr;
        {
            std::lock_guard lock(FState->Mutex);
            if (FState->Terminated) {
                return;
            }
            if (woken != platform::SleepAlarm::Woken::Interrupted) {
                FState->Expired = true;
            }
            // A parked worker keeps its expired sleep and hands the tick over once un-parked.
            if (!FState->Expired || FState->Parked) {
                continue;
            }
            FState->Expired = false;
            tick = FState->NextTick.release();
        }
        // Posted without the lock, so that the GUI thread, woken by the post, does not find it
        // taken. The receiver lives until this thread has been joined. The alarm stays unarmed
        // until the tick has run, so no second tick can follow before that.
        QCoreApplication::postEvent(FReceiver, tick);
    }
}

TThreadedTimer::TThreadedTimer(QObject* owner) : QObject(owner), FTimerThread(std::make_unique<TTimerThread>(this)) {}

TThreadedTimer::~TThreadedTimer() {
    FEnabled = false;
    ApplyRunState();
    FTimerThread.reset();
}

bool TThreadedTimer::Enabled() const {
    return FEnabled;
}

void TThreadedTimer::SetEnabled(bool value) {
    if (value == FEnabled) {
        return;
    }
    FEnabled = value;
    ApplyRunState();
}

std::uint16_t TThreadedTimer::Interval() const {
    return FInterval.load();
}

void TThreadedTimer::SetInterval(std::uint16_t value) {
    if (value == FInterval.load()) {
        return;
    }
    FInterval.store(value);
    ApplyRunState();
}

const TNotifyEvent& TThreadedTimer::OnTimer() const {
    return FOnTimer;
}

void TThreadedTimer::SetOnTimer(TNotifyEvent value) {
    FOnTimer = std::move(value);
    ApplyRunState();
}

TThreadedTimer::TThreadPriority TThreadedTimer::ThreadPriority() const {
    return FThreadPriority.load();
}

void TThreadedTimer::SetThreadPriority(TThreadPriority value) {
    if (value == FThreadPriority.load()) {
        return;
    }
    FThreadPriority.store(value);
    ApplyRunState();
}

void TThreadedTimer::FireTimer() {
    if (FOnTimer) {
        // A copy, so that the handler may replace OnTimer or destroy the timer while it runs.
        const TNotifyEvent handler = FOnTimer;
        handler(this);
    }
}

void TThreadedTimer::ApplyRunState() {
    // Park, then un-park when the timer may run: a worker that keeps running is left alone rather
    // than parked and woken at once, which it would not notice anyway.
    FTimerThread->SetParked(!(FInterval.load() != 0 && FEnabled && FOnTimer));
}

} // namespace velmora
