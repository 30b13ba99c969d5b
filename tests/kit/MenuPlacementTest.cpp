// Where menus open, however often: under their bar item or beside the item that opens a
// submenu, always on the screen, also after the desktop has reported moves of the menus'
// windows (which a user cannot move) while they were shown or hidden.

#include "WindowTestSupport.h"

#include "kit/display/Display.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/WindowPort.h"
#include "kit/testing/WidgetDriver.h"

#include <string>

using namespace window_test;

namespace {

class MenuPlacementTest : public WindowTest {
protected:
    // A window with the domain window's bar: File, and Misc with its Translate submenu.
    BWindow* MakeWindow(BRect frame)
    {
        BWindow* window = new BWindow(frame, "menus", B_TITLED_WINDOW, 0);
        BMenuBar* bar = new BMenuBar(window->Bounds(), "Menu Bar");
        BMenu* file = new BMenu("File");
        for (const char* label : {"New...", "Open...", "Quit"})
            file->AddItem(new BMenuItem(label, new BMessage(100)));
        bar->AddItem(file);
        BMenu* misc = new BMenu("Misc");
        misc->AddItem(new BMenuItem("Use Circle Shape", new BMessage(251)));
        misc->AddItem(new BMenuItem("Zoom level = 0", new BMessage(260)));
        BMenu* translate = new BMenu("Translate Domain");
        for (const char* label : {"+Pi/2", "+2Pi", "-Pi/2", "-2Pi"})
            translate->AddItem(new BMenuItem(label, new BMessage(252)));
        misc->AddItem(translate);
        bar->AddItem(misc);
        window->AddChild(bar);
        window->Show();
        return window;
    }

    // The frame the desktop shows a menu window at.
    static BRect Shown(BWindow* menu)
    {
        return Display::Current().WindowFrame(WindowPort::DisplayIdOf(menu));
    }

    // Opens the bar's menu and checks that it hangs from its item, whole on the screen.
    MenuWindow* OpenAndCheck(BWindow* window, const char* label, const std::string& round)
    {
        BPoint item;
        EXPECT_TRUE(fWidgets.BarItemPoint(window, label, &item)) << round;
        EXPECT_TRUE(fWidgets.OpenMenu(window, label)) << round;
        MenuWindow* menu = fWidgets.OpenMenuWindow(window, 0);
        if (menu == nullptr) {
            ADD_FAILURE() << round << ": " << label << " did not open";
            return nullptr;
        }
        BRect frame = Shown(menu);
        BPoint onScreen = window->ConvertToScreen(item);
        BRect screen = Display::Current().ScreenFrame();
        EXPECT_TRUE(screen.Contains(frame)) << round << ": " << label;
        if (frame.bottom < screen.bottom && frame.right < screen.right) {
            // Room below and to the right: the menu hangs straight from its item.
            EXPECT_EQ(frame.top, window->Frame().top + 20) << round << ": " << label;
            EXPECT_LE(frame.left, onScreen.x) << round << ": " << label;
            EXPECT_GT(frame.left, onScreen.x - 40) << round << ": " << label;
        }
        return menu;
    }

    // Hovers the Translate item of the open Misc menu and checks the submenu beside it.
    void OpenSubmenuAndCheck(BWindow* window, MenuWindow* misc, const std::string& round)
    {
        BPoint where;
        ASSERT_TRUE(fWidgets.MenuItemPoint(misc, "Translate Domain", &where)) << round;
        fDriver.MouseMoveTo(misc, where);
        Idle();
        MenuWindow* translate = fWidgets.OpenMenuWindow(window, 1);
        ASSERT_NE(translate, nullptr) << round;
        BRect parent = Shown(misc);
        BRect frame = Shown(translate);
        EXPECT_TRUE(Display::Current().ScreenFrame().Contains(frame)) << round;
        EXPECT_TRUE(frame.left == parent.right + 1 || frame.right == parent.left - 1) << round;
        EXPECT_LE(std::abs(frame.top - misc->ConvertToScreen(where).y), 20) << round;
    }

    WidgetDriver fWidgets{fDriver};
};

} // namespace

TEST_F(MenuPlacementTest, MenusOpenUnderTheirItemsThroughALongSession)
{
    // One window where menus have room, one in the screen's right bottom corner, where they
    // must turn back onto the screen.
    const BRect frames[] = {BRect(150, 60, 600, 530), BRect(780, 600, 1020, 760)};
    for (const BRect& place : frames) {
        BWindow* window = MakeWindow(place);
        Idle();
        for (int round = 0; round < 25; round++) {
            std::string name =
                "window at " + std::to_string(int(place.left)) + ", round " + std::to_string(round);
            MenuWindow* file = OpenAndCheck(window, "File", name);
            ASSERT_NE(file, nullptr);
            // The desktop reports the menu window moved to its corner: a menu cannot be moved,
            // so the report changes nothing, now or at the next opening.
            auto* display = static_cast<HeadlessDisplay*>(&Display::Current());
            if (round % 5 == 0)
                display->InjectFrame(WindowPort::DisplayIdOf(file), BRect(0, 0, 40, 40));
            fDriver.PressKey(B_ESCAPE);
            Idle();
            if (round % 5 == 1)
                display->InjectFrame(WindowPort::DisplayIdOf(file), BRect(0, 0, 40, 40));
            MenuWindow* misc = OpenAndCheck(window, "Misc", name);
            ASSERT_NE(misc, nullptr);
            OpenSubmenuAndCheck(window, misc, name);
            fDriver.PressKey(B_ESCAPE);
            fDriver.PressKey(B_ESCAPE);
            Idle();
            ASSERT_EQ(fWidgets.CountOpenMenus(window), 0) << name;
        }
        ASSERT_TRUE(window->Lock());
        window->Quit();
        Idle();
    }
}
