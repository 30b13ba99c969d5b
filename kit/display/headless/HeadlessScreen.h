#pragma once

#include "kit/app/OS.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/support/SupportDefs.h"

#include <functional>

class BApplication;
class BWindow;
class PartFile;

// What a program needs to run on the headless display by itself, with no one acting as a user:
// choosing that display and its screen size, running the application until it is idle, and
// saving what the screen shows as a PNG file. Tools that start without a display use it; the
// test driver builds on it.
//
// Every call may be made from any thread but a window's own, except where it says otherwise.
class HeadlessScreen {
public:
    // Chooses the headless display with a screen of the given size, or gives the headless
    // display in use that size. B_NOT_ALLOWED when the desktop's display is in use already.
    static status_t Use(int32 screenWidth = 1280, int32 screenHeight = 1024);
    // Draws the windows made from now on at `factor` display pixels a unit (DisplayScale),
    // choosing the headless display first if none is chosen. The screen's size stays in
    // pixels: a 2048 x 1536 screen at 2 is 1024 x 768 units to the program. B_NOT_ALLOWED
    // when the desktop's display is in use.
    static status_t UseScale(float factor);

    // Runs the application's loop in the calling thread, which must be the main thread, while
    // `body` runs in a thread of its own; when the body returns, asks the application to quit
    // and returns once Run has.
    static void RunApplication(BApplication* application, std::function<void()> body);
    // Runs the application as RunApplication does until every looper is idle and every frame
    // has been presented, or until `timeout` has passed, then calls `atIdle` in the body's
    // thread while the application still runs, and quits it. True when it was idle in time.
    static bool RunUntilIdle(BApplication* application, const std::function<void()>& atIdle,
                             bigtime_t timeout = 10000000);

    // PNG files of the whole screen (every visible window at its frame, bottom to top, over
    // the background colour) and of one window's content, as last presented. Each is written
    // under a temporary name and renamed over `path`, so a link there is replaced, not
    // followed (see PartFile).
    static status_t SaveScreen(const char* path, rgb_color background = make_color(96, 112, 128));
    // The screen's picture written onto a file that SetTo or SetToUnique has made, and closed;
    // the caller commits it.
    static status_t SaveScreen(PartFile* file, rgb_color background = make_color(96, 112, 128));
    static status_t SaveWindow(BWindow* window, const char* path);
};
