/*
 * Runs a message loop in a thread and manages the handlers that receive its messages. Loop takes
 * envelopes from the queue in a shared LooperState, locks that state and calls Dispatch, which
 * settles the handler and passes the message to DispatchMessage. The state can outlive the object,
 * so methods that may lose the object midway hold their own reference to it. A normal quit ends in
 * deletion: Loop answers true and the thread function started by Run deletes the looper.
 */
#include "kit/app/Looper.h"

#include "kit/app/AppDefs.h"
#include "kit/app/LooperRegistry.h"
#include "kit/app/LooperState.h"
#include "kit/app/Message.h"

#include <algorithm>
#include <utility>

BLooper::BLooper(const char* name, int32 /*priority*/, int32 /*portCapacity*/)
    : BHandler(name), fState(std::make_shared<LooperState>()), fPreferred(nullptr), fQuitting(false)
{
    // The looper belongs to itself and comes first in its own list. AddHandler ignores it because
    // its looper is already set, and RemoveHandler refuses it, so index 0 stays the looper.
    fLooper = this;
    fHandlers.push_back(this);
    LooperRegistry::Default().AddLooper(this, fState);
}

BLooper::~BLooper()
{
    // Leaving the registry comes first, so that calls using the address as a key stop finding this
    // looper. Marking the state dead and closing the queue must both precede the wait below, since
    // they are what makes the loop end.
    LooperRegistry::Default().RemoveLooper(this);
    fState->MarkDead();
    fState->Close();
    // Deleting a running looper from another thread instead of quitting it: the loop notices
    // the dead lock and the closed queue and ends without touching the object again.
    if (fState->HasStartedThread() && fState->Thread() != find_thread(nullptr))
        fState->WaitForThread();
    // Handlers are detached, not deleted. This also clears the looper's own fLooper, so ~BHandler
    // does not call back into RemoveHandler.
    for (BHandler* handler : fHandlers) {
        handler->fLooper = nullptr;
        if (handler->fNextHandler == this)
            handler->fNextHandler = nullptr;
    }
    fHandlers.clear();
    fCurrentMessage.reset();
}

thread_id BLooper::Run()
{
    std::shared_ptr<LooperState> state = fState;
    // True from Loop means this thread has to delete the looper; false means it died under the
    // loop and must not be touched. The new thread may delete the object before Run returns, hence
    // the local copy of the state.
    status_t status = state->StartThread([this] {
        if (Loop())
            delete this;
    });
    if (status != B_OK)
        return status;
    const thread_id thread = state->Thread();
    state->ReleaseConstructorLock();
    return thread;
}

void BLooper::Quit()
{
    // Everything after the hand-over below may outlive the object, so work on a copy.
    std::shared_ptr<LooperState> state = fState;
    if (!state->IsLockedByCaller() && state->Lock(B_INFINITE_TIMEOUT) != B_OK)
        return;
    // Without a loop thread nobody else would delete the looper, so it happens here.
    if (!state->HasStartedThread()) {
        delete this;
        return;
    }
    // In the loop's own thread a handler is still running on this object, so only the flag is set;
    // Loop sees it after the dispatch and answers true.
    if (state->Thread() == find_thread(nullptr)) {
        fQuitting = true;
        return;
    }
    LooperState::Envelope quit;
    quit.quit = true;
    state->Post(std::move(quit));
    // All nested locks of the caller have to go: the loop needs the lock to act on the quit
    // envelope, and waiting for its thread while holding even one would deadlock.
    state->UnlockFully();
    state->WaitForThread();
}

bool BLooper::QuitRequested()
{
    return true;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Only a quit request addressed to the looper itself is treated as one; sent to another
    // handler, it is an ordinary message.
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        if (QuitRequested())
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
    BHandler::MessageReceived(message);
}

// Posting, and locking further down, may be called through a stale pointer, so these hand
// `this` to the registry as a key and call no member of the object.

status_t BLooper::PostMessage(uint32 command)
{
    return LooperRegistry::Default().Post(this, BMessage(command), this, false);
}

status_t BLooper::PostMessage(BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    return LooperRegistry::Default().Post(this, *message, this, false);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler)
{
    // A null handler asks for the preferred handler, which Dispatch looks up when the message is
    // handled, so a change made after posting still counts.
    return LooperRegistry::Default().Post(this, BMessage(command), handler, handler == nullptr);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    return LooperRegistry::Default().Post(this, *message, handler, handler == nullptr);
}

void BLooper::AddHandler(BHandler* handler)
{
    if (handler == nullptr || handler->Looper() != nullptr)
        return;
    // The lock is released below only if it was taken here, so a caller that already held it keeps
    // it.
    const bool locked = fState->IsLockedByCaller();
    if (!locked && fState->Lock(B_INFINITE_TIMEOUT) != B_OK)
        return;
    fHandlers.push_back(handler);
    handler->fLooper = this;
    handler->SetNextHandler(this);
    if (!locked)
        fState->Unlock();
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    if (handler == nullptr || handler == this)
        return false;
    const bool locked = fState->IsLockedByCaller();
    if (!locked && fState->Lock(B_INFINITE_TIMEOUT) != B_OK)
        return false;
    auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
    const bool found = it != fHandlers.end();
    if (found) {
        fHandlers.erase(it);
        handler->fLooper = nullptr;
        if (handler->fNextHandler == this)
            handler->fNextHandler = nullptr;
        // A stale preferred handler would fail Dispatch's HasHandler check and its messages would
        // be dropped instead of falling back to the looper.
        if (fPreferred == handler)
            fPreferred = nullptr;
    }
    if (!locked)
        fState->Unlock();
    return found;
}

int32 BLooper::CountHandlers() const
{
    return static_cast<int32>(fHandlers.size());
}

BHandler* BLooper::HandlerAt(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= fHandlers.size())
        return nullptr;
    return fHandlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
    auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
    return it == fHandlers.end() ? -1 : static_cast<int32>(it - fHandlers.begin());
}

BHandler* BLooper::PreferredHandler() const
{
    return fPreferred;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
    fPreferred = (handler != nullptr && HasHandler(handler)) ? handler : nullptr;
}

BMessage* BLooper::CurrentMessage() const
{
    return fCurrentMessage.get();
}

BMessage* BLooper::DetachCurrentMessage()
{
    // The caller now owns the message, and CurrentMessage answers null for the rest of this
    // dispatch.
    return fCurrentMessage.release();
}

bool BLooper::Lock()
{
    return LooperRegistry::Default().Lock(this, B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
    return LooperRegistry::Default().Lock(this, timeout);
}

void BLooper::Unlock()
{
    // Once the lock is free, another thread may quit and delete this looper, and with it the
    // last hold on the state, while Unlock is still waking a waiter; hold the state until then.
    std::shared_ptr<LooperState> state = fState;
    state->Unlock();
}

bool BLooper::IsLocked() const
{
    std::shared_ptr<LooperState> state = LooperRegistry::Default().StateOf(this);
    return state != nullptr && state->IsLockedByCaller();
}

thread_id BLooper::LockingThread() const
{
    std::shared_ptr<LooperState> state = LooperRegistry::Default().StateOf(this);
    return state != nullptr ? state->LockingThread() : B_ERROR;
}

int32 BLooper::CountLocks() const
{
    std::shared_ptr<LooperState> state = LooperRegistry::Default().StateOf(this);
    return state != nullptr ? state->CountLocks() : 0;
}

thread_id BLooper::Thread() const
{
    std::shared_ptr<LooperState> state = LooperRegistry::Default().StateOf(this);
    return state != nullptr ? state->Thread() : B_ERROR;
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
    return LooperRegistry::Default().LooperForThread(thread);
}

void BLooper::AfterDispatch() {}

void BLooper::QueueEmptied() {}

int32 BLooper::DispatchQueuedMessages(uint32 command)
{
    if (fState->Thread() != find_thread(nullptr) || !fState->IsLockedByCaller())
        return 0;
    int32 count = 0;
    LooperState::Envelope envelope;
    // A handler run here may quit the looper; the remaining matches then stay in the queue.
    while (!fQuitting && fState->TakeMatching(command, &envelope)) {
        Dispatch(std::move(envelope.message), envelope.target, envelope.usePreferred);
        count++;
    }
    return count;
}

void BLooper::RegisterWindow(BWindow* window)
{
    LooperRegistry::Default().AddWindow(this, window);
}

bool BLooper::Loop()
{
    bool idleHookRan = false;
    for (;;) {
        LooperState::Envelope envelope;
        // The second argument says whether to wait. With two messages queued and none arriving
        // later, the first two calls fetch them, the third comes back empty and leads to
        // QueueEmptied, and the fourth waits. The hook thus runs once per idle spell.
        if (!fState->Take(&envelope, idleHookRan)) {
            // A waiting Take only comes back empty when the queue was closed under the loop.
            if (idleHookRan || fState->Lock(B_INFINITE_TIMEOUT) != B_OK)
                return false;
            QueueEmptied();
            if (fQuitting)
                return true;
            fState->Unlock();
            idleHookRan = true;
            continue;
        }
        idleHookRan = false;
        if (fState->Lock(B_INFINITE_TIMEOUT) != B_OK)
            return false;
        // Both this return and the ones after fQuitting leave with the lock held, so no other
        // thread can take it before the looper is deleted.
        if (envelope.quit)
            return true;
        Dispatch(std::move(envelope.message), envelope.target, envelope.usePreferred);
        if (fQuitting)
            return true;
        fState->Unlock();
    }
}

void BLooper::Dispatch(std::unique_ptr<BMessage> message, BHandler* target, bool usePreferred)
{
    BHandler* handler = target;
    if (usePreferred)
        handler = fPreferred != nullptr ? fPreferred : this;
    // A handler that left the looper after the message was posted no longer receives it.
    if (handler == nullptr || !HasHandler(handler))
        return;
    // Dispatches nest when a handler calls DispatchQueuedMessages. The outer message is set aside
    // and put back afterwards, which also frees the inner one unless it was detached.
    std::unique_ptr<BMessage> outer = std::move(fCurrentMessage);
    fCurrentMessage = std::move(message);
    BMessage* current = fCurrentMessage.get();
    DispatchMessage(current, handler);
    fCurrentMessage = std::move(outer);
    if (!fQuitting)
        AfterDispatch();
}

bool BLooper::HasHandler(const BHandler* handler) const
{
    return handler == this ||
           std::find(fHandlers.begin(), fHandlers.end(), handler) != fHandlers.end();
}
