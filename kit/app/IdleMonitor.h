#pragma once

#include "kit/app/OS.h"
#include "kit/app/TypeConstants.h"
#include "kit/support/SupportDefs.h"

#include <functional>
#include <memory>

class LooperState;

// The message WaitUntilIdle sends to a probe handler it adds to each looper, to learn that the
// looper has handled everything queued before.
enum : uint32 {
    kIdleProbeMessage = FourCharCode("_VIP"),
};

// Tells when the program has nothing left to do: every looper's queue empty and none handling
// a message. Probing the loopers shows most of that; two things it cannot see are told to it
// here. A window's handler that began before a probe may post more behind it, so windows count
// their messages as each starts and ends. And a looper whose thread waits in a modal alert's Go
// holds its lock and answers no probe until the alert is answered, so the alert marks it as
// waiting for as long as it has nothing to draw.
//
// Every call is thread-safe. Kit-internal.
class IdleMonitor {
public:
    // Counts one message that a window handles, as its handling starts and as it ends. The
    // timer's pulses and the probes are not counted: they come whether or not anything
    // happens.
    class WindowDispatch {
    public:
        explicit WindowDispatch(uint32 what);
        ~WindowDispatch();
        WindowDispatch(const WindowDispatch&) = delete;
        WindowDispatch& operator=(const WindowDispatch&) = delete;

    private:
        bool fCounts;
    };

    // Marks the looper's thread as waiting inside a handler for another thread to act, with
    // all its drawing done, or takes the mark away. It handles nothing until the wait ends, so
    // it counts as idle meanwhile.
    static void SetWaiting(const std::shared_ptr<LooperState>& looper, bool waiting);

    // Waits until every looper whose loop runs in a thread other than the caller's has handled
    // everything queued and is handling nothing (or waits, marked), no window handled a message
    // meanwhile, and `displaySettled` holds. False when that took longer than `timeout`.
    static bool WaitUntilIdle(bigtime_t timeout, const std::function<bool()>& displaySettled);
};
