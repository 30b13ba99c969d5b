#pragma once

#include "kit/app/Messenger.h"
#include "kit/support/SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

// Something that sends a message when it is used: a button, a menu item, an alert. It owns
// its message and sends a copy of it to its target on every Invoke. The target is kept as a
// messenger, so an invoker may outlive it: sending then fails instead of reaching a freed
// object.
class BInvoker {
public:
    BInvoker();
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    BInvoker(BMessage* message, BMessenger target);
    virtual ~BInvoker();

    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    // Takes ownership of the message (which may be null) and deletes the one it had.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage; }
    // The message's code, or 0 without a message.
    uint32 Command() const;

    // A handler in its looper, or a looper's preferred handler when only the looper is given.
    // Fails as BMessenger's constructor does, leaving no target.
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    virtual status_t SetTarget(BMessenger messenger);
    BHandler* Target(BLooper** looper = nullptr) const;
    BMessenger Messenger() const { return fMessenger; }
    bool IsTargetLocal() const { return true; }

    // Sends a copy of `message`, or of the invoker's own message when it is null. B_BAD_VALUE
    // without a message, B_BAD_PORT_ID without a live target.
    virtual status_t Invoke(BMessage* message = nullptr);

private:
    BMessage* fMessage;
    BMessenger fMessenger;
};
