#pragma once

#include "kit/support/SupportDefs.h"

// The bridge between the application's message loop and a display. BApplication::Run runs in
// the main thread; a display that must be driven from that thread (SDL) installs a pump, and
// the loop calls Pump whenever it has no message to handle. Posting a message to the
// application calls Wake, so a Pump that is waiting for display events returns at once.
class EventPump {
public:
    virtual ~EventPump() = default;

    // Waits at most maxWait microseconds for display events, turns those that arrived into
    // messages posted to their loopers, and returns. Returns early after Wake.
    virtual void Pump(bigtime_t maxWait) = 0;

    // Thread-safe: makes a current or the next Pump return without waiting.
    virtual void Wake() = 0;
};
