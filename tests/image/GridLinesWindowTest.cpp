// The coordinate lines in the windows, as a user meets them: the domain window's "Misc" items
// show them and set their number, a new image window carries them when they were shown as it
// was made, and an image window's own item hides and shows them, mapping them then in an image
// made without them, or saying why it can have none.

#include "../support/ConstantFields.h"
#include "../support/ImageWindows.h"

#include "common/KitGeometry.h"
#include "common/MessageCodes.h"
#include "core/DomainLines.h"
#include "domain/MathView.h"
#include "domain/MathWindow.h"

#include "kit/display/Display.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace image_test;

namespace {

struct ItemState {
    bool marked = false;
    bool enabled = false;
    std::string label;
};

ItemState StateOf(BWindow* window, BMenu* menu, uint32 code)
{
    ItemState state;
    if (!window->Lock())
        return state;
    if (BMenuItem* item = menu != nullptr ? menu->FindItem(code) : nullptr) {
        state.marked = item->IsMarked();
        state.enabled = item->IsEnabled();
        state.label = item->Label();
    }
    window->Unlock();
    return state;
}

DisplayFrame FrameOf(VordaneSession& s, BWindow* window)
{
    DisplayFrame frame;
    // A failed read is recorded as a test failure but does not stop the caller, which goes on with
    // whatever the frame then holds.
    EXPECT_TRUE(s.driver.ReadFrame(window, &frame));
    return frame;
}

// The pixels, in window coordinates, where two frames of one window differ.
std::vector<BPoint> Differing(const DisplayFrame& a, const DisplayFrame& b)
{
    std::vector<BPoint> differing;
    // Frames of unequal size cannot be compared pixel by pixel. The single impossible point keeps
    // the result from being empty, which the tests take to mean "identical".
    if (a.width != b.width || a.height != b.height)
        return {BPoint(-1, -1)};
    for (int32 y = 0; y < a.height; y++) {
        for (int32 x = 0; x < a.width; x++) {
            if (a.PixelAt(x, y) != b.PixelAt(x, y))
                differing.emplace_back(x, y);
        }
    }
    return differing;
}

// Counts the pixels of the two line hues, red and green, among the given ones.
void CountHues(const DisplayFrame& frame, const std::vector<BPoint>& pixels, int* red, int* green)
{
    *red = 0;
    *green = 0;
    for (BPoint p : pixels) {
        const rgb_color c = frame.PixelAt(static_cast<int32>(p.x), static_cast<int32>(p.y));
        // The margins leave out greys and weak blends. For example, red 200 over green 120 counts
        // as red, and (100, 150, 140) as green, but (100, 150, 160) counts as neither because its
        // blue is the strongest.
        if (c.red > c.green + 60)
            ++*red;
        else if (c.green > c.red + 40 && c.green > c.blue)
            ++*green;
    }
}

TEST(GridLinesWindows, TheDomainWindowShowsItsLinesOnlyWhenAsked)
{
    VordaneSession::Run([](VordaneSession& s) {
        MathView* view = s.app->mathWindow->domainView;
        EXPECT_FALSE(StateOf(s.domainWindow, view->miscMenu, kGridLinesCommand).marked);
        const DisplayFrame plain = FrameOf(s, s.domainWindow);

        s.Choose({"Misc", "Grid Lines"});
        EXPECT_TRUE(StateOf(s.domainWindow, view->miscMenu, kGridLinesCommand).marked);
        const DisplayFrame eight = FrameOf(s, s.domainWindow);
        const std::vector<BPoint> lines = Differing(plain, eight);
        ASSERT_GT(lines.size(), 300u);
        // Every pixel the lines change lies inside the domain, whose edges the outline covers.
        ASSERT_TRUE(s.domainWindow->Lock());
        BRect inside = ToKit(view->Shape().Pixels());
        s.domainWindow->Unlock();
        inside.OffsetBy(0, VordaneSession::kViewTop);
        for (BPoint p : lines)
            EXPECT_TRUE(inside.Contains(p)) << p.x << ", " << p.y;
        int red = 0;
        int green = 0;
        CountHues(eight, lines, &red, &green);
        EXPECT_GT(red, 100);
        EXPECT_GT(green, 100);

        s.Choose({"Misc", "More Lines"});
        EXPECT_EQ(view->GridLinesShown(), 16);
        EXPECT_GT(Differing(plain, FrameOf(s, s.domainWindow)).size(), lines.size() * 3 / 2);
        s.Choose({"Misc", "More Lines"});
        EXPECT_EQ(view->GridLinesShown(), DomainLines::kMost);
        EXPECT_FALSE(StateOf(s.domainWindow, view->miscMenu, kMoreLinesCommand).enabled);
        for (int i = 0; i < 3; i++)
            s.Choose({"Misc", "Fewer Lines"});
        EXPECT_EQ(view->GridLinesShown(), 4);
        EXPECT_TRUE(StateOf(s.domainWindow, view->miscMenu, kMoreLinesCommand).enabled);

        s.Choose({"Misc", "Grid Lines"});
        EXPECT_FALSE(StateOf(s.domainWindow, view->miscMenu, kGridLinesCommand).marked);
        EXPECT_EQ(view->GridLinesShown(), 0);
        EXPECT_TRUE(Differing(plain, FrameOf(s, s.domainWindow)).empty());
    });
}

size_t LineCount(VordaneWindow* window)
{
    if (!window->Lock())
        return 0;
    const size_t count = window->view->Image().lines.lines.size();
    window->Unlock();
    return count;
}

TEST(GridLinesWindows, NewImagesTakeTheSettingInForceAndHideTheirLinesOnRequest)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* without = MapDomain(s, "z --> exp(z)", "1: W = exp(Z)");
        ASSERT_NE(without, nullptr);
        EXPECT_EQ(LineCount(without), 0u);
        const ItemState off = StateOf(without, without->view->miscMenu, kGridLinesCommand);
        EXPECT_FALSE(off.marked);
        EXPECT_TRUE(off.enabled);
        EXPECT_EQ(off.label, "Grid Lines");
        // An image of it has no lines to map through: its item says why.
        VordaneWindow* further = MapImage(s, without, "w --> exp(w)", "2: W-->exp(W)");
        ASSERT_NE(further, nullptr);
        const ItemState none = StateOf(further, further->view->miscMenu, kGridLinesCommand);
        EXPECT_FALSE(none.marked);
        EXPECT_FALSE(none.enabled);
        EXPECT_EQ(none.label, "Grid Lines (none: its source has none)");
        // Chosen in an image of the domain made without lines, the item maps the domain's
        // lines then, as many of each family as the domain window's count, and is checked.
        const DisplayFrame bare = FrameOf(s, without);
        ASSERT_TRUE(ChooseMenu(s, without, {"Misc", "Grid Lines"}));
        s.Idle();
        EXPECT_EQ(LineCount(without), 2u * DomainLines::kStart);
        const ItemState mapped = StateOf(without, without->view->miscMenu, kGridLinesCommand);
        EXPECT_TRUE(mapped.marked);
        EXPECT_TRUE(mapped.enabled);
        // The image of it maps them through it, and shows them once asked.
        const ItemState passed = StateOf(further, further->view->miscMenu, kGridLinesCommand);
        EXPECT_EQ(LineCount(further), 2u * DomainLines::kStart);
        EXPECT_EQ(passed.label, "Grid Lines");
        EXPECT_TRUE(passed.enabled);
        EXPECT_FALSE(passed.marked);
        ASSERT_TRUE(ChooseMenu(s, further, {"Misc", "Grid Lines"}));
        s.Idle();
        EXPECT_TRUE(StateOf(further, further->view->miscMenu, kGridLinesCommand).marked);
        CloseWindow(s, further);
        // The same picture as an image mapped while the domain window showed its lines.
        const DisplayFrame linesMapped = FrameOf(s, without);
        EXPECT_FALSE(Differing(bare, linesMapped).empty());
        s.Choose({"Misc", "Grid Lines"});
        ASSERT_TRUE(ChooseMenu(s, s.domainWindow, {"Transform", "z --> exp(z)"}));
        VordaneWindow* twin = nullptr;
        s.driver.WaitFor([&] {
            for (int32 i = 0; i < be_app->CountWindows() && twin == nullptr; i++) {
                auto* window = dynamic_cast<VordaneWindow*>(be_app->WindowAt(i));
                if (window != nullptr && window != without && !window->IsHidden())
                    twin = window;
            }
            return twin != nullptr;
        });
        s.Idle();
        s.Choose({"Misc", "Grid Lines"});
        ASSERT_NE(twin, nullptr);
        EXPECT_TRUE(Differing(linesMapped, FrameOf(s, twin)).empty());
        CloseWindow(s, twin);
        // A new image of it maps them through it.
        VordaneWindow* through = MapImage(s, without, "w --> exp(w)", "2: W-->exp(W)");
        ASSERT_NE(through, nullptr);
        EXPECT_EQ(LineCount(through), 2u * DomainLines::kStart);
        EXPECT_EQ(StateOf(through, through->view->miscMenu, kGridLinesCommand).label, "Grid Lines");
        CloseWindow(s, through);
        ASSERT_TRUE(ChooseMenu(s, without, {"Misc", "Grid Lines"}));
        s.Idle();
        EXPECT_FALSE(StateOf(without, without->view->miscMenu, kGridLinesCommand).marked);
        EXPECT_TRUE(Differing(bare, FrameOf(s, without)).empty());
        CloseWindow(s, without);

        s.Choose({"Misc", "Grid Lines"});
        VordaneWindow* with = MapDomain(s, "z --> log(z)", "1: W = log(Z)");
        ASSERT_NE(with, nullptr);
        EXPECT_EQ(LineCount(with), 2u * DomainLines::kStart);
        const ItemState on = StateOf(with, with->view->miscMenu, kGridLinesCommand);
        EXPECT_TRUE(on.marked);
        EXPECT_TRUE(on.enabled);
        const DisplayFrame shown = FrameOf(s, with);

        ASSERT_TRUE(ChooseMenu(s, with, {"Misc", "Grid Lines"}));
        s.Idle();
        EXPECT_FALSE(StateOf(with, with->view->miscMenu, kGridLinesCommand).marked);
        const DisplayFrame hidden = FrameOf(s, with);
        EXPECT_GT(Differing(shown, hidden).size(), 300u);
        ASSERT_TRUE(ChooseMenu(s, with, {"Misc", "Grid Lines"}));
        s.Idle();
        EXPECT_TRUE(Differing(shown, FrameOf(s, with)).empty());

        // The image of the image maps the lines again, and shows them as its source does.
        VordaneWindow* again = MapImage(s, with, "w --> exp(w)", "2: W-->exp(W)");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(LineCount(again), 2u * DomainLines::kStart);
        EXPECT_TRUE(StateOf(again, again->view->miscMenu, kGridLinesCommand).marked);
        CloseWindow(s, again);
        CloseWindow(s, with);
    });
}

} // namespace

// Lines mapped later in an image that does not follow are mapped by the constants the image
// was made with: entering other constants since changes nothing of the image but its lines.
TEST(GridLinesWindows, LinesMappedLaterKeepTheConstantsTheImageWasMadeWith)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* image = MapDomain(s, "z --> z+c", "1: W = Z+c");
        ASSERT_NE(image, nullptr);
        const std::vector<BPoint> before = ReadRecord(image).points;
        constant_fields::Retype(s, "creal", "3");
        constant_fields::PressEnterIn(s, "creal");
        ASSERT_TRUE(ChooseMenu(s, image, {"Misc", "Grid Lines"}));
        s.Idle();
        EXPECT_EQ(LineCount(image), 2u * DomainLines::kStart);
        EXPECT_EQ(ReadRecord(image).points, before);
    });
}
