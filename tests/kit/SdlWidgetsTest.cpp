// Menus and text on a real desktop through SDL: a menu opens in a window of its own that the
// desktop shows, the desktop's clicks choose from it, and text goes through the desktop's
// clipboard. Run only by name, as CTest does; the pointer and keys are used only on the X
// server of its own that the Xvfb suite starts (VORDANE_REQUIRE_SDL).

#include "RealDesktop.h"
#include "WindowTestSupport.h"

#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/TextView.h"
#include "kit/testing/WidgetDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace window_test;

namespace {

void ClickOnScreen(BPoint where)
{
    char command[160];
    std::snprintf(command, sizeof(command), "xdotool mousemove %d %d click 1",
                  static_cast<int>(where.x), static_cast<int>(where.y));
    EXPECT_TRUE(RunCommand(command));
}

} // namespace

TEST(SdlWidgetsTest, MenusAndTheClipboardOnTheRealDesktop)
{
    if (!RunAlone("SdlWidgetsTest") && !SdlRequired())
        GTEST_SKIP() << "opens real windows only when run by name";
    if (Display::IsChosen() && Display::Current().IsHeadless())
        GTEST_SKIP() << "this process uses the headless display";
    if (Display::Current().IsHeadless()) {
        if (SdlRequired())
            FAIL() << "no display could be opened";
        GTEST_SKIP() << "no display to open a real window on";
    }
    if (!SdlRequired())
        GTEST_SKIP() << "drives the pointer only on the Xvfb suite's own X server";

    BApplication::SetLaunchArguments({"sdl-widgets-test"});
    auto* app = new BApplication("application/x-vnd.vordane-sdl-widgets-test");
    HeadlessDriver driver;
    WidgetDriver widgets(driver);
    auto* window = new RecordingWindow(BRect(100, 100, 499, 399), "SDL widgets");
    BMenuBar* bar = new BMenuBar(window->Bounds(), "Menu Bar");
    BMenu* file = new BMenu("File");
    file->AddItem(new BMenuItem("New...", new BMessage(101), 'N'));
    file->AddItem(new BMenuItem("Open...", new BMessage(102), 'O'));
    bar->AddItem(file);
    window->AddChild(bar);
    BTextView* text = new BTextView(BRect(10, 30, 389, 289), "text", BRect(2, 2, 377, 257),
                                    B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    window->AddChild(text);
    text->MakeFocus();
    window->Show();

    HeadlessDriver::RunApplication(app, [&] {
        ASSERT_TRUE(driver.WaitUntilIdle());
        snooze(500000);
        ASSERT_TRUE(driver.WaitUntilIdle());

        BPoint title;
        ASSERT_TRUE(widgets.BarItemPoint(window, "File", &title));
        ClickOnScreen(window->ConvertToScreen(title));
        ASSERT_TRUE(driver.WaitFor([&] { return widgets.CountOpenMenus(window) == 1; }));
        MenuWindow* menu = widgets.OpenMenuWindow(window);
        BPoint item;
        ASSERT_TRUE(widgets.MenuItemPoint(menu, "Open...", &item));
        snooze(300000);
        ClickOnScreen(menu->ConvertToScreen(item));
        EXPECT_TRUE(driver.WaitFor(
            [&] { return window->Read(&RecordingWindow::fMessages) == std::vector<uint32>{102}; }));
        EXPECT_TRUE(driver.WaitFor([&] { return widgets.CountOpenMenus(window) == 0; }));

        // The menu opens again in the window it had, which gave up its pixels while hidden: it
        // is on the screen at its size, drawn, and takes the click.
        ClickOnScreen(window->ConvertToScreen(title));
        ASSERT_TRUE(driver.WaitFor([&] { return widgets.CountOpenMenus(window) == 1; }));
        EXPECT_EQ(widgets.OpenMenuWindow(window), menu);
        ASSERT_TRUE(widgets.MenuItemPoint(menu, "New...", &item));
        const std::string shot = std::string(VORDANE_BINARY_DIR) + "/sdl-widgets-screenshot.png";
        ASSERT_TRUE(menu->Lock());
        const BRect shown = menu->Frame();
        menu->Unlock();
        EXPECT_TRUE(WaitForScreenPixel(shot, BPoint(shown.right - 3, shown.bottom - 3),
                                       make_color(250, 250, 250)))
            << "the menu opened again is not on the screen";
        ClickOnScreen(menu->ConvertToScreen(item));
        EXPECT_TRUE(driver.WaitFor([&] {
            return window->Read(&RecordingWindow::fMessages) == std::vector<uint32>{102, 101};
        }));
        EXPECT_TRUE(driver.WaitFor([&] { return widgets.CountOpenMenus(window) == 0; }));

        // The window kept the keys: typing reaches the text view, and its copy reaches the
        // desktop's clipboard.
        ASSERT_TRUE(RunCommand("xdotool type --delay 50 'abc'"));
        EXPECT_TRUE(driver.WaitFor([&] { return widgets.TextOf(window, "text") == "abc"; }));
        ASSERT_TRUE(RunCommand("xdotool key --delay 50 ctrl+a ctrl+c"));
        EXPECT_TRUE(driver.WaitFor([&] { return Display::Current().ClipboardText() == "abc"; }));
        // A shortcut chooses its item.
        ASSERT_TRUE(RunCommand("xdotool key --delay 50 ctrl+n"));
        EXPECT_TRUE(driver.WaitFor([&] {
            return window->Read(&RecordingWindow::fMessages) == std::vector<uint32>{102, 101, 101};
        }));
    });
    delete app;
    BApplication::UseProcessLaunchArguments();
}
