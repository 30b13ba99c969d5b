#pragma once

#include "Window.h"

class BTextView;

// The log window, "Debug": one growing text to which every log message forwarded by the
// application appends its value. Closing it only hides it; messages that arrive while it is
// hidden are appended all the same.
class DebugWindow : public BWindow {
public:
    explicit DebugWindow(BRect frame);

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    BTextView* view;
};
