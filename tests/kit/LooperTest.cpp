/*
 * Exercises BLooper, BHandler and BMessenger with real threads: posting, locking, dispatching and
 * quitting. Most tests put a RecordingLooper on the heap, post to it and let its loop thread write
 * what it saw into an Observations object that the test owns. The test then waits on a latch, or
 * quits the looper, before it reads the results. Where lock contention matters, a latch parks the
 * loop inside a handler while another thread tries to get in. The tests do not delete the loopers
 * they run: Quit does that, and the thread that calls it must hold the looper's lock.
 */
#include "Latch.h"

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// kRecord is plain traffic, kBlock matters only to actions that park the loop on a latch, and
// kDone makes a RecordingLooper signal done whatever its count.
enum : uint32 { kRecord = 1, kBlock = 2, kDone = 3 };

// What a test looper saw, owned by the test so that it can be read after the looper is gone.
struct Observations {
    // Held by the loop thread while it records a message. The tests read the fields without it,
    // once a latch or the end of the looper has told them that recording is over.
    std::mutex mutex;
    std::vector<uint32> codes;
    // Sequence numbers in order of arrival, keyed by poster number.
    std::map<int32, std::vector<int32>> sequences;
    int32 count = 0;
    int32 outsideLoopThread = 0;
    int32 unlocked = 0;
    Latch done;
    // Signalled from the looper's destructor, so it has to outlive the looper, as the whole struct
    // does.
    Latch destroyed;
};

// A looper that records each message, checks where and how it runs, and calls an optional
// action for it.
class RecordingLooper : public BLooper {
public:
    // With the default of -1 the count can never match, since it is at least 1 when compared, so
    // only kDone signals done.
    RecordingLooper(Observations* observations, int32 expected = -1)
        : BLooper("recorder"), fObservations(observations), fExpected(expected)
    {
    }
    // Runs before the BLooper destructor: a set latch says that destruction has begun, not that
    // the base class has finished.
    ~RecordingLooper() override { fObservations->destroyed.Signal(); }

    // Runs in the loop thread. The tests set it before Run, so the loop never sees it change.
    std::function<void(BMessage*)> action;
    // Read by the loop thread without a mutex of its own, so after Run it may be changed only with
    // the looper locked.
    bool agreeToQuit = true;

    void MessageReceived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(fObservations->mutex);
            Observations& o = *fObservations;
            o.codes.push_back(message->what);
            // Checks the relation both ways: the calling thread must be the looper's thread, and
            // looking that thread up must lead back to this very looper.
            if (find_thread(nullptr) != Thread() || LooperForThread(find_thread(nullptr)) != this)
                o.outsideLoopThread++;
            if (!IsLocked())
                o.unlocked++;
            int32 poster = 0;
            int32 sequence = 0;
            // Only messages that carry both numbers enter a sequence; plain codes are still
            // counted below.
            if (message->FindInt32("poster", &poster) == B_OK &&
                message->FindInt32("sequence", &sequence) == B_OK)
                o.sequences[poster].push_back(sequence);
            // Counted before the comparison, so an expected count of 3 signals on the third
            // message. The signal comes after all recording, so a test that wakes finds this
            // message's entries complete.
            o.count++;
            if (o.count == fExpected || message->what == kDone)
                o.done.Signal();
        }
        // Called after the mutex is released, because an action may wait on a latch for a long
        // time.
        if (action)
            action(message);
    }

    bool QuitRequested() override { return agreeToQuit; }

private:
    Observations* fObservations;
    int32 fExpected;
};

// Sets a flag when the thread that touched it ends.
struct ThreadExit {
    // Stays null in threads that never set it, and their exit then reports nothing.
    std::atomic<bool>* flag = nullptr;
    ~ThreadExit()
    {
        if (flag != nullptr)
            *flag = true;
    }
};
// Each thread has its own object. Setting the flag from a handler ties it to the loop thread, so
// the flag turns true when that thread really exits, not merely when the looper is deleted.
thread_local ThreadExit threadExit;

// Calls through a pointer to a looper that may have quit, as one window makes them on another
// it keeps a plain pointer to. On a freed object the undefined-behaviour sanitizer's vptr check
// reports the call itself before the kit can answer, so only that check is off in these.
#define STALE_CALL __attribute__((no_sanitize("vptr")))
STALE_CALL bool StaleLock(BLooper* looper)
{
    return looper->Lock();
}
STALE_CALL status_t StaleLockWithTimeout(BLooper* looper, bigtime_t timeout)
{
    return looper->LockWithTimeout(timeout);
}
STALE_CALL bool StaleLockLooper(BHandler* handler)
{
    return handler->LockLooper();
}
STALE_CALL bool StaleIsLocked(BLooper* looper)
{
    return looper->IsLocked();
}
STALE_CALL status_t StalePost(BLooper* looper, uint32 command)
{
    return looper->PostMessage(command);
}

// Quits a running looper from the test's thread, as another window would.
void QuitFromOutside(BLooper* looper)
{
    // Quit needs the lock. A failed assertion returns from this helper only, not from the test
    // that called it.
    ASSERT_TRUE(looper->Lock());
    // There is no Unlock to match the Lock: the looper is gone when this returns, and the caller's
    // pointer is stale.
    looper->Quit();
}

} // namespace

// Eight threads post 2000 messages each, 16000 in all. Messages of different posters may
// interleave freely, but each poster's own must arrive as 0, 1, 2 up to 1999.
TEST(Looper, MessagesFromManyThreadsKeepEachPostersOrder)
{
    constexpr int32 kPosters = 8;
    constexpr int32 kPerPoster = 2000;
    Observations seen;
    auto* looper = new RecordingLooper(&seen, kPosters * kPerPoster);
    looper->Run();

    std::vector<std::thread> posters;
    for (int32 p = 0; p < kPosters; p++) {
        posters.emplace_back([looper, p] {
            BMessage message(kRecord);
            message.AddInt32("poster", p);
            // Added once so that the loop has a field to replace. The same object is posted every
            // time, so the order check also depends on each post keeping the value it had when it
            // was made.
            message.AddInt32("sequence", 0);
            for (int32 i = 0; i < kPerPoster; i++) {
                message.ReplaceInt32("sequence", i);
                ASSERT_EQ(looper->PostMessage(&message), B_OK);
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    // Joining the posters only proves that everything was queued; this waits until the last
    // message was handled.
    ASSERT_TRUE(seen.done.Wait());
    QuitFromOutside(looper);

    EXPECT_EQ(seen.count, kPosters * kPerPoster);
    EXPECT_EQ(seen.outsideLoopThread, 0);
    EXPECT_EQ(seen.unlocked, 0);
    ASSERT_EQ(seen.sequences.size(), static_cast<size_t>(kPosters));
    for (const auto& [poster, sequence] : seen.sequences) {
        ASSERT_EQ(sequence.size(), static_cast<size_t>(kPerPoster)) << "poster " << poster;
        for (int32 i = 0; i < kPerPoster; i++)
            ASSERT_EQ(sequence[i], i) << "poster " << poster;
    }
}

TEST(Looper, HandlersRunInTheLoopThreadWithTheLooperLocked)
{
    class Probe : public BHandler {
    public:
        // The probe lives on the test's stack and stores its findings in atomics, because it
        // writes them in the loop thread and the test reads them in its own.
        Probe() : BHandler("probe") {}
        std::atomic<bool> inLoopThread{false};
        std::atomic<bool> locked{false};
        std::atomic<bool> relocked{false};
        Latch received;
        void MessageReceived(BMessage*) override
        {
            inLoopThread = find_thread(nullptr) == Looper()->Thread();
            locked = Looper()->IsLocked();
            // The lock is recursive: the handler's own thread may take it again.
            relocked = LockLooperWithTimeout(0) == B_OK;
            if (relocked)
                UnlockLooper();
            // Signalled last, so that all three flags are set when the test wakes.
            received.Signal();
        }
    };

    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    Probe probe;
    // The looper is still locked by this thread from its construction, so the handler can be added
    // without a Lock call.
    looper->AddHandler(&probe);
    EXPECT_EQ(probe.Looper(), looper);
    EXPECT_EQ(probe.NextHandler(), looper);
    looper->Run();
    EXPECT_NE(looper->Thread(), find_thread(nullptr));

    ASSERT_EQ(looper->PostMessage(kRecord, &probe), B_OK);
    ASSERT_TRUE(probe.received.Wait());
    EXPECT_TRUE(probe.inLoopThread);
    EXPECT_TRUE(probe.locked);
    EXPECT_TRUE(probe.relocked);

    // A message for a handler of another looper is refused.
    BLooper other;
    BHandler stranger;
    other.AddHandler(&stranger);
    EXPECT_EQ(looper->PostMessage(kRecord, &stranger), B_MISMATCHED_VALUES);
    other.RemoveHandler(&stranger);

    QuitFromOutside(looper);
    // Quitting detaches a handler but does not delete it, which a handler on the stack relies on.
    EXPECT_EQ(probe.Looper(), nullptr);
}

TEST(Looper, LockLooperWaitsWhileAHandlerRunsAndThenSucceeds)
{
    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    Latch entered;
    Latch release;
    std::atomic<bool> handlerFinished{false};
    looper->action = [&](BMessage* message) {
        if (message->what != kBlock)
            return;
        // From here until release the loop thread sits in a handler and so holds the looper's
        // lock.
        entered.Signal();
        release.Wait();
        // Set before the handler returns and thus before the lock is given up, so a thread that
        // gets the lock afterwards must find it true.
        handlerFinished = true;
    };
    BHandler handler("view");
    looper->AddHandler(&handler);
    looper->Run();

    looper->PostMessage(kBlock);
    ASSERT_TRUE(entered.Wait());
    // A timeout of 0 only tries the lock; the next line goes through the handler and waits 1000
    // microseconds before it gives up.
    EXPECT_EQ(looper->LockWithTimeout(0), B_TIMED_OUT);
    EXPECT_EQ(handler.LockLooperWithTimeout(1000), B_TIMED_OUT);

    std::atomic<bool> locked{false};
    std::atomic<bool> sawFinishedHandler{false};
    std::thread other([&] {
        if (handler.LockLooper()) {
            sawFinishedHandler = handlerFinished.load();
            locked = true;
            handler.UnlockLooper();
        }
    });
    // Gives the other thread 20 milliseconds to reach the lock and block. The check below holds
    // even if it is slower, since nobody can get in before release.
    snooze(20000);
    EXPECT_FALSE(locked);
    release.Signal();
    other.join();
    EXPECT_TRUE(locked);
    EXPECT_TRUE(sawFinishedHandler);

    looper->RemoveHandler(&handler);
    QuitFromOutside(looper);
}

TEST(Looper, LockLooperFailsWhenTheHandlerMovedWhileTheCallerWaited)
{
    Observations seenFirst;
    Observations seenSecond;
    auto* first = new RecordingLooper(&seenFirst);
    auto* second = new RecordingLooper(&seenSecond);
    second->Run();
    BHandler wanderer("wanderer");
    first->AddHandler(&wanderer);
    Latch entered;
    Latch release;
    first->action = [&](BMessage* message) {
        if (message->what != kBlock)
            return;
        entered.Signal();
        release.Wait();
        // The move happens inside the first looper's handler, while the waiter is still queued for
        // that looper's lock. When the waiter gets it, the handler belongs elsewhere, so the lock
        // call has to compare again before it reports success.
        first->RemoveHandler(&wanderer);
        second->AddHandler(&wanderer);
    };
    first->Run();
    first->PostMessage(kBlock);
    ASSERT_TRUE(entered.Wait());

    std::atomic<status_t> status{B_OK};
    std::atomic<bool> heldItsNewLooper{false};
    std::thread waiter([&] {
        status = wanderer.LockLooperWithTimeout(B_INFINITE_TIMEOUT);
        if (status == B_OK) {
            heldItsNewLooper = wanderer.Looper() == second && second->IsLocked();
            wanderer.UnlockLooper();
        }
    });
    snooze(20000);
    release.Signal();
    waiter.join();
    // A waiter that came late enough to find the handler already moved locks the new looper;
    // one that waited for the old looper must not come back holding it.
    if (status != B_MISMATCHED_VALUES) {
        EXPECT_EQ(status, B_OK);
        EXPECT_TRUE(heldItsNewLooper);
    }
    EXPECT_EQ(wanderer.Looper(), second);
    // Would time out if the waiter had come back without giving up the first looper's lock.
    EXPECT_EQ(first->LockWithTimeout(0), B_OK);
    first->Unlock();

    ASSERT_TRUE(second->Lock());
    second->RemoveHandler(&wanderer);
    second->Quit();
    QuitFromOutside(first);
}

TEST(Looper, QuitFromAnotherThreadJoinsTheLoopThread)
{
    Observations seen;
    std::atomic<bool> threadEnded{false};
    auto* looper = new RecordingLooper(&seen);
    // Runs in the loop thread and so arms that thread's own exit object.
    looper->action = [&](BMessage*) { threadExit.flag = &threadEnded; };
    looper->Run();
    looper->PostMessage(kDone);
    ASSERT_TRUE(seen.done.Wait());

    QuitFromOutside(looper);
    // Both flags are read without waiting, because Quit must not return before the looper is
    // deleted and its thread has ended.
    EXPECT_TRUE(seen.destroyed.IsSet());
    EXPECT_TRUE(threadEnded);
}

TEST(Looper, QuitBeforeRunDeletesAtOnce)
{
    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    looper->PostMessage(kRecord);
    // The lock from construction is still held, so no Lock call is needed. With no loop running,
    // the queued message is dropped and the count stays 0.
    looper->Quit();
    EXPECT_TRUE(seen.destroyed.IsSet());
    EXPECT_EQ(seen.count, 0);
}

TEST(Looper, LockingALooperThatQuitFailsAtOnce)
{
    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    auto* handler = new BHandler("kept");
    looper->AddHandler(handler);
    looper->Run();
    BMessenger messenger(handler);
    ASSERT_TRUE(messenger.IsValid());

    QuitFromOutside(looper);
    // Another window may still keep these pointers; every lock path must refuse them.
    EXPECT_FALSE(StaleLock(looper));
    // Even without a time limit the call must return at once, as nobody is left to release the
    // lock.
    EXPECT_EQ(StaleLockWithTimeout(looper, B_INFINITE_TIMEOUT), B_BAD_VALUE);
    EXPECT_FALSE(StaleLockLooper(looper));
    EXPECT_FALSE(StaleIsLocked(looper));
    EXPECT_EQ(StalePost(looper, kRecord), B_BAD_PORT_ID);
    EXPECT_EQ(handler->Looper(), nullptr);
    EXPECT_FALSE(handler->LockLooper());
    EXPECT_EQ(handler->LockLooperWithTimeout(0), B_BAD_VALUE);
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_FALSE(messenger.LockTarget());
    EXPECT_EQ(messenger.SendMessage(kRecord), B_BAD_PORT_ID);
    // The handler outlived its looper and still belongs to the test.
    delete handler;
}

TEST(Looper, AThreadWaitingForTheLockWakesWhenTheLooperQuits)
{
    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    Latch entered;
    Latch release;
    looper->action = [&](BMessage* message) {
        if (message->what != kBlock)
            return;
        entered.Signal();
        release.Wait();
        // Quits from inside the loop thread, which already holds the lock, while the waiter is
        // blocked on it.
        looper->Quit();
    };
    looper->Run();
    looper->PostMessage(kBlock);
    ASSERT_TRUE(entered.Wait());

    // Starts as true, so that false can only come from the refused lock.
    std::atomic<bool> lockResult{true};
    std::thread waiter([&] { lockResult = StaleLock(looper); });
    snooze(20000);
    release.Signal();
    waiter.join();
    EXPECT_FALSE(lockResult);
    EXPECT_TRUE(seen.destroyed.IsSet());
}

TEST(Looper, QuitRequestedDecidesWhetherAQuitRequestEndsTheLoop)
{
    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    looper->agreeToQuit = false;
    looper->Run();
    looper->PostMessage(B_QUIT_REQUESTED);
    // Queued behind the quit request, so its arrival proves that the request was handled and
    // turned down.
    looper->PostMessage(kDone);
    ASSERT_TRUE(seen.done.Wait());
    EXPECT_FALSE(seen.destroyed.IsSet());

    ASSERT_TRUE(looper->Lock());
    looper->agreeToQuit = true;
    looper->Unlock();
    looper->PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(seen.destroyed.Wait());
    EXPECT_FALSE(StaleLock(looper));
    // B_QUIT_REQUESTED itself never reaches MessageReceived.
    EXPECT_EQ(seen.codes, std::vector<uint32>{kDone});
}

TEST(Looper, RunReleasesTheConstructorsLockAndDeliversEarlierMessages)
{
    Observations seen;
    auto* looper = new RecordingLooper(&seen, 3);
    EXPECT_TRUE(looper->IsLocked());
    // Needs a second thread: the lock is recursive, so this one would simply take it again.
    std::thread other([&] { EXPECT_EQ(looper->LockWithTimeout(0), B_TIMED_OUT); });
    other.join();
    for (int32 i = 0; i < 3; i++)
        looper->PostMessage(kRecord);
    EXPECT_EQ(seen.count, 0);

    const thread_id thread = looper->Run();
    EXPECT_GT(thread, 0);
    EXPECT_EQ(thread, looper->Thread());
    EXPECT_FALSE(looper->IsLocked());
    EXPECT_EQ(looper->Run(), B_NOT_ALLOWED);
    ASSERT_TRUE(seen.done.Wait());
    EXPECT_EQ(seen.count, 3);
    QuitFromOutside(looper);
}

TEST(Looper, MessagesFindTheirHandlerWhenTheyAreDispatched)
{
    class Counting : public BHandler {
    public:
        std::atomic<int32> received{0};
        void MessageReceived(BMessage*) override { received++; }
    };

    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    Counting removed;
    Counting preferred;
    looper->AddHandler(&removed);
    looper->AddHandler(&preferred);
    looper->SetPreferredHandler(&preferred);
    // The looper counts as its own first handler, at index 0, followed by the two added in order.
    EXPECT_EQ(looper->CountHandlers(), 3);
    EXPECT_EQ(looper->HandlerAt(0), looper);
    EXPECT_EQ(looper->IndexOf(&preferred), 2);

    // Queued before Run: the first handler leaves before its message comes up.
    ASSERT_EQ(looper->PostMessage(kRecord, &removed), B_OK);
    // A null handler means the preferred one, whereas posting a bare code, as with kDone below,
    // reaches the looper itself.
    ASSERT_EQ(looper->PostMessage(kRecord, nullptr), B_OK);
    ASSERT_TRUE(looper->RemoveHandler(&removed));
    EXPECT_FALSE(looper->RemoveHandler(&removed));
    looper->PostMessage(kDone);
    looper->Run();
    ASSERT_TRUE(seen.done.Wait());

    EXPECT_EQ(removed.received, 0);
    EXPECT_EQ(preferred.received, 1);
    // The message for the removed handler was dropped; had it fallen back to the looper, kRecord
    // would be listed here too.
    EXPECT_EQ(seen.codes, std::vector<uint32>{kDone});
    ASSERT_TRUE(looper->Lock());
    looper->RemoveHandler(&preferred);
    EXPECT_EQ(looper->PreferredHandler(), nullptr);
    looper->Quit();
}

TEST(Looper, HooksRunAfterEachMessageAndWhenTheQueueEmpties)
{
    class Hooked : public BLooper {
    public:
        std::atomic<int32> dispatched{0};
        std::atomic<int32> emptied{0};
        std::atomic<int32> hooksUnlocked{0};
        std::atomic<int32> handled{0};
        std::mutex mutex;
        std::condition_variable idle;

        void MessageReceived(BMessage*) override { handled++; }
        void AfterDispatch() override
        {
            if (!IsLocked())
                hooksUnlocked++;
            dispatched++;
        }
        void QueueEmptied() override
        {
            if (!IsLocked())
                hooksUnlocked++;
            {
                // The count changes under the mutex so that a waiter cannot miss the notification
                // between testing its condition and going to sleep.
                std::lock_guard<std::mutex> lock(mutex);
                emptied++;
            }
            idle.notify_all();
        }
        void WaitForIdle(int32 times)
        {
            std::unique_lock<std::mutex> lock(mutex);
            idle.wait(lock, [&] { return emptied >= times; });
        }
    };

    auto* looper = new Hooked;
    // All five are queued before Run, so the queue empties once, after the fifth, and not in
    // between.
    for (int i = 0; i < 5; i++)
        looper->PostMessage(kRecord);
    looper->Run();
    looper->WaitForIdle(1);
    EXPECT_EQ(looper->handled, 5);
    EXPECT_EQ(looper->dispatched, 5);
    EXPECT_EQ(looper->emptied, 1);

    looper->PostMessage(kRecord);
    looper->WaitForIdle(2);
    EXPECT_EQ(looper->dispatched, 6);
    EXPECT_EQ(looper->emptied, 2);
    EXPECT_EQ(looper->hooksUnlocked, 0);
    QuitFromOutside(looper);
}

TEST(Looper, QueuedMessagesOfOneCodeCanBeDispatchedFromInsideAHandler)
{
    enum : uint32 { kOuter = 10, kOther = 11, kUpdate = 12 };
    class Nesting : public BLooper {
    public:
        std::vector<std::string> order;
        Latch finished;
        void MessageReceived(BMessage* message) override
        {
            switch (message->what) {
            case kOuter: {
                order.push_back("outer begins");
                PostMessage(kOther);
                PostMessage(kUpdate);
                PostMessage(kOther);
                // Picks the update out from between the two others, which stay queued, and handles
                // it in a nested call before returning the number dispatched.
                EXPECT_EQ(DispatchQueuedMessages(kUpdate), 1);
                // The current message is the outer one again.
                EXPECT_EQ(CurrentMessage(), message);
                order.push_back("outer ends");
                break;
            }
            case kOther:
                order.push_back("other");
                // The fifth entry is the second "other", after "outer begins", "update", "outer
                // ends" and the first "other".
                if (order.size() == 5)
                    finished.Signal();
                break;
            case kUpdate:
                EXPECT_EQ(CurrentMessage()->what, kUpdate);
                order.push_back("update");
                break;
            }
        }
    };

    auto* looper = new Nesting;
    looper->Run();
    looper->PostMessage(kOuter);
    ASSERT_TRUE(looper->finished.Wait());
    // The order list is a plain vector written by the loop thread, so it is read under the lock.
    ASSERT_TRUE(looper->Lock());
    const std::vector<std::string> expected = {"outer begins", "update", "outer ends", "other",
                                               "other"};
    EXPECT_EQ(looper->order, expected);
    looper->Quit();
}

TEST(Looper, ADetachedMessageOutlivesItsDispatch)
{
    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    BMessage* kept = nullptr;
    looper->action = [&](BMessage* message) {
        // Detaching hands the message to the test, which deletes it at the end; otherwise it would
        // not survive its dispatch.
        if (message->what == kRecord)
            kept = looper->DetachCurrentMessage();
    };
    looper->Run();
    BMessage message(kRecord);
    message.AddString("T", "kept");
    looper->PostMessage(&message);
    looper->PostMessage(kDone);
    ASSERT_TRUE(seen.done.Wait());
    QuitFromOutside(looper);

    ASSERT_NE(kept, nullptr);
    std::string text;
    EXPECT_EQ(kept->FindString("T", &text), B_OK);
    EXPECT_EQ(text, "kept");
    delete kept;
}

TEST(Messenger, SendsToItsTargetHandlerOrThePreferredHandler)
{
    class Named : public BHandler {
    public:
        explicit Named(const char* name) : BHandler(name) {}
        std::atomic<int32> received{0};
        Latch got;
        void MessageReceived(BMessage*) override
        {
            received++;
            got.Signal();
        }
    };

    Observations seen;
    auto* looper = new RecordingLooper(&seen);
    Named target("target");
    Named preferred("preferred");
    looper->AddHandler(&target);
    looper->AddHandler(&preferred);
    looper->SetPreferredHandler(&preferred);
    looper->Run();

    status_t status = B_ERROR;
    // With no looper given, the messenger takes the one the handler is attached to. A handler
    // without any looper is refused below with B_BAD_HANDLER.
    BMessenger toTarget(&target, nullptr, &status);
    EXPECT_EQ(status, B_OK);
    // With no handler given, messages go to whichever handler the looper prefers.
    BMessenger toPreferred(nullptr, looper, &status);
    EXPECT_EQ(status, B_OK);
    BLooper elsewhere;
    BMessenger mismatched(&target, &elsewhere, &status);
    EXPECT_EQ(status, B_MISMATCHED_VALUES);
    BHandler loose;
    BMessenger toLoose(&loose, nullptr, &status);
    EXPECT_EQ(status, B_BAD_HANDLER);
    EXPECT_FALSE(toLoose.IsValid());
    EXPECT_FALSE(BMessenger().IsValid());

    BLooper* found = nullptr;
    EXPECT_EQ(toTarget.Target(&found), &target);
    EXPECT_EQ(found, looper);
    EXPECT_EQ(toTarget.SendMessage(kRecord), B_OK);
    EXPECT_EQ(toPreferred.SendMessage(kRecord), B_OK);
    ASSERT_TRUE(target.got.Wait());
    ASSERT_TRUE(preferred.got.Wait());
    EXPECT_EQ(target.received, 1);
    EXPECT_EQ(preferred.received, 1);
    // Locking the target locks its looper, so the handlers can be removed and the looper quit
    // without another Lock.
    ASSERT_TRUE(toTarget.LockTarget());
    looper->RemoveHandler(&target);
    looper->RemoveHandler(&preferred);
    looper->Quit();
}
