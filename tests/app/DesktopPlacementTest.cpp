// Where the windows stand and which one has the keys, as a user meets them on the desktop:
// the domain window active after start-up, a window's first move by the user kept, the Open
// panel opening where it was last (or centred) however often it is shown, and image windows
// made one from another kept on the screen.

#include "../support/ImageWindows.h"

#include "common/PlaneMenus.h"
#include "kit/display/Display.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/WindowPort.h"

#include <string>

using image_test::ChooseMenu;

namespace {

BRect ShownFrame(BWindow* window)
{
    return Display::Current().WindowFrame(WindowPort::DisplayIdOf(window));
}

// Opens the Open panel with Ctrl+O in the domain window and gives its frame as shown.
BRect OpenPanel(VordaneSession& s, BWindow** panel)
{
    s.Keys({'o'}, B_COMMAND_KEY);
    *panel = s.driver.FindWindow("Open");
    EXPECT_NE(*panel, nullptr);
    if (*panel == nullptr)
        return BRect();
    EXPECT_TRUE(s.driver.WaitFor([&] { return s.IsShowing("Open"); }));
    s.Idle();
    return ShownFrame(*panel);
}

void ClosePanel(VordaneSession& s, BWindow* panel)
{
    ASSERT_TRUE(s.widgets.ClickButton(panel, "Cancel"));
    EXPECT_TRUE(s.driver.WaitFor([&] { return !s.IsShowing("Open"); }));
    s.Idle();
}

} // namespace

TEST(DesktopPlacement, TheDomainWindowIsActiveAfterStartUp)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Idle();
        EXPECT_EQ(Display::Current().ActiveWindow(), WindowPort::DisplayIdOf(s.domainWindow));
        // "=" typed straight away zooms the domain in.
        s.driver.PressKey('=');
        s.Idle();
        EXPECT_EQ(s.DomainModel().zoomLevel, 1);
    });
}

TEST(DesktopPlacement, TheUsersFirstMoveOfAWindowIsKept)
{
    VordaneSession::Run([](VordaneSession& s) {
        for (BWindow* window : {s.domainWindow, s.dataWindow, s.logWindow}) {
            BRect before = s.Frame(window);
            BPoint to(before.left + 37, before.top + 23);
            s.driver.MoveTo(window, to);
            s.Idle();
            snooze(100000);
            s.Idle();
            EXPECT_EQ(s.Frame(window).LeftTop(), to) << window->Title();
            EXPECT_EQ(ShownFrame(window).LeftTop(), to) << window->Title();
        }
    });
}

TEST(DesktopPlacement, TheOpenPanelOpensWhereItWasLastAndOnTheScreen)
{
    VordaneSession::Run([](VordaneSession& s) {
        BWindow* panel = nullptr;
        const BRect first = OpenPanel(s, &panel);
        ASSERT_NE(panel, nullptr);
        const BRect screen = Display::Current().ScreenFrame();
        ASSERT_TRUE(screen.Contains(first));
        // Hidden, the panel is not on the desktop: a move reported of it then is stale.
        ClosePanel(s, panel);
        auto* display = static_cast<HeadlessDisplay*>(&Display::Current());
        display->InjectFrame(WindowPort::DisplayIdOf(panel), first.OffsetByCopy(-1, -20));
        for (int opening = 0; opening < 20; opening++) {
            if (opening > 0)
                ClosePanel(s, panel);
            EXPECT_EQ(OpenPanel(s, &panel), first) << "opening " << opening;
        }

        // Where the user put it, it opens again.
        s.driver.MoveTo(panel, BPoint(40, 70));
        s.Idle();
        ClosePanel(s, panel);
        EXPECT_EQ(OpenPanel(s, &panel).LeftTop(), BPoint(40, 70));

        // Put half off the screen, it opens centred instead, whole on the screen.
        s.driver.MoveTo(panel, BPoint(screen.right - 100, -200));
        s.Idle();
        ClosePanel(s, panel);
        EXPECT_EQ(OpenPanel(s, &panel), first);
        ClosePanel(s, panel);
    });
}

TEST(DesktopPlacement, IteratedWindowsKeepTheirMenuBarOnTheScreen)
{
    VordaneSession::Run([](VordaneSession& s) {
        const BRect screen = Display::Current().ScreenFrame();
        s.Choose({"Transform", "z --> z*"});
        BWindow* source = s.driver.FindWindow("1: W = Z*");
        ASSERT_NE(source, nullptr);
        bool cascaded = false;
        for (int step = 2; step <= 12; step++) {
            ASSERT_TRUE(ChooseMenu(s, source, {"Transform", "w --> w*"})) << step;
            std::string title = std::to_string(step) + ": W-->W*";
            BWindow* image = s.driver.FindWindow(title.c_str());
            ASSERT_NE(image, nullptr) << title;
            s.Idle();
            BRect from = s.Frame(source);
            BRect frame = ShownFrame(image);
            BRect bar(frame.left, frame.top, frame.right, frame.top + kMenuBarHeight - 1);
            EXPECT_TRUE(screen.Contains(bar)) << title << " at " << frame.left << ", " << frame.top;
            source = image;
            if (frame.LeftTop() == from.LeftTop() + BPoint(60, 20))
                continue;
            // Where it would have left the screen, the window starts again at the top left.
            EXPECT_GT(from.right + 60, screen.right) << title;
            EXPECT_LT(frame.left, 20) << title;
            EXPECT_LT(frame.top, 40) << title;
            cascaded = true;
        }
        EXPECT_TRUE(cascaded);
    });
}
