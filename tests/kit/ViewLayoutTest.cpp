// Views in a window: the tree, coordinates, and resizing modes when the display resizes a
// window.

#include "WindowTestSupport.h"

using namespace window_test;

namespace {

// One resizing mode with the frame it must lead to. The name also serves as the window's title and
// as the trace in a failure.
struct ModeCase {
    const char* name;
    uint32 mode;
    BRect expected;
};

} // namespace

class ViewLayoutTest : public WindowTest {};

TEST_F(ViewLayoutTest, DisplayResizeLaysOutViewsByTheirModesAndRedraws)
{
    // The window grows by 100 x 50; each view starts at (10, 10, 59, 39).
    const ModeCase cases[] = {
        {"all sides", B_FOLLOW_ALL_SIDES, BRect(10, 10, 159, 89)},
        {"left right + top", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 159, 39)},
        {"left + top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 59, 39)},
        {"right + bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(110, 60, 159, 89)},
        {"none", B_FOLLOW_NONE, BRect(10, 10, 59, 39)},
        {"centres", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(60, 35, 109, 64)},
        {"left + top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 59, 89)},
    };
    // Each case gets a window of its own, so each starts from 200 by 100 pixels. Following right
    // and bottom moves the view by the full growth: left 10 + 100 = 110, top 10 + 50 = 60.
    // Centring moves it by half: left 10 + 50 = 60, top 10 + 25 = 35. Following two opposite sides
    // keeps the near edge and moves the far one, so right 59 becomes 159.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* window = new RecordingWindow(BRect(100, 100, 299, 199), c.name);
        auto* view = new RecordingView(BRect(10, 10, 59, 39), "view", c.mode, B_FRAME_EVENTS, kRed);
        // Grows along the top edge, out of the way of the pixels read below.
        auto* quiet = new RecordingView(BRect(195, 0, 199, 4), "quiet",
                                        B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, 0, kBlue);
        window->AddChild(view);
        window->AddChild(quiet);
        window->Show();
        Idle();
        // This place is still background now. After the resize it lies inside the view in the
        // cases where the view grows or moves that far.
        EXPECT_EQ(fDriver.Pixel(window, BPoint(150, 80)), make_color(216, 216, 216));

        // The numbers are the new right and bottom edges, not pixel counts, so the window becomes
        // 300 by 150 pixels.
        fDriver.Resize(window, 299, 149);
        Idle();
        ASSERT_TRUE(window->Lock());
        EXPECT_EQ(view->Frame(), c.expected);
        // Width is right minus left, one less than the pixels covered: a view of 50 pixels has a
        // width of 49.
        EXPECT_EQ(view->Bounds(), BRect(0, 0, c.expected.Width(), c.expected.Height()));
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 149));
        EXPECT_EQ(window->Frame(), BRect(100, 100, 399, 249));
        window->Unlock();

        // Only a view with B_FRAME_EVENTS hears of its new size, and only when it changed.
        std::vector<BPoint> resizes = view->Read(&RecordingView::fResizes);
        // 49 and 29 are the width and height each view starts with. The cases that merely move the
        // view, such as right and bottom, take the other branch and expect no call.
        if (c.expected.Width() != 49 || c.expected.Height() != 29) {
            ASSERT_EQ(resizes.size(), 1u);
            EXPECT_EQ(resizes[0], BPoint(c.expected.Width(), c.expected.Height()));
        } else {
            EXPECT_TRUE(resizes.empty());
        }
        // This view did grow, from 5 to 105 pixels wide, but it was made without the flag.
        EXPECT_TRUE(quiet->Read(&RecordingView::fResizes).empty());
        std::vector<BPoint> windowResizes = window->Read(&RecordingWindow::fResizes);
        ASSERT_EQ(windowResizes.size(), 1u);
        EXPECT_EQ(windowResizes[0], BPoint(299, 149));

        // The new frame is drawn at its new size: inside the view is red, beyond it the
        // window's background.
        BPoint inside(c.expected.right - 2, c.expected.bottom - 2);
        EXPECT_EQ(fDriver.Pixel(window, inside), kRed);
        EXPECT_EQ(fDriver.Pixel(window, BPoint(c.expected.right + 2, c.expected.bottom + 2)),
                  make_color(216, 216, 216));
        // A corner of the area the window gained, which no view reaches in any of the cases.
        EXPECT_EQ(fDriver.Pixel(window, BPoint(298, 148)), make_color(216, 216, 216));
        ASSERT_TRUE(window->Lock());
        window->Quit();
    }
}

// The window grows by 50 and 20. The outer view takes that growth into its size, and the inner
// one, held to the right and bottom, moves by it: 150 + 50 = 200 and 150 + 20 = 170.
TEST_F(ViewLayoutTest, NestedViewsFollowTheirParentsNewSize)
{
    auto* window = new RecordingWindow(BRect(0, 0, 199, 199), "nested");
    auto* outer = new RecordingView(BRect(0, 0, 199, 199), "outer", B_FOLLOW_ALL_SIDES, 0, kWhite);
    auto* inner = new RecordingView(BRect(150, 150, 189, 189), "inner",
                                    B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_FRAME_EVENTS, kGreen);
    outer->AddChild(inner);
    window->AddChild(outer);
    window->Show();
    Idle();
    fDriver.Resize(window, 249, 219);
    Idle();
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(outer->Frame(), BRect(0, 0, 249, 219));
    EXPECT_EQ(inner->Frame(), BRect(200, 170, 239, 209));
    window->Unlock();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(220, 190)), kGreen);
    // This place belonged to the inner view before it moved, so white shows that the outer view
    // was painted again there.
    EXPECT_EQ(fDriver.Pixel(window, BPoint(170, 160)), kWhite);
    // Moving without a change of size calls no FrameResized.
    EXPECT_TRUE(inner->Read(&RecordingView::fResizes).empty());
}

TEST_F(ViewLayoutTest, TreeNamesParentsAndWindow)
{
    auto* window = new BWindow(BRect(50, 60, 249, 259), "tree", B_TITLED_WINDOW, 0);
    auto* a = new BView(BRect(0, 0, 99, 99), "a", B_FOLLOW_NONE, 0);
    auto* b = new BView(BRect(10, 10, 49, 49), "b", B_FOLLOW_NONE, 0);
    auto* c = new BView(BRect(5, 5, 9, 9), "c", B_FOLLOW_NONE, 0);
    // The tree is put together from the leaf up, and no view has a window until the topmost one is
    // added to it. From then on the deepest view knows the window too.
    b->AddChild(c);
    a->AddChild(b);
    EXPECT_EQ(c->Window(), nullptr);
    window->AddChild(a);

    EXPECT_EQ(window->FindView("c"), c);
    EXPECT_EQ(window->FindView("b"), b);
    EXPECT_EQ(window->FindView("nothing"), nullptr);
    EXPECT_EQ(a->FindView("c"), c);
    // The search goes down from the view it is called on, not up to its parents.
    EXPECT_EQ(c->FindView("a"), nullptr);
    // A view added straight to a window has no parent view, although it has a window.
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(c->Window(), window);
    // Counts direct children, not the whole tree: b and c are in the window too.
    EXPECT_EQ(window->CountChildren(), 1);
    EXPECT_EQ(window->ChildAt(0), a);
    EXPECT_EQ(a->CountChildren(), 1);
    EXPECT_EQ(a->ChildAt(0), b);
    EXPECT_EQ(a->ChildAt(1), nullptr);

    // A view belongs to one parent: adding it again elsewhere changes nothing.
    auto* d = new BView(BRect(0, 0, 9, 9), "d", B_FOLLOW_NONE, 0);
    a->AddChild(d);
    b->AddChild(d);
    EXPECT_EQ(d->Parent(), a);
    EXPECT_EQ(b->NextSibling(), d);
    EXPECT_EQ(d->PreviousSibling(), b);
    // Once removed, the view no longer belongs to the tree, so the test deletes it itself.
    EXPECT_TRUE(d->RemoveSelf());
    EXPECT_EQ(d->Window(), nullptr);
    EXPECT_EQ(window->FindView("d"), nullptr);
    delete d;

    // Removing the top view takes the whole branch out of the window, while b and c stay attached
    // below it. Adding it back restores them all and hands them to the window again before Quit.
    EXPECT_TRUE(window->RemoveChild(a));
    EXPECT_EQ(c->Window(), nullptr);
    EXPECT_EQ(window->FindView("c"), nullptr);
    window->AddChild(a);
    EXPECT_EQ(window->FindView("c"), c);
    window->Quit();
}

TEST_F(ViewLayoutTest, ConvertsBetweenViewWindowAndScreen)
{
    auto* window = new BWindow(BRect(50, 60, 249, 259), "coords", B_TITLED_WINDOW, 0);
    auto* a = new BView(BRect(10, 20, 109, 119), "a", B_FOLLOW_NONE, 0);
    auto* b = new BView(BRect(5, 7, 49, 49), "b", B_FOLLOW_NONE, 0);
    a->AddChild(b);
    window->AddChild(a);
    // Scrolling moves the origin of the bounds and leaves the frame in place, so b's top left
    // pixel is now (100, 200) in its own coordinates.
    b->ScrollTo(BPoint(100, 200));

    EXPECT_EQ(b->Bounds(), BRect(100, 200, 144, 242));
    EXPECT_EQ(b->ConvertToParent(BPoint(100, 200)), BPoint(5, 7));
    // The point is (1, 2) from the scrolled origin. Adding b's place (5, 7) and a's place (10, 20)
    // gives (16, 29), and the window's corner (50, 60) makes that (66, 89) on the screen.
    EXPECT_EQ(b->ConvertToWindow(BPoint(101, 202)), BPoint(16, 29));
    EXPECT_EQ(b->ConvertFromWindow(BPoint(16, 29)), BPoint(101, 202));
    EXPECT_EQ(b->ConvertToScreen(BPoint(101, 202)), BPoint(66, 89));
    EXPECT_EQ(b->ConvertFromScreen(BPoint(66, 89)), BPoint(101, 202));
    EXPECT_EQ(a->ConvertToScreen(BRect(0, 0, 9, 9)), BRect(60, 80, 69, 89));
    EXPECT_EQ(a->ConvertFromScreen(BRect(60, 80, 69, 89)), BRect(0, 0, 9, 9));
    EXPECT_EQ(window->ConvertToScreen(BPoint(1, 2)), BPoint(51, 62));
    EXPECT_EQ(window->ConvertFromScreen(BPoint(51, 62)), BPoint(1, 2));

    a->MoveBy(1, 1);
    // With a at (11, 21) the same corner of b comes to 5 + 11 = 16 and 7 + 21 = 28, without b
    // having been touched.
    EXPECT_EQ(b->ConvertToWindow(BPoint(100, 200)), BPoint(16, 28));
    window->MoveTo(BPoint(0, 0));
    EXPECT_EQ(window->Frame(), BRect(0, 0, 199, 199));
    // With the window's corner at (0, 0), screen and window coordinates are the same.
    EXPECT_EQ(b->ConvertToScreen(BPoint(100, 200)), BPoint(16, 28));
    window->Quit();
}

TEST_F(ViewLayoutTest, ProgramResizeOfAViewLaysOutItsChildren)
{
    auto* window = new BWindow(BRect(0, 0, 199, 199), "program resize", B_TITLED_WINDOW, 0);
    auto* a = new BView(BRect(0, 0, 99, 99), "a", B_FOLLOW_NONE, 0);
    auto* fill =
        new RecordingView(BRect(10, 10, 89, 89), "fill", B_FOLLOW_ALL_SIDES, B_FRAME_EVENTS, kRed);
    a->AddChild(fill);
    window->AddChild(a);
    // The window is not shown yet, and there is no wait before the frames are read: the children
    // are laid out within the call. The right edge goes from 89 to 139 and the bottom from 89 to
    // 109.
    a->ResizeBy(50, 20);
    EXPECT_EQ(fill->Frame(), BRect(10, 10, 139, 109));
    a->ResizeTo(99, 99);
    EXPECT_EQ(fill->Frame(), BRect(10, 10, 89, 89));
    std::vector<BPoint> resizes = fill->Read(&RecordingView::fResizes);
    // Two resizes, two calls, in order. The first reports 139 - 10 = 129 by 109 - 10 = 99, and the
    // second the size the view began with.
    ASSERT_EQ(resizes.size(), 2u);
    EXPECT_EQ(resizes[0], BPoint(129, 99));
    EXPECT_EQ(resizes[1], BPoint(79, 79));

    // Resizing before the window is shown must count for its first frame as well. View a follows
    // nothing, so it stays as it is and (250, 50) is bare window.
    window->ResizeTo(299, 99);
    EXPECT_EQ(window->Frame(), BRect(0, 0, 299, 99));
    window->Show();
    Idle();
    EXPECT_EQ(fDriver.Pixel(window, BPoint(50, 50)), kRed);
    EXPECT_EQ(fDriver.Pixel(window, BPoint(250, 50)), make_color(216, 216, 216));
    ASSERT_TRUE(window->Lock());
    window->Quit();
}
