/*
 * Remembers a handler and its looper as bare pointers and asks the LooperRegistry about them at
 * the time of each use. The constructor settles the pair, and a failed check leaves both pointers
 * null, which the later calls answer with false or an error. Locking and sending hand the looper's
 * address to the registry and do not call into the looper here.
 */
#include "kit/app/Messenger.h"

#include "kit/app/Handler.h"
#include "kit/app/Looper.h"
#include "kit/app/LooperRegistry.h"
#include "kit/app/LooperState.h"
#include "kit/app/Message.h"

BMessenger::BMessenger() : fHandler(nullptr), fLooper(nullptr) {}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : fHandler(nullptr), fLooper(nullptr)
{
    LooperRegistry& registry = LooperRegistry::Default();
    status_t status = B_OK;
    if (handler != nullptr) {
        BLooper* owner = nullptr;
        // The handler's own looper decides: the looper argument is only compared with it, and may
        // be null to accept whichever looper owns the handler.
        if (registry.StateOfHandlerLooper(handler, &owner) == nullptr) {
            status = B_BAD_HANDLER;
        } else if (looper != nullptr && looper != owner) {
            status = B_MISMATCHED_VALUES;
        } else {
            fHandler = const_cast<BHandler*>(handler);
            fLooper = owner;
        }
    } else if (looper != nullptr && registry.StateOf(looper) != nullptr) {
        fLooper = const_cast<BLooper*>(looper);
    } else {
        status = B_BAD_VALUE;
    }
    if (result != nullptr)
        *result = status;
}

bool BMessenger::IsValid() const
{
    LooperRegistry& registry = LooperRegistry::Default();
    if (fLooper == nullptr)
        return false;
    // A handler may have moved to another looper since construction, so the pair is checked, not
    // just the looper.
    if (fHandler != nullptr)
        return registry.HandlerBelongsTo(fHandler, fLooper);
    return registry.StateOf(fLooper) != nullptr;
}

BHandler* BMessenger::Target(BLooper** looper) const
{
    if (looper != nullptr)
        *looper = LooperRegistry::Default().StateOf(fLooper) != nullptr ? fLooper : nullptr;
    return fHandler;
}

bool BMessenger::LockTarget() const
{
    return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
    if (fLooper == nullptr)
        return B_BAD_VALUE;
    return LooperRegistry::Default().Lock(fLooper, timeout);
}

status_t BMessenger::SendMessage(uint32 command) const
{
    BMessage message(command);
    return SendMessage(&message);
}

status_t BMessenger::SendMessage(BMessage* message) const
{
    if (fLooper == nullptr)
        return B_BAD_PORT_ID;
    if (message == nullptr)
        return B_BAD_VALUE;
    // The last argument is true exactly when no handler was named, which asks for the looper's
    // preferred handler.
    return LooperRegistry::Default().Post(fLooper, *message, fHandler, fHandler == nullptr);
}

// Compares the stored addresses only, so a messenger for a looper's preferred handler differs from
// one naming that same handler.
bool BMessenger::operator==(const BMessenger& other) const
{
    return fHandler == other.fHandler && fLooper == other.fLooper;
}
