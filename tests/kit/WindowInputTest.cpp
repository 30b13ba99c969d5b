// Input reaching views the way a user gives it: keys to the focus view, presses to the view
// under the pointer, and a view that tracks the mouse itself while the button is held.

#include "WindowTestSupport.h"

#include "Latch.h"
#include "kit/app/OS.h"

#include <algorithm>

using namespace window_test;

// The tests feed input through fDriver, let the window work it off with Idle, and then compare
// what the recording views and windows noted, fetched with Read. Views are set up before Show;
// after that, the tests take the window's lock to change or ask about focus and the default
// button. Where a handler keeps the window busy on purpose, Idle would not do, and the tests wait
// for a condition or a latch instead.
class WindowInputTest : public WindowTest {};

TEST_F(WindowInputTest, KeysReachTheFocusViewWithTheirModifiers)
{
    auto* window = new RecordingWindow(BRect(100, 100, 299, 199), "keys");
    auto* a = new RecordingView(BRect(0, 0, 49, 49), "a", B_FOLLOW_NONE, 0, kRed);
    auto* b = new RecordingView(BRect(50, 0, 99, 49), "b", B_FOLLOW_NONE, 0, kBlue);
    window->AddChild(a);
    window->AddChild(b);
    // Focus is set before the window is shown and must hold from the first key on.
    b->MakeFocus();
    EXPECT_TRUE(b->IsFocus());
    EXPECT_FALSE(a->IsFocus());
    window->Show();
    Idle();

    struct KeyCase {
        uint32 byte;
        uint32 modifiers;
    };
    const KeyCase cases[] = {
        {B_LEFT_ARROW, 0},
        {B_RIGHT_ARROW, B_SHIFT_KEY},
        {B_UP_ARROW, B_OPTION_KEY},
        {B_DOWN_ARROW, B_SHIFT_KEY | B_OPTION_KEY},
        {B_ENTER, 0},
        {B_BACKSPACE, 0},
        {B_DELETE, 0},
        {B_ESCAPE, 0},
        {'=', 0},
        {'-', 0},
    };
    // Sent in the order of the table, so that entry i of each record below belongs to case i.
    for (const KeyCase& c : cases)
        fDriver.PressKey(c.byte, c.modifiers);
    // Two characters in three bytes: the second is a two-byte UTF-8 sequence, which has to arrive
    // as one key and not be split.
    fDriver.Type("x\xc3\xa9");
    Idle();

    EXPECT_TRUE(a->Read(&RecordingView::fKeys).empty());
    std::vector<std::string> keys = b->Read(&RecordingView::fKeys);
    std::vector<uint32> inMessage = b->Read(&RecordingView::fKeyModifiers);
    std::vector<uint32> now = b->Read(&RecordingView::fModifiersNow);
    const size_t count = sizeof(cases) / sizeof(cases[0]);
    // Ten keys from the table and two typed characters, twelve in all. This is an ASSERT because
    // the loop below indexes the records by it.
    ASSERT_EQ(keys.size(), count + 2);
    for (size_t i = 0; i < count; i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(keys[i].size(), 1u);
        EXPECT_EQ(static_cast<uint8>(keys[i][0]), cases[i].byte);
        // Compares these four modifiers alone, so other bits, such as those of a lock key that is
        // on, do not matter.
        const uint32 mask = B_SHIFT_KEY | B_OPTION_KEY | B_COMMAND_KEY | B_CONTROL_KEY;
        EXPECT_EQ(inMessage[i] & mask, cases[i].modifiers);
        // modifiers() tells the state of the keys while the key is handled.
        EXPECT_EQ(now[i] & mask, cases[i].modifiers);
    }
    EXPECT_EQ(keys[count], "x");
    EXPECT_EQ(keys[count + 1], "\xc3\xa9");

    // Focus moves: the keys follow it.
    ASSERT_TRUE(window->Lock());
    // The window is running by now, so the focus is changed under its lock.
    a->MakeFocus();
    EXPECT_FALSE(b->IsFocus());
    window->Unlock();
    fDriver.Type("q");
    Idle();
    EXPECT_EQ(a->Read(&RecordingView::fKeys), std::vector<std::string>{"q"});
    // Still twelve: the "q" went to the new focus view and to no other.
    EXPECT_EQ(b->Read(&RecordingView::fKeys).size(), count + 2);
}

TEST_F(WindowInputTest, TabMovesTheFocusThroughNavigableViews)
{
    auto* window = new RecordingWindow(BRect(0, 0, 199, 99), "tab");
    auto* a = new RecordingView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, B_NAVIGABLE, kRed);
    // Lacks B_NAVIGABLE, so Tab has to pass over it although it stands between the two others.
    auto* skip = new RecordingView(BRect(10, 0, 19, 9), "skip", B_FOLLOW_NONE, 0, kRed);
    auto* b = new RecordingView(BRect(20, 0, 29, 9), "b", B_FOLLOW_NONE, B_NAVIGABLE, kRed);
    window->AddChild(a);
    window->AddChild(skip);
    window->AddChild(b);
    a->MakeFocus();
    window->Show();
    fDriver.PressKey(B_TAB);
    Idle();
    // The focus belongs to the window's thread, so it is read under the lock, after Idle has seen
    // the key handled.
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->CurrentFocus(), b);
    window->Unlock();
    // The focus is on the last navigable view now, so this Tab must wrap round to the first. The
    // Shift-Tab that follows wraps the other way, from the first back to the last.
    fDriver.PressKey(B_TAB);
    Idle();
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->CurrentFocus(), a);
    window->Unlock();
    fDriver.PressKey(B_TAB, B_SHIFT_KEY);
    Idle();
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->CurrentFocus(), b);
    window->Unlock();
}

TEST_F(WindowInputTest, PressesGoToTheDeepestViewUnderThePointer)
{
    auto* window = new RecordingWindow(BRect(300, 200, 499, 399), "clicks");
    auto* parent = new RecordingView(BRect(10, 10, 109, 109), "parent", B_FOLLOW_NONE, 0, kWhite);
    // Placed in its parent's coordinates: the parent starts at (10, 10), so the child's corner is
    // at (30, 30) in the window.
    auto* child = new RecordingView(BRect(20, 20, 39, 39), "child", B_FOLLOW_NONE, 0, kRed);
    auto* sibling = new RecordingView(BRect(150, 10, 189, 49), "sibling", B_FOLLOW_NONE, 0, kBlue);
    parent->AddChild(child);
    window->AddChild(parent);
    window->AddChild(sibling);
    window->Show();
    Idle();

    // Inside the child and its parent alike; the child, being deeper, gets it at (35 - 30, 36 -
    // 30) = (5, 6). The second click falls on the parent outside the child, at (15 - 10, 15 - 10)
    // = (5, 5).
    fDriver.Click(window, BPoint(35, 36));
    fDriver.Click(window, BPoint(15, 15), B_SECONDARY_MOUSE_BUTTON);
    fDriver.Click(window, BPoint(160, 20));
    Idle();

    std::vector<BPoint> childDowns = child->Read(&RecordingView::fDowns);
    ASSERT_EQ(childDowns.size(), 1u);
    EXPECT_EQ(childDowns[0], BPoint(5, 6));
    EXPECT_EQ(child->Read(&RecordingView::fButtons), std::vector<int32>{B_PRIMARY_MOUSE_BUTTON});
    std::vector<BPoint> parentDowns = parent->Read(&RecordingView::fDowns);
    ASSERT_EQ(parentDowns.size(), 1u);
    EXPECT_EQ(parentDowns[0], BPoint(5, 5));
    EXPECT_EQ(parent->Read(&RecordingView::fButtons), std::vector<int32>{B_SECONDARY_MOUSE_BUTTON});
    std::vector<BPoint> siblingDowns = sibling->Read(&RecordingView::fDowns);
    ASSERT_EQ(siblingDowns.size(), 1u);
    EXPECT_EQ(siblingDowns[0], BPoint(10, 10));

    // A press and its release belong together: the release goes to the pressed view even
    // when the pointer has left it.
    fDriver.MouseDown(window, BPoint(35, 35));
    // Over the sibling, with the button still held from the press on the child.
    fDriver.MouseMoveTo(window, BPoint(170, 30));
    fDriver.MouseUp(window, BPoint(170, 30));
    Idle();
    std::vector<BPoint> childUps = child->Read(&RecordingView::fUps);
    // The first release belongs to the earlier click and the second to this drag.
    ASSERT_EQ(childUps.size(), 2u);
    // Still in the child's coordinates, though far outside its 20 by 20 pixels: (170 - 30, 30 -
    // 30) = (140, 0).
    EXPECT_EQ(childUps[1], BPoint(140, 0));
    // The one release it has is from its own click; it hears nothing of the one that ended the
    // drag above it.
    EXPECT_EQ(sibling->Read(&RecordingView::fUps).size(), 1u);
    std::vector<uint32> transits = child->Read(&RecordingView::fTransits);
    ASSERT_FALSE(transits.empty());
    EXPECT_EQ(transits.back(), static_cast<uint32>(B_OUTSIDE_VIEW));
}

TEST_F(WindowInputTest, QuickPressesCountAsAMultipleClick)
{
    auto* window = new RecordingWindow(BRect(0, 0, 99, 99), "double click");
    auto* view = new RecordingView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0, kWhite);
    window->AddChild(view);
    window->Show();
    Idle();
    fDriver.Click(window, BPoint(50, 50));
    // One pixel to the side, which still counts as the same place.
    fDriver.Click(window, BPoint(51, 50));
    Idle();
    std::vector<int32> clicks = view->Read(&RecordingView::fClicks);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], 1);
    // Two presses a moment apart at the same place; the second counts as a double click
    // unless the machine stalled for half a second in between.
    EXPECT_GE(clicks[1], 1);
    EXPECT_LE(clicks[1], 2);
    // Forty pixels away, so the count starts again at 1 however soon the press comes.
    fDriver.Click(window, BPoint(10, 10));
    Idle();
    EXPECT_EQ(view->Read(&RecordingView::fClicks).back(), 1);
}

TEST_F(WindowInputTest, PointerMovesTellViewsOfEnteringAndLeaving)
{
    auto* window = new RecordingWindow(BRect(0, 0, 199, 99), "transit");
    auto* a = new RecordingView(BRect(0, 0, 49, 49), "a", B_FOLLOW_NONE, 0, kRed);
    auto* b = new RecordingView(BRect(100, 0, 149, 49), "b", B_FOLLOW_NONE, 0, kBlue);
    window->AddChild(a);
    window->AddChild(b);
    window->Show();
    Idle();
    // The first move enters the view, the second stays inside it, and the third leaves it and
    // enters the other in a single step.
    fDriver.MouseMoveTo(window, BPoint(10, 10));
    fDriver.MouseMoveTo(window, BPoint(11, 10));
    fDriver.MouseMoveTo(window, BPoint(110, 10));
    Idle();
    std::vector<uint32> aTransits = a->Read(&RecordingView::fTransits);
    std::vector<uint32> expectedA = {B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW};
    EXPECT_EQ(aTransits, expectedA);
    // Entered just once, and told nothing of the moves over the other view.
    EXPECT_EQ(b->Read(&RecordingView::fTransits), std::vector<uint32>{B_ENTERED_VIEW});
    // The window's (110, 10) less the view's corner at (100, 0).
    EXPECT_EQ(b->Read(&RecordingView::fMoves), std::vector<BPoint>{BPoint(10, 10)});
}

namespace {

// Tracks the mouse as the domain view does: polls GetMouse without the queue, sleeps, and
// paints a marker at every new position, until the buttons are released. A waiting view waits
// for each change of the pointer instead, with no end to the wait but the change.
class TrackingView : public BView {
public:
    explicit TrackingView(BRect frame, bool waits = false)
        : BView(frame, "tracker", B_FOLLOW_NONE, B_WILL_DRAW), fWaits(waits)
    {
    }

    void Draw(BRect) override
    {
        SetHighColor(kWhite);
        FillRect(Bounds());
    }

    void MouseDown(BPoint where) override
    {
        // Tells the test's thread that the loop has begun. The window's thread stays in this
        // method until the button is up, so Idle cannot serve for that.
        fTracking = true;
        BPoint previous = where;
        uint32 buttons = 0;
        do {
            BPoint now;
            if (fWaits) {
                // The limit is 2 to the power of 40 microseconds, more than twelve days. No step
                // in a test can therefore come from the wait running out.
                WaitForMouse(&now, &buttons, bigtime_t(1) << 40);
            } else {
                snooze(5000);
                // The false reads the pointer's present state without going through the message
                // queue, which this thread is not working off while it is in here.
                GetMouse(&now, &buttons, false);
            }
            // Counts reads whether or not the pointer moved, and before anything is painted. A
            // test that has seen a marker can thus rely on that read being counted.
            fSteps++;
            // A release in place changes the buttons and not the position, so it adds a step but
            // no marker and no entry.
            if (now != previous) {
                SetHighColor(kRed);
                // Five by five pixels with the pointer in the middle. It is painted outside Draw,
                // so the tests using it also cover drawing done from within a mouse handler.
                FillRect(BRect(now.x - 2, now.y - 2, now.x + 2, now.y + 2));
                previous = now;
                // Held just for the entry, not while painting or waiting, so a test can look at
                // the list during a drag.
                std::lock_guard<std::mutex> lock(fMutex);
                fSeen.push_back(now);
            }
        } while (buttons != 0);
        fTracking = false;
    }

    const bool fWaits;
    std::atomic<bool> fTracking{false};
    std::atomic<int32> fSteps{0};
    std::mutex fMutex;
    std::vector<BPoint> fSeen;
};

} // namespace

TEST_F(WindowInputTest, TrackingLoopSeesMovesAndItsDrawingReachesTheFrameWhileHeld)
{
    auto* window = new BWindow(BRect(200, 200, 399, 399), "tracking", B_TITLED_WINDOW, 0);
    auto* view = new TrackingView(BRect(10, 10, 189, 189));
    window->AddChild(view);
    window->Show();
    Idle();
    // A known start: the window's (60, 60) is white before the drag, so red there later can only
    // be the marker.
    EXPECT_EQ(fDriver.Pixel(window, BPoint(60, 60)), kWhite);

    fDriver.MouseDown(window, BPoint(20, 20));
    ASSERT_TRUE(fDriver.WaitFor([&] { return view->fTracking.load(); }));
    // The window is busy in MouseDown now, so it is not idle.
    EXPECT_FALSE(fDriver.WaitUntilIdle(50000));

    fDriver.MouseMoveTo(window, BPoint(60, 60));
    // Besides checking the drawing, this makes sure that the first position was read before the
    // pointer moves on. A loop that polls could otherwise miss it, and the two entries expected at
    // the end would be one.
    ASSERT_TRUE(fDriver.WaitFor([&] { return fDriver.Pixel(window, BPoint(60, 60)) == kRed; }))
        << "the marker drawn during the drag never reached the frame";
    EXPECT_TRUE(view->fTracking.load()) << "the loop must still be running: the button is held";
    fDriver.MouseMoveTo(window, BPoint(120, 90));
    ASSERT_TRUE(fDriver.WaitFor([&] { return fDriver.Pixel(window, BPoint(120, 90)) == kRed; }));
    EXPECT_TRUE(view->fTracking.load());

    // Released where the pointer already is, so no third position is recorded.
    fDriver.MouseUp(window, BPoint(120, 90));
    ASSERT_TRUE(fDriver.WaitFor([&] { return !view->fTracking.load(); }));
    Idle();
    // The loop has ended, but the list is shared between threads and is read under its mutex all
    // the same.
    std::lock_guard<std::mutex> lock(view->fMutex);
    ASSERT_EQ(view->fSeen.size(), 2u);
    // GetMouse reports in the view's coordinates.
    EXPECT_EQ(view->fSeen[0], BPoint(50, 50));
    EXPECT_EQ(view->fSeen[1], BPoint(110, 80));
}

TEST_F(WindowInputTest, ATrackingLoopThatWaitsForThePointerWakesAtEachChangeAndOnlyThen)
{
    auto* window = new BWindow(BRect(200, 200, 399, 399), "waiting", B_TITLED_WINDOW, 0);
    auto* view = new TrackingView(BRect(10, 10, 189, 189), true);
    window->AddChild(view);
    window->Show();
    Idle();

    fDriver.MouseDown(window, BPoint(20, 20));
    ASSERT_TRUE(fDriver.WaitFor([&] { return view->fTracking.load(); }));
    // The press itself came before the loop's first read, which takes the state at once.
    ASSERT_TRUE(fDriver.WaitFor([&] { return view->fSteps.load() == 1; }));
    // Ten times the pause of a polling loop. A view that polled instead of waiting would have
    // counted further steps by now.
    snooze(50000);
    EXPECT_EQ(view->fSteps.load(), 1) << "the loop read the pointer while nothing changed";

    fDriver.MouseMoveTo(window, BPoint(60, 60));
    ASSERT_TRUE(fDriver.WaitFor([&] { return fDriver.Pixel(window, BPoint(60, 60)) == kRed; }))
        << "the loop never woke for the move";
    fDriver.MouseMoveTo(window, BPoint(120, 90));
    ASSERT_TRUE(fDriver.WaitFor([&] { return fDriver.Pixel(window, BPoint(120, 90)) == kRed; }));
    // One read for the press and one for each of the two moves. Waiting for each marker before the
    // next move keeps two changes from being taken in one read.
    EXPECT_EQ(view->fSteps.load(), 3);

    fDriver.MouseUp(window, BPoint(120, 90));
    ASSERT_TRUE(fDriver.WaitFor([&] { return !view->fTracking.load(); }))
        << "the loop never woke for the release";
    // The release wakes the loop once more and ends it.
    EXPECT_EQ(view->fSteps.load(), 4);
    std::lock_guard<std::mutex> lock(view->fMutex);
    EXPECT_EQ(view->fSeen, (std::vector<BPoint>{BPoint(50, 50), BPoint(110, 80)}));
}

TEST_F(WindowInputTest, ShortcutsAndTheDefaultButton)
{
    auto* window = new RecordingWindow(BRect(0, 0, 199, 99), "shortcuts");
    auto* field = new RecordingView(BRect(0, 0, 49, 49), "field", B_FOLLOW_NONE, 0, kWhite);
    auto* button = new RecordingView(BRect(50, 0, 99, 49), "button", B_FOLLOW_NONE, 0, kRed);
    window->AddChild(field);
    window->AddChild(button);
    field->MakeFocus();
    // The Command key is implied: modifiers of 0 mean Command alone, and B_SHIFT_KEY means Command
    // with Shift. Both use the letter t and must stay two separate shortcuts.
    window->AddShortcut('t', 0, new BMessage(1001));
    window->AddShortcut('t', B_SHIFT_KEY, new BMessage(1002));
    // The third argument names the target, so this message goes to the field first rather than
    // straight to the window.
    window->AddShortcut('k', 0, new BMessage(1003), field);
    // Registered in lower case and found in upper case, so the case of the letter does not count.
    EXPECT_TRUE(window->HasShortcut('T', 0));
    EXPECT_FALSE(window->HasShortcut('u', 0));
    window->Show();

    fDriver.PressKey('t', B_COMMAND_KEY);
    fDriver.PressKey('T', B_COMMAND_KEY | B_SHIFT_KEY);
    fDriver.PressKey('k', B_COMMAND_KEY);
    // No shortcut was added for this key here; the window itself turns it into B_COPY for the
    // focus view.
    fDriver.PressKey('c', B_COMMAND_KEY);
    // Not a shortcut: the focus view gets it with the modifiers.
    fDriver.PressKey('u', B_COMMAND_KEY);
    Idle();
    // Messages a view does not handle go on to its window.
    std::vector<uint32> windowMessages = window->Read(&RecordingWindow::fMessages);
    // The first two have no target and go to the window. 1003 and B_COPY reach it through the
    // field, which passes on what it does not handle. The message list has nothing for Command-U,
    // which stays a key.
    std::vector<uint32> expectedWindow = {1001, 1002, 1003, B_COPY};
    EXPECT_EQ(windowMessages, expectedWindow);
    std::vector<uint32> fieldMessages = field->Read(&RecordingView::fMessages);
    std::vector<uint32> expectedField = {1003, B_COPY};
    EXPECT_EQ(fieldMessages, expectedField);
    EXPECT_EQ(field->Read(&RecordingView::fKeys), std::vector<std::string>{"u"});

    // Enter goes to the default button, other keys still to the focus view.
    ASSERT_TRUE(window->Lock());
    // The field keeps the focus, so Enter has to go past the focus view to reach the button.
    window->SetDefaultButton(button);
    EXPECT_EQ(window->DefaultButton(), button);
    window->Unlock();
    fDriver.PressKey(B_ENTER);
    fDriver.PressKey('a');
    Idle();
    EXPECT_EQ(button->Read(&RecordingView::fKeys), std::vector<std::string>{"\n"});
    std::vector<std::string> expectedKeys = {"u", "a"};
    EXPECT_EQ(field->Read(&RecordingView::fKeys), expectedKeys);
}

TEST_F(WindowInputTest, WheelGoesToTheViewUnderThePointer)
{
    auto* window = new RecordingWindow(BRect(0, 0, 199, 99), "wheel");
    auto* a = new RecordingView(BRect(0, 0, 99, 99), "a", B_FOLLOW_NONE, 0, kRed);
    auto* b = new RecordingView(BRect(100, 0, 199, 99), "b", B_FOLLOW_NONE, 0, kBlue);
    window->AddChild(a);
    window->AddChild(b);
    window->Show();
    // Sent to (150, 50), in the right-hand view, without a pointer move or a press first. Neither
    // view has been given the focus.
    fDriver.ScrollWheel(window, BPoint(150, 50), 0, 2);
    Idle();
    std::vector<uint32> messages = b->Read(&RecordingView::fMessages);
    // Looks for the message anywhere in the list, so other messages the view may have received do
    // no harm.
    EXPECT_NE(std::find(messages.begin(), messages.end(), B_MOUSE_WHEEL_CHANGED), messages.end());
    messages = a->Read(&RecordingView::fMessages);
    EXPECT_EQ(std::find(messages.begin(), messages.end(), B_MOUSE_WHEEL_CHANGED), messages.end());
}

TEST_F(WindowInputTest, FlagsForbidTheDesktopToResizeOrMoveAWindow)
{
    auto* fixed = new RecordingWindow(BRect(10, 10, 109, 109), "fixed", B_TITLED_WINDOW,
                                      B_NOT_RESIZABLE | B_NOT_MOVABLE);
    fixed->Show();
    Idle();
    // Both requests come as if from the desktop. The flags must leave the frame as it was, and the
    // window must not even be told of a resize.
    fDriver.Resize(fixed, 300, 300);
    fDriver.MoveTo(fixed, BPoint(200, 200));
    Idle();
    EXPECT_EQ(fixed->Frame(), BRect(10, 10, 109, 109));
    EXPECT_TRUE(fixed->Read(&RecordingWindow::fResizes).empty());
}

namespace {

const uint32 kHoldMessage = FourCharCode("hold");

// A window whose thread is kept in a handler until released.
class BusyWindow : public RecordingWindow {
public:
    // Work with this class has a fixed order: post the hold message, wait for fHeld, do what must
    // happen while the thread is stuck, then signal fRelease. Without the signal the window's
    // thread would stay in its handler.
    BusyWindow(BRect frame) : RecordingWindow(frame, "busy") {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kHoldMessage) {
            // Everything else is recorded and handled as in any other recording window.
            RecordingWindow::MessageReceived(message);
            return;
        }
        // Signalled before the wait, so whoever waits for fHeld knows that the thread is inside
        // the handler and takes no further messages.
        fHeld.Signal();
        fRelease.Wait();
    }

    Latch fHeld;
    Latch fRelease;
};

} // namespace

TEST_F(WindowInputTest, FrameChangesMadeWhileTheWindowIsBusyAreAllKept)
{
    // The desktop changes the frame of a busy window and changes it back: the window ends where
    // the desktop put it last.
    struct Case {
        const char* what;
        BRect away;
    };
    const BRect home(10, 10, 109, 109);
    // Moves first and then resizes, even when one of them changes nothing. Width and Height are
    // differences between edges: 99 stands for the 100 pixels from 10 to 109.
    auto place = [this](BWindow* window, BRect frame) {
        fDriver.MoveTo(window, frame.LeftTop());
        fDriver.Resize(window, frame.Width(), frame.Height());
    };
    for (const Case& c :
         {Case{"resized", BRect(10, 10, 159, 139)}, Case{"moved", BRect(60, 40, 159, 139)},
          Case{"moved and resized", BRect(200, 100, 329, 199)}}) {
        SCOPED_TRACE(c.what);
        auto* window = new BusyWindow(home);
        // Follows all four sides, so it has to shrink and grow with the window and ends up filling
        // it again.
        window->AddChild(new RecordingView(window->Bounds(), "fill", B_FOLLOW_ALL_SIDES, 0, kBlue));
        window->Show();
        Idle();
        window->PostMessage(kHoldMessage);
        // From here until the release the window cannot take in a change of frame, so both of the
        // following ones pile up.
        ASSERT_TRUE(window->fHeld.Wait());
        place(window, c.away);
        // Ends on the frame the window still believes it has. Comparing the new frame with that
        // old one must not make it drop this change and keep the one before.
        place(window, home);
        window->fRelease.Signal();
        Idle();
        EXPECT_EQ(window->Frame(), home);
        // The last pixel of a window of 100 by 100. Blue there shows that the view was laid out
        // and drawn for the final size too, not just that the frame's numbers are right.
        EXPECT_EQ(fDriver.Pixel(window, BPoint(99, 99)), kBlue);
        ASSERT_TRUE(window->Lock());
        window->Quit();
    }
}

TEST_F(WindowInputTest, InputFilterTakesPressesAndKeysFirst)
{
    auto* window = new RecordingWindow(BRect(0, 0, 99, 99), "filter");
    auto* view = new RecordingView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0, kWhite);
    window->AddChild(view);
    view->MakeFocus();
    // Filled by the filter on the window's thread, hence the lock around the comparison below.
    std::vector<uint32> filtered;
    // Takes the first press and the first key, then lets everything through and removes
    // itself, as an open menu does when it closes.
    window->SetInputFilter([&](BMessage* message) {
        filtered.push_back(message->what);
        // Called from inside the filter, so the window has to cope with its filter being replaced
        // while it runs.
        if (filtered.size() == 2)
            window->SetInputFilter(nullptr);
        // True means that the message is taken and goes no further, which holds for the second one
        // too although the filter is gone by then.
        return true;
    });
    window->Show();
    fDriver.Click(window, BPoint(10, 10));
    fDriver.Type("a");
    fDriver.Click(window, BPoint(20, 20));
    fDriver.Type("b");
    Idle();
    std::vector<uint32> expected = {B_MOUSE_DOWN, B_KEY_DOWN};
    ASSERT_TRUE(window->Lock());
    // Exactly the first press and the first key. The release that ended the first click was not
    // put to the filter, or it would stand between them.
    EXPECT_EQ(filtered, expected);
    window->Unlock();
    // The first click at (10, 10) and the "a" are missing: what the filter took did not arrive
    // later by another way.
    EXPECT_EQ(view->Read(&RecordingView::fDowns), std::vector<BPoint>{BPoint(20, 20)});
    EXPECT_EQ(view->Read(&RecordingView::fKeys), std::vector<std::string>{"b"});
}
