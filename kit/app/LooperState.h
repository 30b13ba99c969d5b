#pragma once

#include "kit/app/OS.h"
#include "kit/support/SupportDefs.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class BHandler;
class BMessage;

// The part of a looper that may outlive it: its lock, its queue and its thread. The registry of
// live loopers and every caller that waits on the lock hold it by shared pointer, so a thread
// that waits for a looper's lock while the looper quits wakes up to a clean failure instead of
// a freed object. Kit-internal.
class LooperState : public std::enable_shared_from_this<LooperState> {
public:
    struct Envelope {
        std::unique_ptr<BMessage> message;
        BHandler* target = nullptr;
        bool usePreferred = false;
        // Ends the loop when it comes up; messages behind it are never dispatched.
        bool quit = false;
    };

    LooperState();
    ~LooperState();

    // The recursive lock. Lock fails with B_BAD_VALUE once the looper is dead, also for a
    // thread that is already waiting, and with B_TIMED_OUT when the timeout passes first.
    status_t Lock(bigtime_t timeout);
    void Unlock();
    // Releases every level the calling thread holds and returns how many there were.
    int32 UnlockFully();
    bool IsLockedByCaller() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;
    // Releases the level taken for the constructing thread, from whatever thread starts the
    // loop, if that thread has not released it already.
    void ReleaseConstructorLock();
    void MarkDead();
    bool IsDead() const;

    // The queue. Post fails with B_BAD_PORT_ID once the queue is closed.
    status_t Post(Envelope&& envelope);
    status_t PostFront(Envelope&& envelope);
    // Takes the oldest envelope. When the queue is empty: returns false at once without wait;
    // with wait, waits for one (pumping the display's events when this is the application's
    // queue) and returns false only when the queue is closed.
    bool Take(Envelope* envelope, bool wait);
    // Takes the oldest envelope holding a message with the given code.
    bool TakeMatching(uint32 command, Envelope* envelope);
    // Closes the queue and deletes what it still holds.
    void Close();
    // Makes posts wake the display's event pump, for the application's queue.
    void SetWakesEventPump(bool wakes);

    // The thread. StartThread runs the body in a new thread and returns once the thread's id
    // is known: B_OK, B_NOT_ALLOWED when a thread was started before, B_ERROR when the system
    // has no thread to give.
    status_t StartThread(std::function<void()> body);
    // Makes the calling thread the loop's thread, for a loop that runs in an existing thread.
    void AdoptCallingThread();
    thread_id Thread() const;
    bool HasStartedThread() const;
    // Waits until a started thread has ended; the first caller joins it.
    void WaitForThread();

private:
    void ThreadEnded();

    mutable std::mutex fLockMutex;
    std::condition_variable fLockReleased;
    thread_id fOwner;
    int32 fCount;
    bool fDead;
    bool fConstructorLevel;
    thread_id fConstructorThread;

    std::mutex fQueueMutex;
    std::condition_variable fQueueChanged;
    std::deque<Envelope> fQueue;
    bool fClosed;
    std::atomic<bool> fWakesPump;
    // The queue's length, for watching it without the mutex.
    std::atomic<size_t> fQueueSize;

    mutable std::mutex fThreadMutex;
    std::condition_variable fThreadChanged;
    std::thread fThread;
    std::atomic<thread_id> fThreadId;
    bool fThreadStarted;
    bool fJoinClaimed;
    bool fThreadEnded;
};
