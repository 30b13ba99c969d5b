#pragma once

#include "kit/app/OS.h"
#include "kit/support/SupportDefs.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class BHandler;
class BLooper;
class BMessage;
class BWindow;
class EventPump;
class LooperState;

// The process-wide record of live handlers and loopers. Everything that may be reached through
// a stale pointer (locking, posting) first asks here whether the object still lives, using the
// pointer only as a key, and then works on the looper's shared state. It also keeps the
// application's window list, the count of running loop threads and the display's event pump.
// Kit-internal.
class LooperRegistry {
public:
    static LooperRegistry& Default();

    void AddHandler(BHandler* handler);
    void RemoveHandler(BHandler* handler);
    bool IsHandler(const BHandler* handler) const;

    void AddLooper(BLooper* looper, std::shared_ptr<LooperState> state);
    // Also drops the looper from the window list.
    void RemoveLooper(BLooper* looper);
    std::shared_ptr<LooperState> StateOf(const BLooper* looper) const;
    // The state of the live looper that the live handler belongs to, or nullptr; *looper is
    // set to that looper.
    std::shared_ptr<LooperState> StateOfHandlerLooper(const BHandler* handler,
                                                      BLooper** looper) const;
    // True when the handler lives and belongs to the looper.
    bool HandlerBelongsTo(const BHandler* handler, const BLooper* looper) const;
    // The state to post to, after checking that the looper lives (B_BAD_PORT_ID) and that a
    // given handler belongs to it (B_MISMATCHED_VALUES).
    status_t StateForPost(const BLooper* looper, const BHandler* handler,
                          std::shared_ptr<LooperState>* state) const;
    BLooper* LooperForThread(thread_id thread) const;

    // Locks a looper through a pointer that may be stale: B_OK, B_TIMED_OUT, or B_BAD_VALUE
    // when it is not a live looper. Paths that may meet a stale pointer call these instead of
    // a member of the looper, so that no call is ever made on a freed object.
    status_t Lock(const BLooper* looper, bigtime_t timeout) const;
    // Posts a copy of the message to the handler (or, with usePreferred, to the preferred
    // handler at dispatch time) of a looper that may be stale.
    status_t Post(const BLooper* looper, const BMessage& message, BHandler* handler,
                  bool usePreferred) const;
    std::vector<BLooper*> Loopers() const;

    void AddWindow(BLooper* looper, BWindow* window);
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;
    std::vector<BLooper*> WindowLoopers() const;

    void LoopThreadStarted();
    void LoopThreadEnded();
    // Waits until every loop thread started so far has ended.
    void WaitForLoopThreads();

    // The pump is read by the application's loop; Wake calls run under the pump's mutex, so
    // once SetEventPump returns no post reaches the previous pump any more.
    void SetEventPump(EventPump* pump);
    EventPump* CurrentEventPump() const;
    void WakeEventPump();

private:
    LooperRegistry() = default;

    mutable std::mutex fMutex;
    std::unordered_set<const BHandler*> fHandlers;
    std::unordered_map<const BLooper*, std::shared_ptr<LooperState>> fLoopers;
    // In order of registration.
    std::vector<std::pair<BLooper*, BWindow*>> fWindows;

    std::mutex fThreadsMutex;
    std::condition_variable fThreadsChanged;
    int32 fRunningThreads = 0;

    mutable std::mutex fPumpMutex;
    EventPump* fPump = nullptr;
};
