#include "clock/threaded_timer.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include "platform/errors.h"

namespace velmora {

namespace {

using TThreadPriority = TThreadedTimer::TThreadPriority;

// What the worker and the GUI thread share for the handover and for parking. Shared with the
// tick receiver so that a tick which destroys its own timer can still finish safely.
struct TTickState {
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Parked = false;     // the worker may not pass a checkpoint
    bool Terminated = false; // the timer is being destroyed; never set while it lives
    std::uint64_t Handed = 0;
    std::uint64_t Completed = 0;
    // The event that carries the next tick. It is made in the GUI thread, which also frees it
    // after delivery: the worker hands over no memory of its own through Qt's queue, whose
    // locking ThreadSanitizer cannot see.
    std::unique_ptr<QEvent> NextTick;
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
class TTickReceiver : public QObject {
public:
    TTickReceiver(TThreadedTimer* owner, std::shared_ptr<TTickState> state)
        : FOwnerTimer(owner), FState(std::move(state)) {}

    bool Delivering() const { return FDelivering; }

protected:
    // Only tick events are ever posted here, so the event itself need not be looked at.
    void customEvent(QEvent* /*event*/) override;

private:
    TThreadedTimer* const FOwnerTimer;
    const std::shared_ptr<TTickState> FState;
    bool FDelivering = false;
};

} // namespace

// The worker of one timer: sleeps, hands the tick to the GUI thread, waits for it, and so on.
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
    void Execute(std::chrono::steady_clock::time_point firstDeadline);
    // Blocks while parked; false once the timer is being destroyed.
    bool Checkpoint(std::unique_lock<std::mutex>& lock);

    const std::shared_ptr<TTickState> FState;
    TTickReceiver* FReceiver; // owned; freed in the GUI thread
    std::thread FThread;
};

void TTickReceiver::customEvent(QEvent* /*event*/) {
    const std::shared_ptr<TTickState> state = FState;
    {
        std::lock_guard lock(state->Mutex);
        if (state->Terminated) {
            return;
        }
    }
    FDelivering = true;
    platform::Guarded([this] { TTimerThread::DoTimer(FOwnerTimer); });
    FDelivering = false;
    {
        std::lock_guard lock(state->Mutex);
        if (state->Terminated) {
            // The tick destroyed its timer; this receiver is only waiting to be deleted.
            return;
        }
        state->Completed = state->Handed;
        state->NextTick = std::make_unique<QEvent>(TickEventType());
    }
    // The worker is the only thread that ever waits on the condition.
    state->Wake.notify_one();
}

TTimerThread::TTimerThread(TThreadedTimer* owner)
    : OwnerTimer(owner), FState(std::make_shared<TTickState>()), FReceiver(new TTickReceiver(owner, FState)) {
    FState->NextTick = std::make_unique<QEvent>(TickEventType());
    // Everything the worker reads is in place before it starts. Its first sleep begins now, with
    // the interval of this moment, whether or not the timer is parked right afterwards.
    const auto firstDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(OwnerTimer->FInterval.load());
    FThread = std::thread([this, firstDeadline] { Execute(firstDeadline); });
}

TTimerThread::~TTimerThread() {
    {
        std::lock_guard lock(FState->Mutex);
        FState->Terminated = true;
    }
    // Every wait of the worker ends on Terminated at once, a sleep of any length included, and so
    // does its wait for a tick that the GUI thread (which is here) will now never run: this join
    // returns without waiting for a deadline.
    FState->Wake.notify_one();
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
    {
        std::lock_guard lock(FState->Mutex);
        if (FState->Parked == parked) {
            return;
        }
        FState->Parked = parked;
    }
    // Only an un-park can end a wait of the worker; a park takes effect at its next checkpoint.
    if (!parked) {
        FState->Wake.notify_one();
    }
}

bool TTimerThread::Checkpoint(std::unique_lock<std::mutex>& lock) {
    FState->Wake.wait(lock, [this] { return !FState->Parked || FState->Terminated; });
    return !FState->Terminated;
}

void TTimerThread::Execute(std::chrono::steady_clock::time_point firstDeadline) {
    ApplyThreadPriority(OwnerTimer->FThreadPriority.load());

    std::unique_lock lock(FState->Mutex);
    auto deadline = firstDeadline;
    for (bool first = true;; first = false) {
        if (!first) {
            // A worker parked after a tick begins its next sleep only once it runs again.
            if (!Checkpoint(lock)) {
                return;
            }
            // The deadline is fixed here; parking meanwhile does not move it.
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(OwnerTimer->FInterval.load());
        }
        if (FState->Wake.wait_until(lock, deadline, [this] { return FState->Terminated; })) {
            return;
        }
        if (!Checkpoint(lock)) {
            return;
        }

        ++FState->Handed;
        QEvent* tick = FState->NextTick.release();
        // Posted without the lock, so that the GUI thread, woken by the post, does not find it taken.
        // The receiver lives until this thread has been joined.
        lock.unlock();
        QCoreApplication::postEvent(FReceiver, tick);
        lock.lock();
        FState->Wake.wait(lock, [this] { return FState->Completed == FState->Handed || FState->Terminated; });
        if (FState->Terminated) {
            return;
        }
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

const TThreadedTimer::NotifyEvent& TThreadedTimer::OnTimer() const {
    return FOnTimer;
}

void TThreadedTimer::SetOnTimer(NotifyEvent value) {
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
        const NotifyEvent handler = FOnTimer;
        handler(this);
    }
}

void TThreadedTimer::ApplyRunState() {
    // Park, then un-park when the timer may run: a worker that keeps running is left alone rather
    // than parked and woken at once, which it would not notice anyway.
    FTimerThread->SetParked(!(FInterval.load() != 0 && FEnabled && FOnTimer));
}

} // namespace velmora
