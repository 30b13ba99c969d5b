#pragma once

#include "kit/app/OS.h"
#include "kit/support/SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

// A way to address a handler in a looper without holding on to either: sending or locking
// through a messenger whose looper has quit fails with an error instead of reaching a freed
// object. Messages go one way; there are no replies.
class BMessenger {
public:
    // Targets nothing; IsValid is false.
    BMessenger();
    // Targets the handler in its looper; with a null handler, the given looper's preferred
    // handler. *result is B_OK, B_BAD_HANDLER for a handler without a live looper,
    // B_MISMATCHED_VALUES when the handler belongs to another looper than the one given, or
    // B_BAD_VALUE when neither is given or the looper has quit.
    BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
               status_t* result = nullptr);

    // True while the looper lives and the handler still belongs to it.
    bool IsValid() const;
    // The handler (nullptr for the preferred handler) and, through looper, its looper, or
    // nullptr there when it has quit.
    BHandler* Target(BLooper** looper) const;
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;

    // Posts a copy of the message to the target; B_BAD_PORT_ID when the looper has quit.
    status_t SendMessage(uint32 command) const;
    status_t SendMessage(BMessage* message) const;

    bool operator==(const BMessenger& other) const;
    bool operator!=(const BMessenger& other) const { return !(*this == other); }

private:
    BHandler* fHandler;
    BLooper* fLooper;
};
