#pragma once

struct DisplayEvent;

// What a display reports a window's events to. The display calls it in the thread that pumps
// its events, one event at a time, never after the window was destroyed; the client must not
// call back into the display's window operations from there, and should only post messages.
class DisplayClient {
public:
    virtual ~DisplayClient() = default;
    virtual void DisplayEventArrived(const DisplayEvent& event) = 0;
};
