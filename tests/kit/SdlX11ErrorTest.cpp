// A protocol error on the X connection, such as a request about a window that has just been
// destroyed, is logged and the program goes on: Xlib's own handler would end the process.
// Needs an X server; skipped without one unless VORDANE_REQUIRE_SDL is set (the Xvfb suite
// sets it).

#include "RealDesktop.h"

#include "kit/display/sdl/SdlX11.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

using namespace window_test;

TEST(SdlDisplayTest, AnXErrorIsLoggedAndTheProgramGoesOn)
{
    const char* name = std::getenv("DISPLAY");
    ::Display* display = name != nullptr && name[0] != '\0' ? XOpenDisplay(nullptr) : nullptr;
    if (display == nullptr) {
        if (SdlRequired())
            FAIL() << "no X display to test on";
        GTEST_SKIP() << "no X display";
    }
    SdlX11CatchErrors();

    // A window of our own, destroyed, and then asked for twice: as the race did, an event sent
    // to it, and a change of its title.
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    testing::internal::CaptureStderr();
    XSendEvent(display, window, False, NoEventMask, &event);
    XStoreName(display, window, "gone");
    XSync(display, False);
    const std::string logged = testing::internal::GetCapturedStderr();

    // Still here, with one line for each failed request, and the connection still serves.
    EXPECT_NE(logged.find("X error (ignored): BadWindow"), std::string::npos) << logged;
    EXPECT_NE(logged.find("X_SendEvent"), std::string::npos) << logged;
    EXPECT_NE(logged.find("X_ChangeProperty"), std::string::npos) << logged;
    int lines = 0;
    for (char c : logged)
        lines += c == '\n';
    EXPECT_EQ(lines, 2) << logged;
    EXPECT_GT(XDisplayWidth(display, DefaultScreen(display)), 0);
    XCloseDisplay(display);
}
