#pragma once

#include "kit/interface/Window.h"

// A window that its close box hides rather than ends, and that comes back where it was when
// asked: the constants and log windows, the list of keys and the About window. The constants
// window holds the constants and the lock every mapping takes, and the application forwards
// every log line to the log window, so neither may end before the application does; hiding
// keeps them, and whatever they hold, as they were.
class ReturningWindow : public BWindow {
public:
    using BWindow::BWindow;

    bool QuitRequested() override;
    // kShowAgain shows the window, where it was, in front of the others.
    void MessageReceived(BMessage* message) override;

    // Asks a window that has been shown once to come back, from any thread: the request is
    // posted, so the caller locks no window, and the window shows itself in its own thread.
    static void ShowAgain(BWindow* window);
};
