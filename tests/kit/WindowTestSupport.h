/*
 * Gives window tests views and windows that log the hooks called on them, and a fixture with a
 * headless display and an application. Input sent through the driver reaches a window's thread,
 * whose hooks append to lists under a mutex. The test then waits for the windows to go idle and
 * copies a list out with Read. Reading before that wait is free of data races but may miss events
 * still on their way.
 */
#pragma once

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"
#include "kit/testing/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace window_test {

const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kGreen = make_color(0, 255, 0);
const rgb_color kBlue = make_color(0, 0, 255);
const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);

// Formats a colour for failure messages, so red reads "(255, 0, 0, 255)". std::to_string promotes
// the 8-bit channels to int, so they print as numbers and not as characters.
inline std::string ColorText(rgb_color c)
{
    return '(' + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ", " + std::to_string(c.alpha) + ")";
}

// A view that fills itself with one colour and records what reaches its hooks. The records
// are written in the window's thread and read by the test after WaitUntilIdle, under a mutex.
class RecordingView : public BView {
public:
    // B_WILL_DRAW is always added, since without it the view's Draw hook would not be called and
    // neither the fill nor fDraws would work.
    RecordingView(BRect frame, const char* name, uint32 mode, uint32 flags, rgb_color fill)
        : BView(frame, name, mode, flags | B_WILL_DRAW), fFill(fill)
    {
    }

    // Fills the full bounds whatever the update rectangle is. The count goes up after the fill, so
    // a test that sees a new count knows the fill was issued.
    void Draw(BRect) override
    {
        SetHighColor(fFill);
        FillRect(Bounds());
        std::lock_guard<std::mutex> lock(fMutex);
        fDraws++;
    }
    void MouseDown(BPoint where) override
    {
        int32 buttons = 0;
        int32 clicks = 0;
        // The hook is given only the position, so the buttons and clicks come from the message
        // being handled. Without a message, or with a field missing, they stay 0. One entry is
        // added to each of the three lists, which keeps their indexes in step.
        if (BMessage* message = Window()->CurrentMessage()) {
            message->FindInt32("buttons", &buttons);
            message->FindInt32("clicks", &clicks);
        }
        std::lock_guard<std::mutex> lock(fMutex);
        fDowns.push_back(where);
        fButtons.push_back(buttons);
        fClicks.push_back(clicks);
    }
    void MouseUp(BPoint where) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fUps.push_back(where);
    }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fMoves.push_back(where);
        fTransits.push_back(transit);
    }
    void KeyDown(const char* bytes, int32 numBytes) override
    {
        int32 mods = 0;
        if (BMessage* message = Window()->CurrentMessage())
            message->FindInt32("modifiers", &mods);
        {
            // The inner block releases fMutex before BView::KeyDown is called. The mutex is not
            // recursive, so holding it there would deadlock if the base class led back into a
            // recording hook.
            std::lock_guard<std::mutex> lock(fMutex);
            // The length is passed on, so a key of several bytes is stored whole and no
            // terminating zero is needed.
            fKeys.push_back(std::string(bytes, numBytes));
            fKeyModifiers.push_back(static_cast<uint32>(mods));
            // Stored beside the modifiers carried by the message, so a test can compare the state
            // at the time of the key with the state when it is handled.
            fModifiersNow.push_back(modifiers());
        }
        BView::KeyDown(bytes, numBytes);
    }
    void FrameResized(float width, float height) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fResizes.push_back(BPoint(width, height));
    }
    void WindowActivated(bool active) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fActivations.push_back(active);
    }
    void MessageReceived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fMessages.push_back(message->what);
        }
        BView::MessageReceived(message);
    }

    // Takes a pointer to a member, as in Read(&RecordingView::fDowns), and returns a copy made
    // under the lock. The window's thread can go on appending while the test looks at the copy.
    template <typename T> T Read(T RecordingView::*member)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return this->*member;
    }

    // Not guarded by fMutex, because Draw reads it without the lock. Change it in the window's
    // thread, or before the window is shown.
    rgb_color fFill;
    std::mutex fMutex;
    int32 fDraws = 0;
    std::vector<BPoint> fDowns;
    std::vector<int32> fButtons;
    std::vector<int32> fClicks;
    std::vector<BPoint> fUps;
    std::vector<BPoint> fMoves;
    std::vector<uint32> fTransits;
    std::vector<std::string> fKeys;
    std::vector<uint32> fKeyModifiers;
    std::vector<uint32> fModifiersNow;
    std::vector<BPoint> fResizes;
    std::vector<bool> fActivations;
    std::vector<uint32> fMessages;
};

// A window that records its own hooks.
class RecordingWindow : public BWindow {
public:
    RecordingWindow(BRect frame, const char* title, window_type type = B_TITLED_WINDOW,
                    uint32 flags = 0)
        : BWindow(frame, title, type, flags)
    {
    }
    RecordingWindow(BRect frame, const char* title, window_look look, window_feel feel,
                    uint32 flags)
        : BWindow(frame, title, look, feel, flags)
    {
    }

    void WindowActivated(bool active) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fActivations.push_back(active);
    }
    void FrameResized(float width, float height) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fResizes.push_back(BPoint(width, height));
    }
    void MessageReceived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fMessages.push_back(message->what);
        }
        BWindow::MessageReceived(message);
    }
    // This answers from an atomic and not under fMutex, so a test can set the reply directly from
    // its own thread.
    bool QuitRequested() override { return fAllowQuit.load(); }

    // Works like RecordingView::Read, but on the window's own lists and mutex.
    template <typename T> T Read(T RecordingWindow::*member)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return this->*member;
    }

    std::mutex fMutex;
    std::vector<bool> fActivations;
    std::vector<BPoint> fResizes;
    std::vector<uint32> fMessages;
    std::atomic<bool> fAllowQuit{true};
};

// Every test gets the headless display with a 1024 x 768 screen and an application object of
// its own, which quits every window and joins every thread when it is deleted.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The display is chosen before the application is made. If this fails, SetUp stops with
        // fApp still null, and the delete in TearDown then does nothing.
        ASSERT_TRUE(HeadlessDriver::UseHeadless(1024, 768));
        fApp = new BApplication("application/x-vnd.vordane-kit-test");
    }
    void TearDown() override { delete fApp; }

    // Waits until the windows are idle, failing the test when they do not get there.
    void Idle() { ASSERT_TRUE(fDriver.WaitUntilIdle()); }

    BApplication* fApp = nullptr;
    HeadlessDriver fDriver;
};

} // namespace window_test
