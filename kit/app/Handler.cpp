/*
 * Ties a handler to its looper and locks that looper on the handler's behalf. Constructor and
 * destructor keep the handler's registry entry in step with its life, and the locking calls look
 * the looper up there by address, so they need not read the object first. Messages that no
 * override handles travel along the next-handler chain until it ends.
 */
#include "kit/app/Handler.h"

#include "kit/app/Looper.h"
#include "kit/app/LooperRegistry.h"
#include "kit/app/LooperState.h"

namespace {

// `handler` may be a stale pointer: it serves only as a key until the registry vouches for it.
status_t LockLooperOf(const BHandler* handler, bigtime_t timeout)
{
    LooperRegistry& registry = LooperRegistry::Default();
    BLooper* looper = nullptr;
    std::shared_ptr<LooperState> state = registry.StateOfHandlerLooper(handler, &looper);
    if (state == nullptr)
        return B_BAD_VALUE;
    status_t status = state->Lock(timeout);
    if (status != B_OK)
        return status;
    // The handler may have been removed or moved while this thread waited for the lock, so
    // membership is checked again with the lock held. On a mismatch the lock is given back, so
    // only B_OK leaves the caller owing an unlock.
    if (!registry.HandlerBelongsTo(handler, looper)) {
        state->Unlock();
        return B_MISMATCHED_VALUES;
    }
    return B_OK;
}

} // namespace

BHandler::BHandler(const char* name)
    : fName(name != nullptr ? name : ""), fLooper(nullptr), fNextHandler(nullptr)
{
    LooperRegistry::Default().AddHandler(this);
}

BHandler::~BHandler()
{
    // A looper's own entry is cleared by ~BLooper, which has run by now.
    BLooper* looper = fLooper.load();
    if (looper != nullptr && looper != this)
        looper->RemoveHandler(this);
    LooperRegistry::Default().RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message)
{
    if (fNextHandler != nullptr && fNextHandler != this)
        fNextHandler->MessageReceived(message);
}

BLooper* BHandler::Looper() const
{
    return fLooper.load();
}

void BHandler::SetName(const char* name)
{
    fName = name != nullptr ? name : "";
}

const char* BHandler::Name() const
{
    return fName.c_str();
}

void BHandler::SetNextHandler(BHandler* handler)
{
    fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const
{
    return fNextHandler;
}

bool BHandler::LockLooper()
{
    return LockLooperOf(this, B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
    return LockLooperOf(this, timeout);
}

void BHandler::UnlockLooper()
{
    BLooper* looper = Looper();
    if (looper != nullptr)
        looper->Unlock();
}
