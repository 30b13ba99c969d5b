/*
 * Keeps process-wide tables keyed by object address, so that a caller with a possibly stale
 * pointer can learn whether it still names a live looper or handler before touching it. Locking
 * and posting look up the looper's shared state under fMutex, let the mutex go, and then work on
 * that state alone. The tables, the loop thread count and the event pump have a mutex each, and no
 * method here holds two of them at once. None is recursive, so code called while one is held must
 * not come back for it.
 */
#include "kit/app/LooperRegistry.h"

#include "kit/app/EventPump.h"
#include "kit/app/Handler.h"
#include "kit/app/Looper.h"
#include "kit/app/LooperState.h"
#include "kit/app/Message.h"

#include <algorithm>

LooperRegistry& LooperRegistry::Default()
{
    // Never destroyed, so handlers and loopers that outlive main still find it.
    static LooperRegistry* registry = new LooperRegistry;
    return *registry;
}

void LooperRegistry::AddHandler(BHandler* handler)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fHandlers.insert(handler);
}

void LooperRegistry::RemoveHandler(BHandler* handler)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fHandlers.erase(handler);
}

bool LooperRegistry::IsHandler(const BHandler* handler) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fHandlers.count(handler) != 0;
}

void LooperRegistry::AddLooper(BLooper* looper, std::shared_ptr<LooperState> state)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fLoopers[looper] = std::move(state);
}

void LooperRegistry::RemoveLooper(BLooper* looper)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // Both entries go under one hold of the mutex, so no reader finds a window whose looper has
    // already left fLoopers.
    fLoopers.erase(looper);
    fWindows.erase(std::remove_if(fWindows.begin(), fWindows.end(),
                                  [looper](const auto& entry) { return entry.first == looper; }),
                   fWindows.end());
}

std::shared_ptr<LooperState> LooperRegistry::StateOf(const BLooper* looper) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fLoopers.find(looper);
    // The returned shared pointer keeps the state alive for the caller even if the looper is
    // removed right after the mutex is released.
    return it == fLoopers.end() ? nullptr : it->second;
}

std::shared_ptr<LooperState> LooperRegistry::StateOfHandlerLooper(const BHandler* handler,
                                                                  BLooper** looper) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    if (fHandlers.count(handler) == 0)
        return nullptr;
    // The handler cannot be deleted while the mutex is held, so reading it is safe here.
    BLooper* owner = handler->Looper();
    auto it = fLoopers.find(owner);
    if (it == fLoopers.end())
        return nullptr;
    *looper = owner;
    return it->second;
}

bool LooperRegistry::HandlerBelongsTo(const BHandler* handler, const BLooper* looper) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    // The order of these tests matters: the handler is dereferenced only once it was found in the
    // table, while the looper pointer is only compared and looked up.
    return fHandlers.count(handler) != 0 && handler->Looper() == looper &&
           fLoopers.count(looper) != 0;
}

status_t LooperRegistry::StateForPost(const BLooper* looper, const BHandler* handler,
                                      std::shared_ptr<LooperState>* state) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fLoopers.find(looper);
    if (it == fLoopers.end())
        return B_BAD_PORT_ID;
    if (handler != nullptr && (fHandlers.count(handler) == 0 || handler->Looper() != looper))
        return B_MISMATCHED_VALUES;
    *state = it->second;
    return B_OK;
}

BLooper* LooperRegistry::LooperForThread(thread_id thread) const
{
    // A looper whose loop has not started reports the negative B_ERROR as its thread, so a
    // negative id must not be searched for.
    if (thread < 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(fMutex);
    for (const auto& [looper, state] : fLoopers) {
        if (state->Thread() == thread)
            return const_cast<BLooper*>(looper);
    }
    return nullptr;
}

status_t LooperRegistry::Lock(const BLooper* looper, bigtime_t timeout) const
{
    // Only the lookup holds the registry's mutex. Waiting for the looper's lock under it would
    // stall every other lookup, including the removal of a quitting looper.
    std::shared_ptr<LooperState> state = StateOf(looper);
    if (state == nullptr)
        return B_BAD_VALUE;
    return state->Lock(timeout);
}

status_t LooperRegistry::Post(const BLooper* looper, const BMessage& message, BHandler* handler,
                              bool usePreferred) const
{
    std::shared_ptr<LooperState> state;
    // With usePreferred the handler argument is ignored, so its membership is not checked either.
    status_t status = StateForPost(looper, usePreferred ? nullptr : handler, &state);
    if (status != B_OK)
        return status;
    LooperState::Envelope envelope;
    envelope.message = std::make_unique<BMessage>(message);
    envelope.target = usePreferred ? nullptr : handler;
    envelope.usePreferred = usePreferred;
    // The looper may have quit since the lookup; its closed queue then answers B_BAD_PORT_ID, the
    // same code as for a looper that is not in the table.
    return state->Post(std::move(envelope));
}

std::vector<BLooper*> LooperRegistry::Loopers() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<BLooper*> loopers;
    loopers.reserve(fLoopers.size());
    for (const auto& entry : fLoopers)
        loopers.push_back(const_cast<BLooper*>(entry.first));
    return loopers;
}

void LooperRegistry::AddWindow(BLooper* looper, BWindow* window)
{
    std::lock_guard<std::mutex> lock(fMutex);
    if (fLoopers.count(looper) == 0)
        return;
    // A looper has at most one entry: a second registration leaves the first window in place and
    // keeps its index.
    for (const auto& entry : fWindows) {
        if (entry.first == looper)
            return;
    }
    fWindows.emplace_back(looper, window);
}

int32 LooperRegistry::CountWindows() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return static_cast<int32>(fWindows.size());
}

BWindow* LooperRegistry::WindowAt(int32 index) const
{
    std::lock_guard<std::mutex> lock(fMutex);
    // The negative test comes first because the cast would turn -1 into a huge size. With two
    // windows, 0 and 1 are valid and 2 gives nullptr.
    if (index < 0 || static_cast<size_t>(index) >= fWindows.size())
        return nullptr;
    return fWindows[index].second;
}

std::vector<BLooper*> LooperRegistry::WindowLoopers() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<BLooper*> loopers;
    for (const auto& entry : fWindows)
        loopers.push_back(entry.first);
    return loopers;
}

void LooperRegistry::LoopThreadStarted()
{
    std::lock_guard<std::mutex> lock(fThreadsMutex);
    fRunningThreads++;
}

void LooperRegistry::LoopThreadEnded()
{
    {
        std::lock_guard<std::mutex> lock(fThreadsMutex);
        fRunningThreads--;
    }
    fThreadsChanged.notify_all();
}

void LooperRegistry::WaitForLoopThreads()
{
    std::unique_lock<std::mutex> lock(fThreadsMutex);
    // Returns at once when no thread is counted. A loop thread must not call this, since its own
    // count drops only after its loop body returns.
    fThreadsChanged.wait(lock, [this] { return fRunningThreads <= 0; });
}

void LooperRegistry::SetEventPump(EventPump* pump)
{
    std::lock_guard<std::mutex> lock(fPumpMutex);
    fPump = pump;
}

EventPump* LooperRegistry::CurrentEventPump() const
{
    std::lock_guard<std::mutex> lock(fPumpMutex);
    return fPump;
}

void LooperRegistry::WakeEventPump()
{
    std::lock_guard<std::mutex> lock(fPumpMutex);
    if (fPump != nullptr)
        fPump->Wake();
}
