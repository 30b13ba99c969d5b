// Menus as a user meets them: a bar at the top of a window, menus that open below it in
// windows of their own, submenus on hover, shortcuts, Escape and clicks elsewhere.

#include "WindowTestSupport.h"

#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/Screen.h"
#include "kit/testing/WidgetDriver.h"

#include <string>
#include <vector>

using namespace window_test;

namespace {

const rgb_color kHighlight = make_color(70, 120, 210);
const rgb_color kMenuBackground = make_color(250, 250, 250);

BMenuItem* Item(const char* label, uint32 code, char shortcut = 0)
{
    return new BMenuItem(label, code != 0 ? new BMessage(code) : nullptr, shortcut);
}

// A window laid out as the system's domain window: a bar across the top, a view from y = 20
// down, and the File, Transform and Misc menus.
class MenuWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        fWindow = new RecordingWindow(BRect(150, 60, 600, 530), "menus");
        BRect bounds = fWindow->Bounds();
        fBar = new BMenuBar(bounds, "Menu Bar");

        BMenu* file = new BMenu("File");
        file->AddItem(Item("New...", 101, 'N'));
        file->AddItem(Item("Open...", 102, 'O'));
        file->AddItem(Item("Quit", 145, 'Q'));
        fBar->AddItem(file);

        BMenu* transform = new BMenu("Transform");
        for (int32 i = 0; i < 30; i++)
            transform->AddItem(Item(("z --> map " + std::to_string(i + 1)).c_str(), 301 + i));
        fBar->AddItem(transform);

        fMisc = new BMenu("Misc");
        fMisc->AddItem(Item("Use Circle Shape", 251));
        fMisc->AddItem(Item("Zoom level = 0", 260));
        fMisc->AddItem(Item("press = to zoom in", 0));
        BMenu* translate = new BMenu("Translate Domain");
        const char* labels[] = {"+Pi/2", "+2Pi", "-Pi/2", "-2Pi"};
        for (int32 i = 0; i < 4; i++)
            translate->AddItem(Item(labels[i], 252 + i));
        fMisc->AddItem(translate);
        fBar->AddItem(fMisc);

        fWindow->AddChild(fBar);
        fView = new RecordingView(BRect(0, 20, bounds.right, bounds.bottom), "below",
                                  B_FOLLOW_ALL_SIDES, 0, kGreen);
        fWindow->AddChild(fView);
        fView->MakeFocus();
        fWindow->Show();
        Idle();
    }

    // The codes of the messages the window received, menu choices among them.
    std::vector<uint32> Received() { return fWindow->Read(&RecordingWindow::fMessages); }

    RecordingWindow* fWindow = nullptr;
    BMenuBar* fBar = nullptr;
    BMenu* fMisc = nullptr;
    RecordingView* fView = nullptr;
    WidgetDriver fWidgets{fDriver};
};

} // namespace

TEST(Menu, ItemsAreFoundByCodeLabelAndIndex)
{
    BMenu root("root");
    BMenu* sub = new BMenu("sub");
    sub->AddItem(Item("deep", 7));
    BMenuItem* first = Item("first", 5);
    root.AddItem(first);
    root.AddItem(sub);
    root.AddItem(Item("second", 6), 1);

    EXPECT_EQ(root.CountItems(), 3);
    EXPECT_EQ(root.ItemAt(0), first);
    EXPECT_STREQ(root.ItemAt(1)->Label(), "second");
    EXPECT_STREQ(root.ItemAt(2)->Label(), "sub");
    EXPECT_EQ(root.ItemAt(2)->Submenu(), sub);
    EXPECT_EQ(root.ItemAt(3), nullptr);
    EXPECT_EQ(root.FindItem(7u)->Menu(), sub);
    EXPECT_EQ(root.FindItem("deep"), root.FindItem(7u));
    EXPECT_EQ(root.FindItem(99u), nullptr);
    EXPECT_EQ(sub->Supermenu(), &root);
    EXPECT_EQ(root.IndexOf(sub), 2);
    EXPECT_EQ(first->Command(), 5u);
    // An item belongs to one menu at a time.
    EXPECT_FALSE(sub->AddItem(first));

    uint32 modifierKeys = 0;
    BMenuItem shortcut("s", nullptr, 'S', B_SHIFT_KEY);
    EXPECT_EQ(shortcut.Shortcut(&modifierKeys), 'S');
    EXPECT_EQ(modifierKeys, static_cast<uint32>(B_COMMAND_KEY | B_SHIFT_KEY));
    first->SetLabel("renamed");
    EXPECT_STREQ(first->Label(), "renamed");
}

TEST_F(MenuWindowTest, TheBarStaysAboveTheViewsAtTwenty)
{
    ASSERT_TRUE(fWindow->Lock());
    BRect frame = fBar->Frame();
    fWindow->Unlock();
    EXPECT_EQ(frame.top, 0);
    EXPECT_LE(frame.bottom, 19);
    EXPECT_EQ(frame.Width(), fWindow->Bounds().Width());
    // Row 20 belongs to the view below, also under the bar's items.
    EXPECT_EQ(fDriver.Pixel(fWindow, BPoint(10, 20)), kGreen);
    EXPECT_EQ(fDriver.Pixel(fWindow, BPoint(200, 20)), kGreen);
    EXPECT_NE(fDriver.Pixel(fWindow, BPoint(200, 10)), kGreen);
}

TEST_F(MenuWindowTest, ChoosingAnItemSendsItsMessageToTheWindowAndCloses)
{
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "File"));
    MenuWindow* menu = fWidgets.OpenMenuWindow(fWindow);
    ASSERT_NE(menu, nullptr);
    // The menu opens just below its title on the bar.
    BPoint title;
    ASSERT_TRUE(fWidgets.BarItemPoint(fWindow, "File", &title));
    BRect menuFrame = menu->Frame();
    EXPECT_EQ(menuFrame.top, fWindow->Frame().top + 20);
    EXPECT_LE(menuFrame.left, fWindow->ConvertToScreen(title).x);
    fDriver.SaveScreen(VORDANE_BINARY_DIR "/menu-open.png");

    BPoint where;
    ASSERT_TRUE(fWidgets.MenuItemPoint(menu, "Open...", &where));
    fDriver.Click(menu, where);
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{102});
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 0);
    EXPECT_EQ(fDriver.FindWindow("File", 0), nullptr);
    // The click on the menu reached nothing below it.
    EXPECT_TRUE(fView->Read(&RecordingView::fDowns).empty());
}

TEST_F(MenuWindowTest, SubmenusOpenBesideTheirItemOnHover)
{
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "Misc"));
    MenuWindow* misc = fWidgets.OpenMenuWindow(fWindow, 0);
    BPoint where;
    ASSERT_TRUE(fWidgets.MenuItemPoint(misc, "Translate Domain", &where));
    fDriver.MouseMoveTo(misc, where);
    Idle();
    MenuWindow* translate = fWidgets.OpenMenuWindow(fWindow, 1);
    ASSERT_NE(translate, nullptr);
    EXPECT_EQ(translate->Frame().left, misc->Frame().right + 1);
    EXPECT_LE(std::abs(translate->Frame().top - misc->ConvertToScreen(where).y), 20);

    // Hovering another item of the parent closes the submenu again.
    ASSERT_TRUE(fWidgets.MenuItemPoint(misc, "Use Circle Shape", &where));
    fDriver.MouseMoveTo(misc, where);
    Idle();
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 1);

    ASSERT_TRUE(fWidgets.ChooseMenuItem(fWindow, {"Misc", "Translate Domain", "-Pi/2"}));
    EXPECT_EQ(Received(), std::vector<uint32>{254});
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 0);
}

TEST_F(MenuWindowTest, TheItemUnderTheMouseIsHighlighted)
{
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "File"));
    MenuWindow* menu = fWidgets.OpenMenuWindow(fWindow);
    BPoint quit, open;
    ASSERT_TRUE(fWidgets.MenuItemPoint(menu, "Quit", &quit));
    ASSERT_TRUE(fWidgets.MenuItemPoint(menu, "Open...", &open));
    // Left of the labels, inside the items.
    BPoint quitMark(4, quit.y), openMark(4, open.y);
    EXPECT_EQ(fDriver.Pixel(menu, quitMark), kMenuBackground);
    fDriver.MouseMoveTo(menu, quit);
    Idle();
    EXPECT_EQ(fDriver.Pixel(menu, quitMark), kHighlight);
    EXPECT_EQ(fDriver.Pixel(menu, openMark), kMenuBackground);
    fDriver.MouseMoveTo(menu, open);
    Idle();
    EXPECT_EQ(fDriver.Pixel(menu, quitMark), kMenuBackground);
    EXPECT_EQ(fDriver.Pixel(menu, openMark), kHighlight);
    // The open menu's title is highlighted on the bar too.
    BPoint title;
    ASSERT_TRUE(fWidgets.BarItemPoint(fWindow, "File", &title));
    EXPECT_EQ(fDriver.Pixel(fWindow, BPoint(title.x, 2)), kHighlight);
    fDriver.SaveScreen(VORDANE_BINARY_DIR "/menu-highlight.png");
}

TEST_F(MenuWindowTest, AThirtyItemMenuShowsWholeOnTheScreen)
{
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "Transform"));
    MenuWindow* menu = fWidgets.OpenMenuWindow(fWindow);
    ASSERT_NE(menu, nullptr);
    BRect frame = menu->Frame();
    EXPECT_TRUE(BScreen().Frame().Contains(frame));
    // Taller than the window's content below the bar, as the window cannot hold it.
    EXPECT_GT(frame.Height(), fWindow->Bounds().Height() - 20);
    BPoint last;
    ASSERT_TRUE(fWidgets.MenuItemPoint(menu, "z --> map 30", &last));
    EXPECT_TRUE(menu->Bounds().Contains(last));
    fDriver.SaveScreen(VORDANE_BINARY_DIR "/menu-thirty.png");
    fDriver.Click(menu, last);
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{330});
}

TEST_F(MenuWindowTest, ShortcutsChooseTheirItemFromAnywhereInTheWindow)
{
    fDriver.PressKey('n', B_COMMAND_KEY);
    fDriver.PressKey('O', B_COMMAND_KEY);
    // The item's Ctrl+Q wins over the window's own quit shortcut.
    fDriver.PressKey('q', B_COMMAND_KEY);
    // Without the shortcut key a letter is only a key for the focus view.
    fDriver.PressKey('n');
    Idle();
    EXPECT_EQ(Received(), (std::vector<uint32>{101, 102, 145}));
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 0);

    // An item added later, and a disabled one.
    ASSERT_TRUE(fWindow->Lock());
    fMisc->AddItem(Item("Later", 500, 'L'));
    fBar->FindItem(101u)->SetEnabled(false);
    fWindow->Unlock();
    fDriver.PressKey('l', B_COMMAND_KEY);
    fDriver.PressKey('n', B_COMMAND_KEY);
    Idle();
    EXPECT_EQ(Received(), (std::vector<uint32>{101, 102, 145, 500}));
}

TEST_F(MenuWindowTest, EscapeAndClicksElsewhereCloseWithoutChoosing)
{
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    RecordingWindow* other = new RecordingWindow(BRect(700, 100, 799, 199), "other");
    other->Show();
    Idle();
    const Case cases[] = {
        {"escape", [&] { fDriver.PressKey(B_ESCAPE); }},
        {"click in another window", [&] { fDriver.Click(other, BPoint(50, 50)); }},
        {"click in the window", [&] { fDriver.Click(fWindow, BPoint(300, 300)); }},
        {"click on the open title",
         [&] {
             BPoint title;
             fWidgets.BarItemPoint(fWindow, "File", &title);
             fDriver.Click(fWindow, title);
         }},
        {"click on an item without a message",
         [&] {
             BPoint where;
             fWidgets.MenuItemPoint(fWidgets.OpenMenuWindow(fWindow), "New...", &where);
             ASSERT_TRUE(fWindow->Lock());
             fBar->FindItem(101u)->SetMessage(nullptr);
             fWindow->Unlock();
             fDriver.Click(fWidgets.OpenMenuWindow(fWindow), where);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "File"));
        c.close();
        Idle();
        EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 0);
        EXPECT_EQ(fDriver.FindWindow("File", 0), nullptr);
    }
    EXPECT_TRUE(Received().empty());
    // The click that closed the menu went no further.
    EXPECT_TRUE(fView->Read(&RecordingView::fDowns).empty());
    // Escape went to the menu; with the menus closed the keys go to the focus view again.
    EXPECT_TRUE(fView->Read(&RecordingView::fKeys).empty());
    fDriver.PressKey('x');
    Idle();
    EXPECT_EQ(fView->Read(&RecordingView::fKeys), std::vector<std::string>{"x"});
}

TEST_F(MenuWindowTest, EscapeClosesTheDeepestSubmenuFirst)
{
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "Misc"));
    BPoint where;
    ASSERT_TRUE(
        fWidgets.MenuItemPoint(fWidgets.OpenMenuWindow(fWindow), "Translate Domain", &where));
    fDriver.MouseMoveTo(fWidgets.OpenMenuWindow(fWindow), where);
    Idle();
    ASSERT_EQ(fWidgets.CountOpenMenus(fWindow), 2);
    fDriver.PressKey(B_ESCAPE);
    Idle();
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 1);
    fDriver.PressKey(B_ESCAPE);
    Idle();
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 0);
}

TEST_F(MenuWindowTest, TheArrowKeysAndEnterChooseFromAnOpenMenu)
{
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "Misc"));
    // Down to the second item; Right on the last item opens the submenu at its first item.
    fDriver.PressKey(B_DOWN_ARROW);
    fDriver.PressKey(B_DOWN_ARROW);
    fDriver.PressKey(B_ENTER);
    Idle();
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "Misc"));
    fDriver.PressKey(B_UP_ARROW);
    fDriver.PressKey(B_RIGHT_ARROW);
    fDriver.PressKey(B_DOWN_ARROW);
    fDriver.PressKey(B_ENTER);
    Idle();
    EXPECT_EQ(Received(), (std::vector<uint32>{260, 253}));
}

TEST_F(MenuWindowTest, MovingAlongTheBarOpensTheMenuUnderTheMouse)
{
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "File"));
    BPoint misc;
    ASSERT_TRUE(fWidgets.BarItemPoint(fWindow, "Misc", &misc));
    fDriver.MouseMoveTo(fWindow, misc);
    Idle();
    ASSERT_EQ(fWidgets.CountOpenMenus(fWindow), 1);
    MenuWindow* menu = fWidgets.OpenMenuWindow(fWindow);
    ASSERT_TRUE(menu->Lock());
    EXPECT_STREQ(menu->Title(), "Misc");
    menu->Unlock();
    EXPECT_EQ(fDriver.FindWindow("File", 0), nullptr);
}

TEST_F(MenuWindowTest, ARelabelledItemShowsItsNewLabel)
{
    ASSERT_TRUE(fWindow->Lock());
    fBar->FindItem(260u)->SetLabel("Zoom level = 3");
    fWindow->Unlock();
    ASSERT_TRUE(fWidgets.ChooseMenuItem(fWindow, {"Misc", "Zoom level = 3"}));
    EXPECT_EQ(Received(), std::vector<uint32>{260});

    // Relabelled while the menu is open, the item shows at once and the menu widens to fit.
    ASSERT_TRUE(fWidgets.OpenMenu(fWindow, "Misc"));
    MenuWindow* menu = fWidgets.OpenMenuWindow(fWindow);
    float width = menu->Bounds().Width();
    ASSERT_TRUE(fWindow->Lock());
    fBar->FindItem(260u)->SetLabel("Zoom level = 3, and a label far longer than any other");
    fWindow->Unlock();
    Idle();
    EXPECT_GT(menu->Bounds().Width(), width + 100);
    BPoint where;
    ASSERT_TRUE(fWidgets.MenuItemPoint(
        menu, "Zoom level = 3, and a label far longer than any other", &where));
    fDriver.SaveScreen(VORDANE_BINARY_DIR "/menu-relabelled.png");

    // A title on the bar relabelled from another thread is laid out by the bar's window.
    fBar->ItemAt(0)->SetLabel("Document");
    Idle();
    BPoint title;
    EXPECT_TRUE(fWidgets.BarItemPoint(fWindow, "Document", &title));
}

TEST_F(MenuWindowTest, PressDragAndReleaseChoosesAnItem)
{
    BPoint title;
    ASSERT_TRUE(fWidgets.BarItemPoint(fWindow, "File", &title));
    fDriver.MouseDown(fWindow, title);
    Idle();
    MenuWindow* menu = fWidgets.OpenMenuWindow(fWindow);
    BPoint quit;
    ASSERT_TRUE(fWidgets.MenuItemPoint(menu, "Quit", &quit));
    // The button stays down: the bar's window keeps the mouse and follows it for the menu.
    BPoint onScreen = menu->ConvertToScreen(quit);
    fDriver.MouseMoveOnScreen(BPoint(onScreen.x, onScreen.y - 30));
    fDriver.MouseMoveOnScreen(onScreen);
    Idle();
    EXPECT_EQ(fDriver.Pixel(menu, BPoint(4, quit.y)), kHighlight);
    fDriver.MouseUpOnScreen(onScreen);
    Idle();
    EXPECT_EQ(Received(), std::vector<uint32>{145});
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 0);

    // Released back on the bar, the menu stays open to be clicked in.
    fDriver.MouseDown(fWindow, title);
    fDriver.MouseMoveTo(fWindow, BPoint(title.x + 2, title.y));
    fDriver.MouseUp(fWindow, BPoint(title.x + 2, title.y));
    Idle();
    EXPECT_EQ(fWidgets.CountOpenMenus(fWindow), 1);
}
