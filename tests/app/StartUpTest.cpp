// Vordane's start-up: the three windows in their places and on top of each other in order,
// the domain window's menu bar, its menus with their shortcuts, and the colour table.

#include "../support/VordaneSession.h"

#include "kit/app/Message.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/Screen.h"

#include <string>
#include <vector>

namespace {

// Compares side by side rather than as a whole, so a failure shows which edge moved.
void ExpectRect(BRect actual, BRect expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// One menu item as plain data. A code of 0 stands for an item without a message, and a shortcut of
// 0 for an item without a shortcut key.
struct Item {
    std::string label;
    uint32 code;
    char shortcut;
};

// Copies what the tests need, so the result can be checked after the window is unlocked. The
// caller holds the window's lock during the call, and the menu must not be null.
std::vector<Item> ItemsOf(BMenu* menu)
{
    std::vector<Item> items;
    for (int32 i = 0; i < menu->CountItems(); ++i) {
        BMenuItem* item = menu->ItemAt(i);
        // The message is tested before its code is read, since help lines may carry none.
        items.push_back(
            {item->Label(), item->Message() ? item->Message()->what : 0, item->Shortcut()});
    }
    return items;
}

std::vector<std::string> LabelsOf(const std::vector<Item>& items)
{
    std::vector<std::string> labels;
    for (const Item& item : items)
        labels.push_back(item.label);
    return labels;
}

} // namespace

// A BRect's width is right minus left, so the domain window is 600 - 150 = 450 wide and 530 - 60 =
// 470 high. The menu bar test counts on both numbers.
TEST(StartUp, TheThreeWindowsStandInTheirPlaces)
{
    VordaneSession::Run([](VordaneSession& s) {
        ExpectRect(s.Frame(s.domainWindow), BRect(150, 60, 600, 530));
        ExpectRect(s.Frame(s.dataWindow), BRect(6, 550, 250, 800));
        ExpectRect(s.Frame(s.logWindow), BRect(6, 857, 900, 1017));
        for (const char* title :
             {VordaneSession::kDomainTitle, VordaneSession::kDataTitle, VordaneSession::kLogTitle})
            EXPECT_TRUE(s.IsShowing(title)) << title;
    });
}

// The log window keeps its left edge and its height of 160, and hangs from the bottom of the
// screen. Its right edge gives way only when the screen is too narrow for it.
TEST(StartUp, TheLogWindowFollowsTheScreensSize)
{
    struct Case {
        int32 width;
        int32 height;
        BRect frame;
    };
    // The bottom is the height less 7 and the top the height less 167: 768 gives 761 and 601. The
    // right edge is the smaller of 900 and the width less 7, so 800 gives 793. Widths 907 and 906
    // stand on either side of the change, with 900 and 899.
    const Case cases[] = {
        {1024, 768, BRect(6, 601, 900, 761)},
        {800, 600, BRect(6, 433, 793, 593)},
        {907, 700, BRect(6, 533, 900, 693)},
        {906, 700, BRect(6, 533, 899, 693)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " by " << c.height);
        // The size is given to Run, so every case starts a new session and the window is placed
        // afresh.
        VordaneSession::Run([&](VordaneSession& s) { ExpectRect(s.Frame(s.logWindow), c.frame); },
                            c.width, c.height);
    }
}

// Frames of views are in the window's own coordinates, so both start at 0 on the left, wherever
// the window stands on the screen.
TEST(StartUp, TheMenuBarSitsAboveTheDomainView)
{
    VordaneSession::Run([](VordaneSession& s) {
        ASSERT_TRUE(s.domainWindow->Lock());
        BView* bar = s.domainWindow->FindView("Menu Bar");
        BView* view = s.domainWindow->FindView("MathView");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(view, nullptr);
        // The frames are copied under the lock, and the checks below use the copies after it is
        // released.
        BRect barFrame = bar->Frame();
        BRect viewFrame = view->Frame();
        s.domainWindow->Unlock();
        EXPECT_EQ(barFrame.left, 0);
        EXPECT_EQ(barFrame.top, 0);
        EXPECT_EQ(barFrame.Width(), 450);
        EXPECT_LE(barFrame.bottom, 20) << "the bar leaves the view uncovered";
        // The view takes what the bar's 20 units leave of the window's height: 470 - 20 = 450,
        // which makes it a square of 450 by 450.
        ExpectRect(viewFrame, BRect(0, 20, 450, 470));
    });
}

// Reads all the menus under one lock and checks the copies afterwards. Labels, codes and positions
// are all fixed here, so an item added or moved in a menu has to be added or moved in these tables
// too.
TEST(StartUp, TheDomainWindowsMenusInTheirOrderWithTheirShortcuts)
{
    VordaneSession::Run([](VordaneSession& s) {
        ASSERT_TRUE(s.domainWindow->Lock());
        BMenuBar* bar = s.widgets.MenuBarOf(s.domainWindow);
        ASSERT_NE(bar, nullptr);
        std::vector<Item> top = ItemsOf(bar);
        // Must hold before the submenus are taken by index below, as 0, 1 and 2 stand for these
        // three names.
        ASSERT_EQ(LabelsOf(top), (std::vector<std::string>{"File", "Transform", "Misc"}));
        std::vector<Item> file = ItemsOf(bar->SubmenuAt(0));
        std::vector<Item> transform = ItemsOf(bar->SubmenuAt(1));
        std::vector<Item> misc = ItemsOf(bar->SubmenuAt(2));
        BMenu* translateMenu = bar->SubmenuAt(2)->SubmenuAt(9);
        // Index 9 of Misc is "Translate Domain". If it has no submenu the list stays empty, and
        // the size check further down reports it instead of a null menu being read.
        std::vector<Item> translate = translateMenu ? ItemsOf(translateMenu) : std::vector<Item>{};
        s.domainWindow->Unlock();

        // An ASSERT_ rather than an EXPECT_, since the loop below would otherwise index past the
        // end of a shorter menu.
        ASSERT_EQ(file.size(), 3u);
        const Item fileItems[] = {{"New...", 101, 'N'}, {"Open...", 102, 'O'}, {"Quit", 145, 'Q'}};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(file[i].label, fileItems[i].label);
            EXPECT_EQ(file[i].code, fileItems[i].code);
            EXPECT_EQ(file[i].shortcut, fileItems[i].shortcut);
        }

        // The codes do not rise with the position: 329 stands between 306 and 307, and 313 before
        // 312. Each label must therefore be compared with its own code, and a code cannot be
        // worked out from the index.
        const Item transformItems[] = {
            {"z --> z^2", 301, 0},
            {"z --> z^3", 302, 0},
            {"z --> sqrt(z)", 303, 0},
            {"z --> cbrt(z)", 304, 0},
            {"z --> sqrt(z^2+c)", 305, 0},
            {"z --> sqrt((z-a)(z-b))", 306, 0},
            {"z --> z+sqrt(z^2-1)", 329, 0},
            {"z --> exp(z)", 307, 0},
            {"z --> log(z)", 308, 0},
            {"z --> sin(z)", 309, 0},
            {"z --> cos(z)", 310, 0},
            {"z --> tan(z)", 311, 0},
            {"z --> arc sin(z)", 323, 0},
            {"z --> arc cos(z)", 324, 0},
            {"z --> arc tan(z)", 325, 0},
            {"z --> z*", 313, 0},
            {"z --> c/z", 312, 0},
            {"z --> c/z*", 314, 0},
            {"z --> cz", 315, 0},
            {"z --> z+c", 316, 0},
            {"z --> z + c/z", 331, 0},
            {"z --> z*exp(2pi*i*a/b)", 317, 0},
            {"z --> (az+b)/(cz+d)", 318, 0},
            {"z --> -(dz-b)/(cz-a)", 319, 0},
            {"z --> sinh(z)", 320, 0},
            {"z --> cosh(z)", 321, 0},
            {"z --> tanh(z)", 322, 0},
            {"z --> arc sinh(z)", 326, 0},
            {"z --> arc cosh(z)", 327, 0},
            {"z --> arc tanh(z)", 328, 0},
        };
        // The thirty maps, then the formula dialog with its shortcut.
        ASSERT_EQ(transform.size(), 31u);
        // Stops at index 29, because the last item, at index 30, has a shortcut and is checked by
        // itself. The message counts from 1, as one would count in the menu.
        for (size_t i = 0; i < 30; ++i) {
            EXPECT_EQ(transform[i].label, transformItems[i].label) << "item " << i + 1;
            EXPECT_EQ(transform[i].code, transformItems[i].code) << transformItems[i].label;
            EXPECT_EQ(transform[i].shortcut, 0) << transformItems[i].label;
        }
        EXPECT_EQ(transform[30].label, "Formula\u2026");
        EXPECT_EQ(transform[30].code, 261u);
        EXPECT_EQ(transform[30].shortcut, 'F');

        // Compares the labels as one list, so a missing, extra or swapped item fails here. The
        // indices used below rely on this order.
        EXPECT_EQ(LabelsOf(misc),
                  (std::vector<std::string>{"Use Circle Shape",
                                            "Zoom level = 0",
                                            "press = to zoom in",
                                            "press - to zoom out",
                                            "click & drag rectangle",
                                            "click in corners to resize",
                                            "use arrow keys to move rect slightly",
                                            "hold shift and/or option for finer movement",
                                            "angles are in the range [0,2pi)",
                                            "Translate Domain",
                                            "Follow Domain",
                                            "Grid Lines",
                                            "More Lines",
                                            "Fewer Lines",
                                            "Axes",
                                            "Print Palette",
                                            "Save Picture\xE2\x80\xA6",
                                            "Show Data Window",
                                            "Show Debug Window",
                                            "Keys and Mouse…",
                                            "About Vordane"}));
        ASSERT_EQ(misc.size(), 21u);
        EXPECT_EQ(misc[0].code, 251u);
        EXPECT_EQ(misc[1].code, 260u);
        // Indices 2 to 8 are the lines from "press = to zoom in" to the one about angles. Index 9,
        // the submenu, is left out here, and its items are checked at the end.
        for (size_t i = 2; i < 9; ++i)
            EXPECT_EQ(misc[i].code, 0u) << misc[i].label << " only shows help";
        EXPECT_EQ(misc[10].code, 270u);
        EXPECT_EQ(misc[11].code, 273u);
        EXPECT_EQ(misc[12].code, 274u);
        EXPECT_EQ(misc[13].code, 275u);
        EXPECT_EQ(misc[14].code, 281u);
        EXPECT_EQ(misc[15].code, 282u);
        EXPECT_EQ(misc[16].code, 280u);
        EXPECT_EQ(misc[16].shortcut, 'S');
        // The last four codes follow the position: index 17 gives 290, and index 20 gives 290 + 3
        // = 293.
        for (size_t i = 17; i < 21; ++i)
            EXPECT_EQ(misc[i].code, 290u + (i - 17)) << misc[i].label;

        const Item translateItems[] = {
            {"+Pi/2", 252, 0},   {"+2Pi", 253, 0},   {"-Pi/2", 254, 0},   {"-2Pi", 255, 0},
            {"+i*Pi/2", 256, 0}, {"+i*2Pi", 257, 0}, {"-i*Pi/2", 258, 0}, {"-i*2Pi", 259, 0},
        };
        ASSERT_EQ(translate.size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(translate[i].label, translateItems[i].label);
            EXPECT_EQ(translate[i].code, translateItems[i].code);
        }
    });
}

// Checks six entries for exact colours, and then all 256 for being colours of the screen's
// palette.
TEST(StartUp, TheColourTableMarksTheCornersInRedGreenBlueAndPurple)
{
    VordaneSession::Run([](VordaneSession& s) {
        // The table belongs to the application, so it is read inside the session, while the
        // application still exists.
        const rgb_color* table = s.app->colourTable;
        EXPECT_EQ(table[1], make_color(255, 0, 0));
        EXPECT_EQ(table[2], make_color(0, 255, 0));
        EXPECT_EQ(table[3], make_color(0, 0, 255));
        EXPECT_EQ(table[5], make_color(181, 0, 181));
        EXPECT_EQ(table[0], make_color(255, 255, 255));
        EXPECT_EQ(table[255], make_color(0, 0, 0));
        // Every entry is a colour the screen palette holds.
        const color_map* palette = BScreen().ColorMap();
        for (int i = 0; i < 256; ++i) {
            // Starts as false for every entry and stays true after the first match, so an entry
            // fails only when no colour of the palette equals it. The message then names the
            // entry's index.
            bool found = false;
            for (const rgb_color& colour : palette->color_list)
                found = found || colour == table[i];
            EXPECT_TRUE(found) << "entry " << i;
        }
    });
}
