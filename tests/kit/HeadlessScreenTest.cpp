// The headless display as a program without a screen uses it: running the application until it
// is idle, then saving the screen while the application still runs.

#include "AskingWindow.h"

#include "Latch.h"
#include "PngPixel.h"
#include "kit/display/headless/HeadlessScreen.h"

#include <atomic>
#include <cstdio>
#include <string>

using namespace window_test;

namespace {

const uint32 kRelayMessage = FourCharCode("rely");
const uint32 kBlockMessage = FourCharCode("blck");

// A window that hands a relay message on to itself until its count runs out, taking a moment
// for each, and then turns its view green; or that blocks in a handler until released.
class RelayWindow : public BWindow {
public:
    RelayWindow() : BWindow(BRect(100, 80, 299, 179), "relay", B_TITLED_WINDOW, 0)
    {
        fView = new ColourView(Bounds());
        AddChild(fView);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kBlockMessage) {
            fRelease.Wait();
            return;
        }
        if (message->what != kRelayMessage) {
            BWindow::MessageReceived(message);
            return;
        }
        int32 left = 0;
        message->FindInt32("left", &left);
        snooze(1000);
        fRelays++;
        if (left > 1) {
            BMessage next(kRelayMessage);
            next.AddInt32("left", left - 1);
            PostMessage(&next);
            return;
        }
        fView->fColour = kGreen;
        fView->Invalidate();
    }

    ColourView* fView;
    std::atomic<int32> fRelays{0};
    Latch fRelease;
};

class HeadlessScreenTest : public WindowTest {};

} // namespace

TEST_F(HeadlessScreenTest, RunUntilIdleSavesTheScreenOnceTheWindowsHaveDoneTheirWork)
{
    constexpr int32 kRelays = 40;
    const std::string path = VORDANE_BINARY_DIR "/headless-screen-idle.png";
    std::remove(path.c_str());
    auto* window = new RelayWindow;
    window->Show();
    BMessage relay(kRelayMessage);
    relay.AddInt32("left", kRelays);
    window->PostMessage(&relay);

    int32 relaysAtIdle = -1;
    bool saved = false;
    bool idle = HeadlessScreen::RunUntilIdle(fApp, [&] {
        relaysAtIdle = window->fRelays.load();
        saved = HeadlessScreen::SaveScreen(path.c_str(), kBlue) == B_OK;
    });
    EXPECT_TRUE(idle);
    EXPECT_EQ(relaysAtIdle, kRelays);
    ASSERT_TRUE(saved);
    // The window's view is green at the window's place on the screen, over the background.
    EXPECT_EQ(PngPixel(path, 150, 120), kGreen);
    EXPECT_EQ(PngPixel(path, 20, 20), kBlue);
    std::remove(path.c_str());
}

TEST_F(HeadlessScreenTest, RunUntilIdleGoesOnAfterItsTimeoutWhenAWindowStaysBusy)
{
    auto* window = new RelayWindow;
    window->Show();
    window->PostMessage(kBlockMessage);
    bool calledWhileBusy = false;
    bool idle = HeadlessScreen::RunUntilIdle(
        fApp,
        [&] {
            calledWhileBusy = !window->fRelease.IsSet();
            window->fRelease.Signal();
        },
        200000);
    EXPECT_FALSE(idle);
    EXPECT_TRUE(calledWhileBusy);
}
