// "Axes" and "Print Palette" in both windows' "Misc" menus, as a user meets them: off at
// start, drawn by the same painter as the files once chosen, and taken over by every new image
// window from the window it is mapped from.

#include "../support/ImageWindows.h"

#include "common/MessageCodes.h"
#include "domain/MathView.h"
#include "domain/MathWindow.h"
#include "paint/PlanePalette.h"

#include "kit/display/Display.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"

#include <gtest/gtest.h>

using namespace image_test;

namespace {

bool Marked(BWindow* window, BMenu* menu, uint32 code)
{
    bool marked = false;
    if (window->Lock()) {
        BMenuItem* item = menu != nullptr ? menu->FindItem(code) : nullptr;
        marked = item != nullptr && item->IsMarked();
        window->Unlock();
    }
    return marked;
}

bool Dark(rgb_color c)
{
    return c.red < 80 && c.green < 80 && c.blue < 80;
}

// How many pixels of row `y` (window coordinates) between x = 10 and 200 are dark: the real
// axis makes them all so.
int DarkInRow(const DisplayFrame& frame, int y)
{
    int count = 0;
    for (int x = 10; x < 200; x++)
        count += Dark(frame.PixelAt(x, y)) ? 1 : 0;
    return count;
}

DisplayFrame FrameOf(VordaneSession& s, BWindow* window)
{
    DisplayFrame frame;
    EXPECT_TRUE(s.driver.ReadFrame(window, &frame));
    return frame;
}

} // namespace

TEST(PictureItemsWindows, TheDomainWindowDrawsAxesAndThePrintPaletteOnlyWhenAsked)
{
    VordaneSession::Run([](VordaneSession& s) {
        MathView* view = s.app->mathWindow->domainView;
        EXPECT_FALSE(Marked(s.domainWindow, view->miscMenu, kAxesCommand));
        EXPECT_FALSE(Marked(s.domainWindow, view->miscMenu, kPrintPaletteCommand));
        // The real axis runs along the row of 0, at the view's centre.
        ASSERT_TRUE(s.domainWindow->Lock());
        const int axisRow = static_cast<int>(view->Shape().origin.y + VordaneSession::kViewTop);
        s.domainWindow->Unlock();
        EXPECT_LT(DarkInRow(FrameOf(s, s.domainWindow), axisRow), 10);

        s.Choose({"Misc", "Axes"});
        EXPECT_TRUE(Marked(s.domainWindow, view->miscMenu, kAxesCommand));
        DisplayFrame axes = FrameOf(s, s.domainWindow);
        EXPECT_GT(DarkInRow(axes, axisRow), 180);
        EXPECT_EQ(axes.PixelAt(10, 40), kPlaneBackground);

        s.Choose({"Misc", "Print Palette"});
        EXPECT_TRUE(Marked(s.domainWindow, view->miscMenu, kPrintPaletteCommand));
        EXPECT_EQ(FrameOf(s, s.domainWindow).PixelAt(10, 40),
                  PlanePalette::Of(PaletteKind::kPrint).background);

        s.Choose({"Misc", "Axes"});
        s.Choose({"Misc", "Print Palette"});
        EXPECT_FALSE(Marked(s.domainWindow, view->miscMenu, kAxesCommand));
        const DisplayFrame plain = FrameOf(s, s.domainWindow);
        EXPECT_LT(DarkInRow(plain, axisRow), 10);
        EXPECT_EQ(plain.PixelAt(10, 40), kPlaneBackground);
    });
}

TEST(PictureItemsWindows, NewImagesTakeTheChoicesInForceAndChangeThemOnTheirOwn)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* plain = MapDomain(s, "z --> exp(z)", "1: W = exp(Z)");
        ASSERT_NE(plain, nullptr);
        EXPECT_FALSE(Marked(plain, plain->view->miscMenu, kAxesCommand));
        const int axisRow = static_cast<int>(WindowPixelOf(ReadRecord(plain), 0, 0).y);
        EXPECT_LT(DarkInRow(FrameOf(s, plain), axisRow), 10);
        CloseWindow(s, plain);

        s.Choose({"Misc", "Axes"});
        s.Choose({"Misc", "Print Palette"});
        VordaneWindow* dressed = MapDomain(s, "z --> exp(z)", "1: W = exp(Z)");
        ASSERT_NE(dressed, nullptr);
        EXPECT_TRUE(Marked(dressed, dressed->view->miscMenu, kAxesCommand));
        EXPECT_TRUE(Marked(dressed, dressed->view->miscMenu, kPrintPaletteCommand));
        const rgb_color page = PlanePalette::Of(PaletteKind::kPrint).background;
        DisplayFrame frame = FrameOf(s, dressed);
        EXPECT_GT(DarkInRow(frame, axisRow), 180);
        EXPECT_EQ(frame.PixelAt(10, 40), page);

        // A step mapped from it takes its choices too; its own item then takes the axes away.
        VordaneWindow* next = MapImage(s, dressed, "w --> w^2", "2: W-->W^2");
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(Marked(next, next->view->miscMenu, kAxesCommand));
        ASSERT_TRUE(ChooseMenu(s, next, {"Misc", "Axes"}));
        s.Idle();
        EXPECT_FALSE(Marked(next, next->view->miscMenu, kAxesCommand));
        EXPECT_TRUE(Marked(next, next->view->miscMenu, kPrintPaletteCommand));
        const int nextRow = static_cast<int>(WindowPixelOf(ReadRecord(next), 0, 0).y);
        EXPECT_LT(DarkInRow(FrameOf(s, next), nextRow), 10);
        EXPECT_TRUE(Marked(dressed, dressed->view->miscMenu, kAxesCommand));
    });
}
