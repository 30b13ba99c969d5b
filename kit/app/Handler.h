#pragma once

#include "kit/app/OS.h"
#include "kit/support/SupportDefs.h"

#include <atomic>
#include <string>

class BLooper;
class BMessage;

// Something that handles messages. A handler belongs to at most one looper, which calls its
// MessageReceived in the looper's thread with the looper locked. A BLooper is itself a handler
// that belongs to itself.
//
// LockLooper and its relatives may be called from any thread, also through a pointer to a
// handler or looper that has since been deleted: they then fail at once instead of touching the
// freed object.
class BHandler {
public:
    explicit BHandler(const char* name = nullptr);
    virtual ~BHandler();

    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    // Handles a message the looper dispatched here. The default passes it on to the next
    // handler and drops it when there is none.
    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const;
    void SetName(const char* name);
    const char* Name() const;

    // The handler a message goes to when this one does not handle it. Joining a looper makes
    // the looper the next handler.
    virtual void SetNextHandler(BHandler* handler);
    BHandler* NextHandler() const;

    // Locks the looper this handler belongs to. False when the handler has no looper, the
    // looper has quit, or the handler moved to another looper while the caller waited.
    bool LockLooper();
    // The same with a timeout in microseconds: B_OK, B_TIMED_OUT, B_BAD_VALUE when there is no
    // live looper, B_MISMATCHED_VALUES when the handler moved while the caller waited.
    status_t LockLooperWithTimeout(bigtime_t timeout);
    void UnlockLooper();

private:
    friend class BLooper;

    std::string fName;
    std::atomic<BLooper*> fLooper;
    BHandler* fNextHandler;
};
