#pragma once

#include "common/ReturningWindow.h"

class BTextView;

// The log window, "Debug": one growing text to which every log message forwarded by the
// application appends its value. Closing it only hides it; messages that arrive while it is
// hidden are appended all the same, and "Show Debug Window" brings it back.
class DebugWindow : public ReturningWindow {
public:
    explicit DebugWindow(BRect frame);

    void MessageReceived(BMessage* message) override;

    BTextView* view;
};
