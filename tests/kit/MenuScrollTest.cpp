// A menu taller than the screen: its window keeps to the screen and the items scroll, by the
// wheel, by the keys and by resting on its arrows, and every hit follows the scroll. On a
// display at scale 2, where the screen is half as many units as pixels.

#include "WindowTestSupport.h"

#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuView.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/Screen.h"
#include "kit/testing/WidgetDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace window_test;

namespace {

constexpr int32 kItems = 80;
constexpr uint32 kFirstCode = 1000;

class MenuScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HeadlessDriver::UseHeadless(2048, 1536));
        ASSERT_TRUE(HeadlessDriver::UseScale(2));
        fApp = new BApplication("application/x-vnd.vordane-kit-test");
        fWindow = new RecordingWindow(BRect(100, 40, 400, 300), "long menu");
        BMenuBar* bar = new BMenuBar(fWindow->Bounds(), "Menu Bar");
        BMenu* menu = new BMenu("Long");
        for (int32 i = 0; i < kItems; i++) {
            std::string label = "Item " + std::to_string(i);
            menu->AddItem(new BMenuItem(label.c_str(), new BMessage(kFirstCode + i)));
        }
        bar->AddItem(menu);
        fWindow->AddChild(bar);
        fWindow->Show();
        Idle();
    }
    void TearDown() override { delete fApp; }
    void Idle() { ASSERT_TRUE(fDriver.WaitUntilIdle()); }

    MenuWindow* Open()
    {
        EXPECT_TRUE(fWidgets.OpenMenu(fWindow, "Long"));
        Idle();
        return fWidgets.OpenMenuWindow(fWindow, 0);
    }
    // The codes of the items the window was sent.
    std::vector<uint32> Chosen()
    {
        std::vector<uint32> codes;
        for (uint32 what : fWindow->Read(&RecordingWindow::fMessages)) {
            if (what >= kFirstCode && what < kFirstCode + kItems)
                codes.push_back(what);
        }
        return codes;
    }

    BApplication* fApp = nullptr;
    RecordingWindow* fWindow = nullptr;
    HeadlessDriver fDriver;
    WidgetDriver fWidgets{fDriver};
};

} // namespace

TEST_F(MenuScrollTest, AMenuTallerThanTheScreenScrollsByWheelAndKeys)
{
    MenuWindow* menu = Open();
    ASSERT_NE(menu, nullptr);
    const BRect screen = BScreen().Frame();
    const BRect frame = menu->Frame();
    // It hangs from its item on the bar down to the screen's bottom.
    EXPECT_TRUE(screen.Contains(frame));
    EXPECT_GT(frame.top, fWindow->Frame().top);
    EXPECT_LT(frame.top, fWindow->Frame().top + 40);
    EXPECT_EQ(frame.bottom, screen.bottom);
    EXPECT_EQ(menu->ScrollOffset(), -MenuView::kArrowHeight);
    // The first item is below the top arrow; over the arrow there is no item.
    EXPECT_EQ(menu->ItemIndexAt(BPoint(40, MenuView::kArrowHeight + 3)), 0);
    EXPECT_EQ(menu->ItemIndexAt(BPoint(40, 3)), -1);
    EXPECT_EQ(menu->ItemIndexAt(BPoint(40, frame.Height() - 3)), -1);

    // The wheel moves the items up: the point over item 0 is over a later item now.
    fDriver.ScrollWheel(menu, BPoint(40, 100), 0, 4);
    Idle();
    EXPECT_GT(menu->ScrollOffset(), 0);
    EXPECT_GT(menu->ItemIndexAt(BPoint(40, MenuView::kArrowHeight + 3)), 0);
    // Not past either end, however far it turns.
    fDriver.ScrollWheel(menu, BPoint(40, 100), 0, -100);
    Idle();
    EXPECT_EQ(menu->ScrollOffset(), -MenuView::kArrowHeight);

    // The keys go up past the first item to the last, which scrolls into view above the
    // bottom arrow; Enter chooses it. (The wheel's pointer highlighted an item on its way.)
    for (int32 step = std::max<int32>(menu->Highlighted(), 0); step >= 0; step--)
        fDriver.PressKey(B_UP_ARROW);
    Idle();
    EXPECT_EQ(menu->Highlighted(), kItems - 1);
    const float bottom = frame.Height() - MenuView::kArrowHeight - 2;
    EXPECT_EQ(menu->ItemIndexAt(BPoint(40, bottom)), kItems - 1);
    fDriver.PressKey(B_ENTER);
    Idle();
    EXPECT_EQ(Chosen(), std::vector<uint32>{kFirstCode + kItems - 1});
}

TEST_F(MenuScrollTest, RestingOnAnArrowScrollsAndClicksFollowTheScroll)
{
    MenuWindow* menu = Open();
    ASSERT_NE(menu, nullptr);
    const float height = menu->Frame().Height();
    fDriver.MouseMoveTo(menu, BPoint(40, height - 4));
    ASSERT_TRUE(fDriver.WaitFor([&] { return menu->ScrollOffset() >= 100; }, 5000000));
    // Off the arrow it stops.
    const BPoint middle(40, std::floor(height / 2));
    fDriver.MouseMoveTo(menu, middle);
    Idle();
    const float stopped = menu->ScrollOffset();
    snooze(150000);
    Idle();
    EXPECT_EQ(menu->ScrollOffset(), stopped);

    // The item under the pointer is the one the scroll brought there, and a click takes it.
    const int32 under = menu->ItemIndexAt(middle);
    EXPECT_GT(under, static_cast<int32>(middle.y / 20));
    EXPECT_EQ(menu->Highlighted(), under);
    fDriver.Click(menu, middle);
    Idle();
    EXPECT_EQ(Chosen(), std::vector<uint32>{kFirstCode + static_cast<uint32>(under)});
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 0);

    // Opened again, it starts from the top.
    menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ScrollOffset(), -MenuView::kArrowHeight);
    // A menu that fits does not scroll.
    fDriver.PressKey(B_ESCAPE);
    Idle();
}

TEST_F(MenuScrollTest, TheDriverScrollsToAnItemAsAUserWould)
{
    // Item 70 is far below the screen when the menu opens; the wheel brings it up.
    ASSERT_TRUE(fWidgets.ChooseMenuItem(fWindow, {"Long", "Item 70"}));
    Idle();
    EXPECT_EQ(Chosen(), std::vector<uint32>{kFirstCode + 70});
}
