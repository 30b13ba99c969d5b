#pragma once

#include "kit/app/Handler.h"
#include "kit/app/OS.h"
#include "kit/support/SupportDefs.h"

#include <memory>
#include <vector>

class BMessage;
class BWindow;
class LooperState;

// The platform's default queue size. Queues here grow as needed; the figure is accepted for the
// API's shape only.
constexpr int32 B_LOOPER_PORT_DEFAULT_CAPACITY = 200;

// A message loop: a thread, a FIFO queue of messages and a recursive lock. Messages posted from
// any thread arrive in the order each thread posted them and are dispatched one at a time in
// the looper's thread, with the looper locked.
//
// The constructor leaves the looper locked by the constructing thread; Run starts the thread
// and releases that lock. Quit (with the looper locked) ends the loop and deletes the looper:
// called from another thread it waits until the loop's thread has ended; called from the
// looper's own thread it ends the loop once the message being handled returns. Delete a looper
// only through Quit once it runs.
//
// Every lock and post goes through a process-wide registry of live loopers, so Lock, PostMessage
// and LockLooper on a looper that has quit fail at once, also through a stale pointer.
class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
                     int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
    ~BLooper() override;

    // Starts the loop's thread and releases the constructor's lock. Returns the thread's id, or
    // B_NOT_ALLOWED when the loop already ran.
    virtual thread_id Run();
    virtual void Quit();
    // Asked when a B_QUIT_REQUESTED arrives; true lets the looper quit. The default agrees.
    virtual bool QuitRequested();
    // Hands a message to its handler. The default answers B_QUIT_REQUESTED sent to the looper
    // itself (QuitRequested, then Quit) and passes everything else to the handler's
    // MessageReceived.
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    void MessageReceived(BMessage* message) override;

    // Posting copies the message; the caller keeps its own. A handler of nullptr means the
    // preferred handler. Fails with B_BAD_PORT_ID when the looper has quit and with
    // B_MISMATCHED_VALUES when the handler does not belong to this looper.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(uint32 command, BHandler* handler);
    status_t PostMessage(BMessage* message, BHandler* handler);

    // The handler list; changing it needs the lock (taken here for a caller that lacks it).
    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;
    BHandler* HandlerAt(int32 index) const;
    int32 IndexOf(BHandler* handler) const;
    // Where messages posted with a null handler go; the looper itself when none is set.
    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    // The message being dispatched, in the looper's thread; nullptr between messages.
    BMessage* CurrentMessage() const;
    // Takes the current message away from the loop, which then does not delete it.
    BMessage* DetachCurrentMessage();

    bool Lock();
    // B_OK, B_TIMED_OUT, or B_BAD_VALUE when the looper has quit.
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();
    // True when the calling thread holds the lock.
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;

    // The loop's thread, or B_ERROR before Run.
    thread_id Thread() const;
    // The live looper whose loop runs in the given thread, or nullptr.
    static BLooper* LooperForThread(thread_id thread);

protected:
    // Called in the loop's thread with the looper locked after each dispatched message, unless
    // the looper is quitting. A window flushes its back buffer to the display here.
    virtual void AfterDispatch();
    // Called in the loop's thread with the looper locked when the queue has run empty, once
    // each time before the loop waits for the next message (also when the loop starts with
    // nothing queued).
    virtual void QueueEmptied();

    // Dispatches now, in order, every queued message with the given code and leaves the others
    // queued. For the loop's own thread, with the lock held (a window that waits inside a
    // handler keeps drawing this way). Returns how many were dispatched.
    int32 DispatchQueuedMessages(uint32 command);

    // Makes BApplication's window list include this looper as the given window. The window
    // layer calls it from BWindow's constructor; the entry goes when the looper is deleted.
    void RegisterWindow(BWindow* window);

private:
    friend class BApplication;

    // Runs the loop in the calling thread until the looper quits. Returns true with the lock
    // held, or false when the looper was deleted under the loop.
    bool Loop();
    void Dispatch(std::unique_ptr<BMessage> message, BHandler* target, bool usePreferred);
    bool HasHandler(const BHandler* handler) const;

    std::shared_ptr<LooperState> fState;
    std::vector<BHandler*> fHandlers;
    BHandler* fPreferred;
    std::unique_ptr<BMessage> fCurrentMessage;
    // Set by Quit in the loop's own thread; read only there.
    bool fQuitting;
};
