// The driver's wait for idle windows, where windows come and go under it: a window that quits
// while its probe is queued, a window whose thread waits in an alert's Go, a handler that posts
// behind the probe, and windows made and quit without pause while another thread waits.

#include "AskingWindow.h"

#include "Latch.h"
#include "kit/app/AppDefs.h"
#include "kit/app/IdleMonitor.h"
#include "kit/app/Looper.h"
#include "kit/interface/Alert.h"
#include "kit/testing/WidgetDriver.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

using namespace window_test;

namespace {

const uint32 kHoldMessage = FourCharCode("hold");
const uint32 kWorkMessage = FourCharCode("work");

// A window that, when armed, quits on the next idle probe instead of answering it, as a window
// does that is told to quit just ahead of the probe in its queue.
class QuittingWindow : public BWindow {
public:
    QuittingWindow(const char* title) : BWindow(BRect(10, 10, 109, 109), title, B_TITLED_WINDOW, 0)
    {
    }

    void DispatchMessage(BMessage* message, BHandler* handler) override
    {
        if (message->what == kIdleProbeMessage && fQuitAtProbe.exchange(false)) {
            Quit();
            return;
        }
        BWindow::DispatchMessage(message, handler);
    }

    std::atomic<bool> fQuitAtProbe{false};
};

// A quitting window whose instances all live in one place in memory, so that a new one takes
// the address of the last one deleted, as the allocator often arranges for objects of one
// size. Deleting one signals `sFreed`.
class ReusedWindow : public QuittingWindow {
public:
    ReusedWindow() : QuittingWindow("reused") {}

    static void* operator new(std::size_t size)
    {
        if (size <= sizeof(sSlot) && !sSlotTaken.exchange(true))
            return sSlot;
        return ::operator new(size);
    }
    static void operator delete(void* memory)
    {
        if (memory != sSlot) {
            ::operator delete(memory);
            return;
        }
        sSlotTaken = false;
        if (sFreed != nullptr)
            sFreed->Signal();
    }

    alignas(std::max_align_t) static unsigned char sSlot[sizeof(QuittingWindow) + 64];
    static std::atomic<bool> sSlotTaken;
    static Latch* sFreed;
};

alignas(std::max_align_t) unsigned char ReusedWindow::sSlot[sizeof(QuittingWindow) + 64];
std::atomic<bool> ReusedWindow::sSlotTaken{false};
Latch* ReusedWindow::sFreed = nullptr;

// A window that holds on to a message until released, then posts work to a looper.
class HoldingWindow : public BWindow {
public:
    HoldingWindow() : BWindow(BRect(200, 10, 299, 109), "holding", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kHoldMessage) {
            BWindow::MessageReceived(message);
            return;
        }
        fHeld.Signal();
        fRelease.Wait();
        fWorker->PostMessage(kWorkMessage);
    }

    BLooper* fWorker = nullptr;
    Latch fHeld;
    Latch fRelease;
};

// A looper that tells when it gets an idle probe, and does its work once allowed to.
class WorkingLooper : public BLooper {
public:
    WorkingLooper() : BLooper("worker") {}

    void DispatchMessage(BMessage* message, BHandler* handler) override
    {
        if (message->what == kIdleProbeMessage && fSignalProbe.exchange(false))
            fProbed.Signal();
        BLooper::DispatchMessage(message, handler);
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what != kWorkMessage) {
            BLooper::MessageReceived(message);
            return;
        }
        fMayWork.Wait();
        fWorked = true;
    }

    std::atomic<bool> fSignalProbe{false};
    Latch fProbed;
    Latch fMayWork;
    std::atomic<bool> fWorked{false};
};

class StressWindow : public QuittingWindow {
public:
    StressWindow() : QuittingWindow("stress") { AddChild(new ColourView(Bounds())); }
};

bool IsShown(BWindow* window)
{
    if (window == nullptr || !window->Lock())
        return false;
    bool shown = !window->IsHidden();
    window->Unlock();
    return shown;
}

} // namespace

class HeadlessDriverTest : public WindowTest {
protected:
    WidgetDriver fWidgets{fDriver};
};

TEST_F(HeadlessDriverTest, AWindowThatQuitsInsteadOfAnsweringItsProbeIsNoLongerWaitedFor)
{
    struct Case {
        const char* what;
        // A new window takes the address of the one that quit, before the driver looks again.
        bool replaced;
    };
    for (const Case& c :
         {Case{"nothing takes its place", false}, Case{"a new window takes its address", true}}) {
        SCOPED_TRACE(c.what);
        Latch freed;
        ReusedWindow::sFreed = &freed;
        auto* window = new ReusedWindow;
        window->Show();
        Idle();
        window->fQuitAtProbe = true;

        ReusedWindow* replacement = nullptr;
        std::thread replacer([&] {
            ASSERT_TRUE(freed.Wait());
            if (!c.replaced)
                return;
            replacement = new ReusedWindow;
            replacement->Show();
        });
        EXPECT_TRUE(fDriver.WaitUntilIdle());
        replacer.join();
        if (c.replaced) {
            ASSERT_NE(replacement, nullptr);
            EXPECT_EQ(static_cast<void*>(replacement), static_cast<void*>(ReusedWindow::sSlot));
            Idle();
            EXPECT_EQ(fDriver.FindWindow("reused", 0), replacement);
            ASSERT_TRUE(replacement->Lock());
            replacement->Quit();
        }
        EXPECT_EQ(fDriver.FindWindow("reused", 0), nullptr);
        ReusedWindow::sFreed = nullptr;
    }
}

TEST_F(HeadlessDriverTest, AWindowWaitingInGoIsIdleOnceItHasDrawn)
{
    auto* window = new AskingWindow;
    window->Show();
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(100, 50)), kRed);

    window->PostMessage(kAskMessage);
    BWindow* alert = fDriver.FindWindow("question");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(fDriver.WaitUntilIdle()) << "the asking window waits in Go";
    // Idle means drawn: the change the window made before it asked is on its frame, and the
    // alert is up.
    EXPECT_EQ(fDriver.Pixel(window, BPoint(100, 50)), kBlue);
    EXPECT_TRUE(IsShown(alert));
    EXPECT_EQ(window->fAnswer.load(), -2);

    ASSERT_TRUE(fWidgets.ClickButton(alert, "Middle"));
    Idle();
    // Idle again once the window has gone on from Go and drawn what it did with the answer.
    EXPECT_EQ(window->fAnswer.load(), 1);
    EXPECT_EQ(fDriver.Pixel(window, BPoint(100, 50)), kGreen);
    EXPECT_EQ(fDriver.FindWindow("question", 0), nullptr);
}

TEST_F(HeadlessDriverTest, TheApplicationWaitingInGoIsIdle)
{
    // A handler of the application asks, as the application's file reading does.
    class Asker : public BHandler {
    public:
        void MessageReceived(BMessage*) override
        {
            answer = (new BAlert("file error", "Attempt to read empty file.", "OK"))->Go();
        }
        std::atomic<int32> answer{-2};
    };
    auto* asker = new Asker;
    ASSERT_TRUE(fApp->Lock());
    fApp->AddHandler(asker);
    fApp->Unlock();
    HeadlessDriver::RunApplication(fApp, [&] {
        fApp->PostMessage(kAskMessage, asker);
        BWindow* alert = fDriver.FindWindow("file error");
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(fDriver.WaitUntilIdle()) << "the application's thread waits in Go";
        EXPECT_TRUE(IsShown(alert));
        EXPECT_EQ(asker->answer.load(), -2);
        ASSERT_TRUE(fWidgets.ClickButton(alert, "OK"));
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(asker->answer.load(), 0);
    });
    ASSERT_TRUE(fApp->Lock());
    fApp->RemoveHandler(asker);
    fApp->Unlock();
    delete asker;
}

TEST_F(HeadlessDriverTest, WorkPostedBehindTheProbeByAHandlerUnderWayIsWaitedFor)
{
    auto* worker = new WorkingLooper;
    worker->Run();
    auto* window = new HoldingWindow;
    window->fWorker = worker;
    window->Show();
    Idle();

    // The window's handler is under way when the wait begins; it posts work to the worker
    // once the worker has answered its probe.
    window->PostMessage(kHoldMessage);
    ASSERT_TRUE(window->fHeld.Wait());
    worker->fSignalProbe = true;
    std::thread releaser([&] {
        EXPECT_TRUE(worker->fProbed.Wait());
        window->fRelease.Signal();
    });
    // The worker does not work until allowed, so the windows are not idle however long this
    // waits.
    EXPECT_FALSE(fDriver.WaitUntilIdle(300000));
    releaser.join();
    EXPECT_FALSE(worker->fWorked.load());

    worker->fMayWork.Signal();
    Idle();
    EXPECT_TRUE(worker->fWorked.load());
    ASSERT_TRUE(worker->Lock());
    worker->Quit();
}

TEST_F(HeadlessDriverTest, WindowsMadeAndQuitWhileAnotherThreadWaitsForIdle)
{
    constexpr int kWindows = 120;
    HeadlessDriver::RunApplication(fApp, [&] {
        std::atomic<bool> stop{false};
        std::atomic<int32> waits{0};
        std::thread waiter([&] {
            while (!stop.load()) {
                fDriver.WaitUntilIdle(2000000);
                fDriver.FindWindow("stress", 0);
                waits++;
            }
        });
        for (int i = 0; i < kWindows; i++) {
            auto* window = new StressWindow;
            window->Show();
            // Each window quits in one of the ways windows do, some while probed.
            switch (i % 4) {
            case 0:
                if (window->Lock())
                    window->Quit();
                break;
            case 1:
                window->PostMessage(B_QUIT_REQUESTED);
                break;
            case 2:
                fDriver.Close(window);
                break;
            default:
                window->fQuitAtProbe = true;
                break;
            }
        }
        stop = true;
        waiter.join();
        EXPECT_GT(waits.load(), 0);
        EXPECT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fApp->CountWindows(), 0);
    });
}
