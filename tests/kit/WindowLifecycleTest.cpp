// Windows as the desktop and the application see them: showing and hiding, activation, modal
// and floating windows, closing, quitting, and windows made by other windows' threads.

#include "WindowTestSupport.h"

#include "kit/app/AppDefs.h"
#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/interface/Screen.h"
#include "kit/storage/Entry.h"

#include <condition_variable>
#include <limits>

using namespace window_test;

// The fixture adds nothing to WindowTest and only names the suite. Tests make windows with new and
// do not delete them, because deleting fApp in TearDown quits whatever is still open.
class WindowLifecycleTest : public WindowTest {};

TEST_F(WindowLifecycleTest, ShowAndHideNestAndTheThreadStartsAtTheFirstShow)
{
    // Show and Hide behave as a counter, and the window is visible only at zero. A new window
    // starts at 1, Hide makes it 2, the first Show brings it back to 1 (still hidden, but the
    // thread now runs) and the second Show reaches 0. The later pair of Hides needs two Shows for
    // the same reason.
    auto* window = new RecordingWindow(BRect(10, 10, 109, 109), "nesting");
    EXPECT_TRUE(window->IsHidden());
    EXPECT_LT(window->Thread(), 0);
    window->Hide();
    window->Show();
    EXPECT_GE(window->Thread(), 0) << "the first Show starts the thread, shown or not";
    EXPECT_TRUE(window->IsHidden());
    EXPECT_TRUE(Display::Current().VisibleWindows().empty());
    window->Show();
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(Display::Current().VisibleWindows().size(), 1u);
    window->Hide();
    window->Hide();
    window->Show();
    EXPECT_TRUE(window->IsHidden());
    window->Show();
    EXPECT_FALSE(window->IsHidden());
    Idle();
    EXPECT_EQ(fDriver.FindWindow("nesting", 0), window);
    EXPECT_EQ(fDriver.FindWindow("no such window", 0), nullptr);
}

TEST_F(WindowLifecycleTest, AHiddenWindowKeepsNoFrameAndIsDrawnWholeWhenShownAgain)
{
    auto* window = new RecordingWindow(BRect(10, 10, 109, 109), "hidden");
    auto* view = new RecordingView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0, kRed);
    window->AddChild(view);
    window->Show();
    Idle();
    DisplayFrame frame;
    ASSERT_TRUE(fDriver.ReadFrame(window, &frame));
    EXPECT_EQ(frame.PixelAt(50, 50), kRed);
    // The draw count is kept as a baseline and not compared with a fixed number, since the display
    // may ask for more than one draw while the window comes up.
    const int32 drawsShown = view->Read(&RecordingView::fDraws);

    // The window's thread is running by now, so the test must hold the window's lock while it
    // changes the window or its views. Hide and Invalidate under one lock reach that thread as a
    // single step, with no draw in between.
    ASSERT_TRUE(window->Lock());
    window->Hide();
    view->Invalidate();
    window->Unlock();
    Idle();
    const int32 drawsHidden = view->Read(&RecordingView::fDraws);
    EXPECT_EQ(drawsHidden, drawsShown) << "a hidden window was drawn";
    EXPECT_FALSE(fDriver.ReadFrame(window, &frame)) << "the display kept a hidden window's frame";

    ASSERT_TRUE(window->Lock());
    window->Show();
    window->Unlock();
    Idle();
    // Only growth is required here. The two corner pixels below show that the redraw covered the
    // whole window and not just a damaged part: the frame from 10 to 109 is inclusive, so it is
    // 100 pixels wide and its last pixel is 99.
    EXPECT_GT(view->Read(&RecordingView::fDraws), drawsHidden);
    ASSERT_TRUE(fDriver.ReadFrame(window, &frame));
    EXPECT_EQ(frame.width, 100);
    EXPECT_EQ(frame.PixelAt(0, 0), kRed);
    EXPECT_EQ(frame.PixelAt(99, 99), kRed);
}

TEST_F(WindowLifecycleTest, ShownWindowsTakeTheActivationAndClicksMoveIt)
{
    auto* first = new RecordingWindow(BRect(0, 0, 99, 99), "first");
    auto* view = new RecordingView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0, kWhite);
    first->AddChild(view);
    first->Show();
    Idle();
    EXPECT_TRUE(first->IsActive());
    auto* second = new RecordingWindow(BRect(200, 0, 299, 99), "second");
    second->Show();
    Idle();
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(second->IsActive());
    // The lists are compared whole, so a repeated or missing notice fails as well as a wrong one.
    // The window and its view must each hear true when first is shown and false when second takes
    // over.
    std::vector<bool> expected = {true, false};
    EXPECT_EQ(first->Read(&RecordingWindow::fActivations), expected);
    EXPECT_EQ(view->Read(&RecordingView::fActivations), expected);

    // The click that activates the window is not swallowed: the view below must also get exactly
    // one MouseDown from it.
    fDriver.Click(first, BPoint(50, 50));
    Idle();
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(view->Read(&RecordingView::fDowns).size(), 1u);

    ASSERT_TRUE(second->Lock());
    second->Activate();
    second->Unlock();
    Idle();
    EXPECT_TRUE(second->IsActive());

    // Hiding the active window hands the activation to the one below.
    ASSERT_TRUE(second->Lock());
    second->Hide();
    second->Unlock();
    Idle();
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
}

TEST_F(WindowLifecycleTest, MenuWindowFloatsTakesClicksAndLeavesTheKeysWhereTheyAre)
{
    auto* owner = new RecordingWindow(BRect(100, 100, 299, 199), "owner");
    auto* ownerView =
        new RecordingView(BRect(0, 0, 199, 99), "owner view", B_FOLLOW_NONE, 0, kWhite);
    owner->AddChild(ownerView);
    // The focus view is set before the window is shown, so that the key typed later has a certain
    // receiver inside the owner.
    ownerView->MakeFocus();
    owner->Show();
    Idle();

    // Opened at screen coordinates below the owner's top edge, taller than the owner.
    auto* menu = new RecordingWindow(BRect(110, 120, 209, 619), "menu", B_NO_BORDER_WINDOW_LOOK,
                                     B_FLOATING_ALL_WINDOW_FEEL, B_AVOID_FOCUS);
    auto* items = new RecordingView(BRect(0, 0, 99, 499), "items", B_FOLLOW_NONE, 0, kGreen);
    menu->AddChild(items);
    menu->Show();
    Idle();
    EXPECT_TRUE(owner->IsActive());
    EXPECT_FALSE(menu->IsActive());
    // The frame must come back unchanged although the menu runs down to 619, far past the owner's
    // bottom edge at 199. A floating window is neither moved nor clipped to fit the window it
    // belongs over.
    EXPECT_EQ(menu->Frame(), BRect(110, 120, 209, 619));

    // A normal window shown later stays below the menu.
    auto* later = new RecordingWindow(BRect(100, 300, 399, 399), "later");
    later->Show();
    Idle();
    // The list runs from the bottom of the stack to the top, so back() is the frontmost window.
    std::vector<int32> stack = Display::Current().VisibleWindows();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(Display::Current().WindowTitle(stack.back()), "menu");

    // Showing the later window moved the activation away from the owner, so it is given back
    // before the keys are tested.
    fDriver.Activate(owner);
    // Screen point (150, 150) lies in both windows. In the menu, whose corner is (110, 120), it is
    // (40, 30), and in the owner it would be (50, 50). The menu's view must record it and the
    // owner's view must not, while the key still goes to the owner.
    fDriver.MouseDownOnScreen(BPoint(150, 150));
    fDriver.MouseUpOnScreen(BPoint(150, 150));
    fDriver.Type("k");
    Idle();
    EXPECT_EQ(items->Read(&RecordingView::fDowns), std::vector<BPoint>{BPoint(40, 30)});
    EXPECT_TRUE(ownerView->Read(&RecordingView::fDowns).empty());
    EXPECT_TRUE(owner->IsActive());
    EXPECT_EQ(ownerView->Read(&RecordingView::fKeys), std::vector<std::string>{"k"});

    // The part of the owner the menu does not cover still takes clicks.
    fDriver.Click(owner, BPoint(150, 50));
    Idle();
    // Point (150, 50) in the owner is (250, 150) on the screen, to the right of the menu's edge at
    // 209. The owner's list was empty before, so this must be its only entry.
    EXPECT_EQ(ownerView->Read(&RecordingView::fDowns), std::vector<BPoint>{BPoint(150, 50)});
}

TEST_F(WindowLifecycleTest, ModalWindowTakesTheInputOfTheOthers)
{
    auto* window = new RecordingWindow(BRect(0, 0, 199, 199), "document");
    auto* view = new RecordingView(BRect(0, 0, 199, 199), "view", B_FOLLOW_NONE, 0, kWhite);
    window->AddChild(view);
    view->MakeFocus();
    window->Show();
    Idle();

    auto* modal = new RecordingWindow(BRect(300, 300, 399, 349), "modal", B_MODAL_WINDOW);
    auto* modalView = new RecordingView(BRect(0, 0, 99, 49), "modal view", B_FOLLOW_NONE, 0, kRed);
    modal->AddChild(modalView);
    modalView->MakeFocus();
    modal->Show();
    Idle();
    EXPECT_TRUE(modal->IsActive());

    // All three inputs are sent while the modal window is up. The click and the close are aimed at
    // the document and must be dropped, and the key must go to the modal window's focus view.
    fDriver.Click(window, BPoint(50, 50));
    fDriver.Close(window);
    fDriver.Type("x");
    Idle();
    EXPECT_TRUE(view->Read(&RecordingView::fDowns).empty());
    EXPECT_TRUE(view->Read(&RecordingView::fKeys).empty());
    EXPECT_EQ(modalView->Read(&RecordingView::fKeys), std::vector<std::string>{"x"});
    EXPECT_TRUE(modal->IsActive());
    // RecordingWindow agrees to quit by default, so a close request that got through would have
    // removed the window. Finding it by title shows that the request was never delivered.
    EXPECT_EQ(fDriver.FindWindow("document", 0), window) << "its close box was blocked too";

    ASSERT_TRUE(modal->Lock());
    // Quit is called with the lock held and no Unlock follows, because the window does not survive
    // the call. The pointer must not be used after this.
    modal->Quit();
    Idle();
    fDriver.Click(window, BPoint(50, 50));
    Idle();
    // Exactly one click is expected, which also shows that the blocked click was discarded and not
    // kept until the modal window went away.
    EXPECT_EQ(view->Read(&RecordingView::fDowns).size(), 1u);
}

TEST_F(WindowLifecycleTest, CloseBoxAsksQuitRequested)
{
    auto* stays = new RecordingWindow(BRect(0, 0, 99, 99), "stays");
    // The answer is set before the window is shown, so the window's thread sees it from its first
    // message on.
    stays->fAllowQuit = false;
    auto* goes = new RecordingWindow(BRect(200, 0, 299, 99), "goes");
    stays->Show();
    goes->Show();
    Idle();
    EXPECT_EQ(fApp->CountWindows(), 2);
    fDriver.Close(stays);
    fDriver.Close(goes);
    Idle();
    // The closed window leaves the application's list from its own thread, so the count is polled
    // until it drops. Only then are the list and the display checked for what remains.
    ASSERT_TRUE(fDriver.WaitFor([&] { return fApp->CountWindows() == 1; }));
    EXPECT_EQ(fApp->WindowAt(0), stays);
    EXPECT_EQ(fDriver.FindWindow("goes", 0), nullptr);
    EXPECT_EQ(Display::Current().VisibleWindows().size(), 1u);
}

namespace {

// Keeps the paths of files handed to the application. RefsReceived runs in the application's loop
// while the test script reads fRefs, so both sides take fMutex.
class RecordingApp : public BApplication {
public:
    RecordingApp() : BApplication("application/x-vnd.vordane-kit-app-test") {}
    void RefsReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        entry_ref ref;
        // A message can carry several refs under one name. The index rises until FindRef fails,
        // which keeps the order of the drop and adds nothing for a message without refs.
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
            fRefs.push_back(ref.Path());
    }
    std::mutex fMutex;
    std::vector<std::string> fRefs;
};

// Makes a new window from its own thread when asked, as the domain window makes image
// windows.
class MakerWindow : public BWindow {
public:
    MakerWindow() : BWindow(BRect(0, 0, 99, 99), "maker", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        // Only the code 5000 makes a window. Everything else must go on to BWindow, or the window
        // would lose its default handling.
        if (message->what != 5000) {
            BWindow::MessageReceived(message);
            return;
        }
        // The new frame is the maker's own moved by (60, 20), so (0, 0, 99, 99) becomes (60, 20,
        // 159, 119), which the test checks later.
        BRect frame = Frame();
        frame.OffsetBy(60, 20);
        auto* made = new BWindow(frame, "made", B_TITLED_WINDOW, 0);
        made->AddChild(
            new RecordingView(made->Bounds(), "made view", B_FOLLOW_ALL_SIDES, 0, kBlue));
        made->Show();
    }
};

} // namespace

// A plain TEST is used because this case needs its own application class and a running application
// loop. It therefore does by hand what the fixture does elsewhere: it picks the headless screen
// and deletes the application at the end.
TEST(WindowApplicationTest, WindowsMadeInWindowThreadsDroppedFilesAndQuitting)
{
    ASSERT_TRUE(HeadlessDriver::UseHeadless(1024, 768));
    // The arguments are replaced before the application is constructed and put back in the last
    // line, so that later tests in the same process see the real ones.
    BApplication::SetLaunchArguments({"kit-test"});
    auto* app = new RecordingApp;
    HeadlessDriver driver;
    auto* maker = new MakerWindow;
    maker->Show();
    auto* closing =
        new BWindow(BRect(300, 0, 399, 99), "closing", B_TITLED_WINDOW, B_QUIT_ON_WINDOW_CLOSE);
    closing->Show();
    // An ASSERT that fails inside the lambda returns from the lambda only, not from the test. The
    // flag is set as the last step, so finding it still false afterwards tells that the script
    // stopped early.
    std::atomic<bool> quitByClose{false};
    HeadlessDriver::RunApplication(app, [&] {
        maker->PostMessage(5000);
        // The window is made in the maker's thread after the message arrives, so the test has no
        // pointer to it and looks it up by title.
        BWindow* made = driver.FindWindow("made");
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(driver.WaitUntilIdle());
        EXPECT_EQ(made->Frame(), BRect(60, 20, 159, 119));
        EXPECT_EQ(driver.Pixel(made, BPoint(50, 50)), kBlue);

        // The files are dropped on a window, but they are expected in the application's
        // RefsReceived, in the order given.
        driver.DropFiles(made, {"/tmp/one.txt", "/tmp/two.txt"});
        ASSERT_TRUE(driver.WaitUntilIdle());
        {
            std::lock_guard<std::mutex> lock(app->fMutex);
            std::vector<std::string> expected = {"/tmp/one.txt", "/tmp/two.txt"};
            EXPECT_EQ(app->fRefs, expected);
        }
        // Closing this window quits the application, which quits every other window.
        driver.Close(closing);
        quitByClose = true;
    });
    EXPECT_TRUE(quitByClose.load());
    EXPECT_EQ(app->CountWindows(), 0);
    EXPECT_TRUE(Display::Current().VisibleWindows().empty());
    delete app;
    BApplication::UseProcessLaunchArguments();
}

TEST_F(WindowLifecycleTest, UpdateIfNeededDrawsWhileTheWindowWaits)
{
    // Shared between the test and the window's thread. The window sets updated once it has
    // redrawn, the test sets release to let the handler end, and both flags are read and written
    // only under mutex.
    struct Latch {
        std::mutex mutex;
        std::condition_variable changed;
        bool updated = false;
        bool release = false;
    } latch;

    // A window whose handler for 6000 stays busy until the test releases it. During that time its
    // thread cannot return to the message loop, so anything that appears on the display must come
    // from UpdateIfNeeded.
    class WaitingWindow : public BWindow {
    public:
        WaitingWindow(Latch* latch, RecordingView** view)
            : BWindow(BRect(0, 0, 99, 99), "waiting", B_TITLED_WINDOW, 0), fLatch(latch)
        {
            *view = new RecordingView(Bounds(), "view", B_FOLLOW_ALL_SIDES, 0, kWhite);
            fView = *view;
            AddChild(fView);
        }
        void MessageReceived(BMessage* message) override
        {
            if (message->what != 6000) {
                BWindow::MessageReceived(message);
                return;
            }
            fView->fFill = kGreen;
            fView->Invalidate();
            // As an alert's loop does while it waits for a button.
            std::unique_lock<std::mutex> lock(fLatch->mutex);
            // The mutex is dropped around UpdateIfNeeded so that drawing never happens with it
            // held and the test can get in. It is taken again before updated is set. The wait ends
            // after 5 ms or on a notify, and then release is looked at again.
            while (!fLatch->release) {
                lock.unlock();
                UpdateIfNeeded();
                lock.lock();
                fLatch->updated = true;
                fLatch->changed.notify_all();
                fLatch->changed.wait_for(lock, std::chrono::milliseconds(5));
            }
        }
        Latch* fLatch;
        RecordingView* fView;
    };

    RecordingView* view = nullptr;
    auto* window = new WaitingWindow(&latch, &view);
    window->Show();
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(50, 50)), kWhite);
    window->PostMessage(6000);
    {
        std::unique_lock<std::mutex> lock(latch.mutex);
        // The predicate makes the order harmless: if updated was set before the test began to
        // wait, the wait returns at once.
        ASSERT_TRUE(
            latch.changed.wait_for(lock, std::chrono::seconds(10), [&] { return latch.updated; }));
    }
    // The handler is still looping here because release is false, so green can only have been
    // drawn from inside it.
    EXPECT_EQ(fDriver.Pixel(window, BPoint(50, 50)), kGreen)
        << "the window redrew while its thread waited in a handler";
    {
        std::lock_guard<std::mutex> lock(latch.mutex);
        latch.release = true;
    }
    latch.changed.notify_all();
    // The handler uses latch through a pointer, and latch is a local of this test. Waiting for the
    // window to go idle lets the handler finish before latch goes away.
    Idle();
}

TEST_F(WindowLifecycleTest, PulsesReachViewsThatAskForThem)
{
    // Pulse runs in the window's thread while the test polls the count, hence the atomic.
    // B_PULSE_NEEDED is what makes the window call the hook.
    class PulseView : public BView {
    public:
        PulseView() : BView(BRect(0, 0, 9, 9), "pulse", B_FOLLOW_NONE, B_PULSE_NEEDED) {}
        void Pulse() override { fPulses++; }
        std::atomic<int32> fPulses{0};
    };
    auto* window = new BWindow(BRect(0, 0, 99, 99), "pulse", B_TITLED_WINDOW, 0);
    auto* view = new PulseView;
    auto* quiet = new RecordingView(BRect(10, 10, 19, 19), "quiet", B_FOLLOW_NONE, 0, kWhite);
    window->AddChild(view);
    window->AddChild(quiet);
    // The rate is in microseconds, so 10000 is one pulse every 10 ms and three pulses take about
    // 30 ms. The test asks for at least three, since the count goes on rising while it is polled.
    window->SetPulseRate(10000);
    EXPECT_EQ(window->PulseRate(), 10000);
    window->Show();
    EXPECT_TRUE(fDriver.WaitFor([&] { return view->fPulses.load() >= 3; }));
}

TEST_F(WindowLifecycleTest, ScreenFrameAndPalette)
{
    BScreen screen;
    EXPECT_TRUE(screen.IsValid());
    // Frames include their last pixel, so a screen 1024 wide and 768 high ends at 1023 and 767.
    EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
    ASSERT_TRUE(HeadlessDriver::UseHeadless(800, 600));
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 799, 599));
    EXPECT_EQ(BScreen(B_MAIN_SCREEN_ID).Frame(), BRect(0, 0, 799, 599));
    // The usual screen size is restored before the palette checks.
    ASSERT_TRUE(HeadlessDriver::UseHeadless(1024, 768));

    const rgb_color colours[] = {kRed, kGreen, kBlue, make_color(181, 0, 181), kBlack};
    for (rgb_color colour : colours) {
        // Each of these colours must be in the palette exactly, so going from colour to index and
        // back loses nothing. A merely nearest entry would fail. Both forms of IndexForColor must
        // also agree.
        uint8 index = screen.IndexForColor(colour);
        EXPECT_EQ(screen.ColorMap()->color_list[index].red, colour.red) << ColorText(colour);
        EXPECT_EQ(screen.ColorMap()->color_list[index].green, colour.green);
        EXPECT_EQ(screen.ColorMap()->color_list[index].blue, colour.blue);
        EXPECT_EQ(screen.IndexForColor(colour.red, colour.green, colour.blue), index);
    }
    EXPECT_EQ(screen.ColorMap(), system_colors());
}

TEST_F(WindowLifecycleTest, ClipboardAndMouseStateComeFromTheDisplay)
{
    fDriver.SetClipboardText("2.5 + 1i");
    EXPECT_EQ(Display::Current().ClipboardText(), "2.5 + 1i");

    auto* window = new BWindow(BRect(100, 100, 199, 199), "mouse", B_TITLED_WINDOW, 0);
    auto* view = new BView(BRect(10, 10, 59, 59), "view", B_FOLLOW_NONE, 0);
    window->AddChild(view);
    window->Show();
    Idle();
    fDriver.MouseMoveOnScreen(BPoint(50, 60));
    ASSERT_TRUE(window->Lock());
    BPoint where;
    // The odd starting value proves that GetMouse writes the buttons even when none is down. If it
    // left them alone, 99 would remain.
    uint32 buttons = 99;
    view->GetMouse(&where, &buttons, false);
    window->Unlock();
    // The view's corner is at (110, 110) on the screen, the window's (100, 100) plus the view's
    // (10, 10). The pointer at (50, 60) is therefore (-60, -50) in the view, neither clamped to
    // its bounds nor refused.
    EXPECT_EQ(where, BPoint(-60, -50)) << "the pointer outside the window, in view coordinates";
    EXPECT_EQ(buttons, 0u);

    fDriver.MouseDown(window, BPoint(20, 20), B_SECONDARY_MOUSE_BUTTON);
    ASSERT_TRUE(window->Lock());
    view->GetMouse(&where, &buttons, false);
    window->Unlock();
    // This press is given in window coordinates, so only the view's offset is taken off: (20, 20)
    // becomes (10, 10).
    EXPECT_EQ(where, BPoint(10, 10));
    EXPECT_EQ(buttons, static_cast<uint32>(B_SECONDARY_MOUSE_BUTTON));
    fDriver.MouseUp(window, BPoint(20, 20));
    fDriver.HoldModifiers(B_SHIFT_KEY | B_OPTION_KEY);
    // The mask limits the check to the two keys held. After the release the whole value must be
    // zero.
    EXPECT_EQ(modifiers() & (B_SHIFT_KEY | B_OPTION_KEY), uint32(B_SHIFT_KEY | B_OPTION_KEY));
    fDriver.HoldModifiers(0);
    EXPECT_EQ(modifiers(), 0u);
}

TEST_F(WindowLifecycleTest, BadFramesMakeUsableWindows)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The three frames have a left edge that is not a number, a right and bottom edge before the
    // left and top, and an infinite width.
    const BRect frames[] = {BRect(nan, 0, 10, 10), BRect(0, 0, -5, -5),
                            BRect(0, 0, std::numeric_limits<float>::infinity(), 10)};
    for (BRect frame : frames) {
        auto* window = new BWindow(frame, "bad frame", B_TITLED_WINDOW, 0);
        window->AddChild(new RecordingView(BRect(0, 0, 9, 9), "v", B_FOLLOW_ALL_SIDES, 0, kRed));
        window->Show();
        ASSERT_TRUE(window->Lock());
        // The resize is bad as well, with a width that is not a number. Whatever frame the window
        // was given, it must end with a width of 0, which in inclusive coordinates is one pixel.
        window->ResizeTo(nan, 5);
        window->Unlock();
        Idle();
        BRect made = window->Frame();
        EXPECT_TRUE(made.IsValid());
        EXPECT_EQ(made.Width(), 0);
        ASSERT_TRUE(window->Lock());
        // Each window is quit before the next is made, so no iteration sees the one before it.
        window->Quit();
    }
}
