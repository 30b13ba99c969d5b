/*
 * Implements the lock, queue and thread that a looper shares with its callers, each guarded by its
 * own mutex. Posts append envelopes that the loop removes through Take, sleeping on a condition
 * variable or inside the display's event pump while there are none. MarkDead makes lock attempts
 * fail and Close makes posts fail, each also waking the threads that wait. The loop's thread holds
 * a shared pointer to this object, and either one waiting caller joins it or it detaches itself.
 */
#include "kit/app/LooperState.h"

#include "kit/app/EventPump.h"
#include "kit/app/LooperRegistry.h"
#include "kit/app/Message.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace {

// Longer waits than this are forever for any caller, and the clock's arithmetic overflows near
// the limit of its range.
constexpr bigtime_t kLongestWait = bigtime_t(1) << 50;

// The application's loop pumps the display at least this often, so a pump need not handle an
// endless wait.
constexpr bigtime_t kLongestPump = 500000;

// How long an emptied queue is watched before its thread goes to sleep.
constexpr std::chrono::microseconds kWatchTime(20);

} // namespace

// The state starts out locked once by the constructing thread. fConstructorThread copies fOwner,
// which works because fOwner is declared, and so initialized, before it.
LooperState::LooperState()
    : fOwner(find_thread(nullptr)), fCount(1), fDead(false), fConstructorLevel(true),
      fConstructorThread(fOwner), fClosed(false), fWakesPump(false), fQueueSize(0),
      fThreadId(B_ERROR), fThreadStarted(false), fJoinClaimed(false), fThreadEnded(false)
{
}

LooperState::~LooperState() = default;

status_t LooperState::Lock(bigtime_t timeout)
{
    const thread_id me = find_thread(nullptr);
    std::unique_lock<std::mutex> lock(fLockMutex);
    // This test precedes the recursive case, so even the owner gets no further level after
    // MarkDead. Unlock does not look at fDead, so levels already held can still be released.
    if (fDead)
        return B_BAD_VALUE;
    if (fOwner == me) {
        fCount++;
        return B_OK;
    }
    // A negative fOwner means the lock is free. Death also ends the wait, which is why fDead is
    // tested again below before ownership is taken.
    auto available = [this] { return fDead || fOwner < 0; };
    if (timeout == B_INFINITE_TIMEOUT) {
        fLockReleased.wait(lock, available);
    } else if (timeout <= 0) {
        if (!available())
            return B_TIMED_OUT;
    } else {
        const auto wait = std::chrono::microseconds(std::min(timeout, kLongestWait));
        if (!fLockReleased.wait_for(lock, wait, available))
            return B_TIMED_OUT;
    }
    if (fDead)
        return B_BAD_VALUE;
    fOwner = me;
    fCount = 1;
    return B_OK;
}

void LooperState::Unlock()
{
    std::unique_lock<std::mutex> lock(fLockMutex);
    if (fOwner != find_thread(nullptr) || fCount <= 0)
        return;
    // Inner levels only count down: after two Lock calls the first Unlock leaves fCount at 1 and
    // the owner unchanged, and the second frees the lock and wakes one waiter.
    if (--fCount > 0)
        return;
    fOwner = -1;
    fConstructorLevel = false;
    lock.unlock();
    fLockReleased.notify_one();
}

int32 LooperState::UnlockFully()
{
    std::unique_lock<std::mutex> lock(fLockMutex);
    if (fOwner != find_thread(nullptr))
        return 0;
    // The count is handed back so that the caller can take the same number of levels again later;
    // a thread that is not the owner gets 0 and changes nothing.
    const int32 levels = fCount;
    fCount = 0;
    fOwner = -1;
    fConstructorLevel = false;
    lock.unlock();
    fLockReleased.notify_one();
    return levels;
}

bool LooperState::IsLockedByCaller() const
{
    std::lock_guard<std::mutex> lock(fLockMutex);
    return fOwner == find_thread(nullptr);
}

thread_id LooperState::LockingThread() const
{
    std::lock_guard<std::mutex> lock(fLockMutex);
    return fOwner < 0 ? B_ERROR : fOwner;
}

int32 LooperState::CountLocks() const
{
    std::lock_guard<std::mutex> lock(fLockMutex);
    return fCount;
}

void LooperState::ReleaseConstructorLock()
{
    std::unique_lock<std::mutex> lock(fLockMutex);
    // The flag tells the constructor's level from one taken later: if the constructing thread has
    // unlocked fully and locked again, that new level stays. If it holds the constructor's level
    // plus one more, fCount goes from 2 to 1 and it remains the owner.
    if (!fConstructorLevel || fOwner != fConstructorThread)
        return;
    fConstructorLevel = false;
    if (--fCount > 0)
        return;
    fOwner = -1;
    lock.unlock();
    fLockReleased.notify_one();
}

void LooperState::MarkDead()
{
    {
        std::lock_guard<std::mutex> lock(fLockMutex);
        fDead = true;
    }
    fLockReleased.notify_all();
}

bool LooperState::IsDead() const
{
    std::lock_guard<std::mutex> lock(fLockMutex);
    return fDead;
}

status_t LooperState::Post(Envelope&& envelope)
{
    {
        std::lock_guard<std::mutex> lock(fQueueMutex);
        if (fClosed)
            return B_BAD_PORT_ID;
        fQueue.push_back(std::move(envelope));
        fQueueSize.store(fQueue.size(), std::memory_order_release);
    }
    fQueueChanged.notify_one();
    // The application's loop may be waiting inside the pump, where the condition variable's
    // notification does not reach it.
    if (fWakesPump.load(std::memory_order_relaxed))
        LooperRegistry::Default().WakeEventPump();
    return B_OK;
}

status_t LooperState::PostFront(Envelope&& envelope)
{
    {
        std::lock_guard<std::mutex> lock(fQueueMutex);
        if (fClosed)
            return B_BAD_PORT_ID;
        fQueue.push_front(std::move(envelope));
        fQueueSize.store(fQueue.size(), std::memory_order_release);
    }
    fQueueChanged.notify_one();
    if (fWakesPump.load(std::memory_order_relaxed))
        LooperRegistry::Default().WakeEventPump();
    return B_OK;
}

bool LooperState::Take(Envelope* envelope, bool wait)
{
    std::unique_lock<std::mutex> lock(fQueueMutex);
    for (;;) {
        if (!fQueue.empty()) {
            *envelope = std::move(fQueue.front());
            fQueue.pop_front();
            fQueueSize.store(fQueue.size(), std::memory_order_release);
            return true;
        }
        if (!wait || fClosed)
            return false;
        EventPump* pump = fWakesPump.load(std::memory_order_relaxed)
                              ? LooperRegistry::Default().CurrentEventPump()
                              : nullptr;
        if (pump != nullptr) {
            // The queue's mutex is released while pumping, since event handling may post to this
            // same queue. The loop then looks at the queue again, whatever ended the pumping.
            lock.unlock();
            pump->Pump(kLongestPump);
            lock.lock();
        } else {
            // A message often follows within microseconds (a reply from another looper);
            // watching for it briefly spares the far slower sleep and wake-up of the thread.
            lock.unlock();
            const auto end = std::chrono::steady_clock::now() + kWatchTime;
            while (fQueueSize.load(std::memory_order_acquire) == 0 &&
                   std::chrono::steady_clock::now() < end)
                std::this_thread::yield();
            lock.lock();
            // A post or Close may have come between the watch and retaking the mutex, and its
            // notification would be missed, so both are tested again before sleeping. The
            // enclosing loop handles spurious wake-ups.
            if (fQueue.empty() && !fClosed)
                fQueueChanged.wait(lock);
        }
    }
}

bool LooperState::TakeMatching(uint32 command, Envelope* envelope)
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    for (auto it = fQueue.begin(); it != fQueue.end(); ++it) {
        // Messages behind a quit envelope must not be dispatched, so the search ends there. With
        // A, B, quit, B queued, a search for B takes the second entry, and the next search returns
        // false.
        if (it->quit)
            return false;
        if (it->message != nullptr && it->message->what == command) {
            *envelope = std::move(*it);
            fQueue.erase(it);
            fQueueSize.store(fQueue.size(), std::memory_order_release);
            return true;
        }
    }
    return false;
}

void LooperState::Close()
{
    // Declared outside the locked block so that the dropped messages are destroyed after the mutex
    // is released and their destructors do not run under it.
    std::deque<Envelope> dropped;
    {
        std::lock_guard<std::mutex> lock(fQueueMutex);
        fClosed = true;
        dropped.swap(fQueue);
        fQueueSize.store(0, std::memory_order_release);
    }
    fQueueChanged.notify_all();
}

void LooperState::SetWakesEventPump(bool wakes)
{
    fWakesPump.store(wakes, std::memory_order_relaxed);
}

status_t LooperState::StartThread(std::function<void()> body)
{
    std::unique_lock<std::mutex> lock(fThreadMutex);
    if (fThreadStarted)
        return B_NOT_ALLOWED;
    fThreadStarted = true;
    // Counted before the thread exists, so WaitForLoopThreads cannot miss one that is just
    // starting; the failure path below takes the count back.
    LooperRegistry::Default().LoopThreadStarted();
    std::shared_ptr<LooperState> self = shared_from_this();
    try {
        fThread = std::thread([self, body = std::move(body)] {
            {
                // The starter holds this mutex until it waits below, so fThread is fully assigned
                // before the new thread can go on to its body and to ThreadEnded, which may detach
                // it.
                std::lock_guard<std::mutex> threadLock(self->fThreadMutex);
                self->fThreadId.store(find_thread(nullptr));
            }
            self->fThreadChanged.notify_all();
            body();
            self->ThreadEnded();
        });
    } catch (const std::system_error&) {
        fThreadStarted = false;
        LooperRegistry::Default().LoopThreadEnded();
        return B_ERROR;
    }
    fThreadChanged.wait(lock, [this] { return fThreadId.load() >= 0; });
    return B_OK;
}

void LooperState::AdoptCallingThread()
{
    fThreadId.store(find_thread(nullptr));
}

thread_id LooperState::Thread() const
{
    return fThreadId.load();
}

bool LooperState::HasStartedThread() const
{
    std::lock_guard<std::mutex> lock(fThreadMutex);
    return fThreadStarted;
}

void LooperState::WaitForThread()
{
    std::unique_lock<std::mutex> lock(fThreadMutex);
    // A thread cannot join itself, so a call from the loop's own thread returns at once, as does
    // one when no thread was started.
    if (!fThreadStarted || fThreadId.load() == find_thread(nullptr))
        return;
    if (!fJoinClaimed) {
        // Once claimed, the thread leaves the std::thread object to this caller alone.
        fJoinClaimed = true;
        // The ending thread needs this mutex in ThreadEnded, so joining with it held would
        // deadlock.
        lock.unlock();
        fThread.join();
        lock.lock();
        fThreadEnded = true;
        fThreadChanged.notify_all();
        return;
    }
    // Later callers wait for the flag instead, since a std::thread can be joined only once. If the
    // thread has already detached itself, the flag is set and this returns immediately.
    fThreadChanged.wait(lock, [this] { return fThreadEnded; });
}

void LooperState::ThreadEnded()
{
    {
        std::lock_guard<std::mutex> lock(fThreadMutex);
        // When a caller has claimed the join, fThreadEnded is left for it to set after join
        // returns, so the other waiters do not go on before the thread has really finished.
        if (!fJoinClaimed) {
            // Nobody waits for this thread: it ended its own loop.
            fJoinClaimed = true;
            fThread.detach();
            fThreadEnded = true;
        }
    }
    fThreadChanged.notify_all();
    LooperRegistry::Default().LoopThreadEnded();
}
