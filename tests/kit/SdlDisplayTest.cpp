// A real window on the desktop through SDL: its pixels reach the screen where its frame says,
// and the desktop's mouse and keys reach its views. Skipped where no display can be opened,
// unless VORDANE_REQUIRE_SDL is set (the Xvfb suite sets it), which makes a missing display a
// failure.

#include "RealDesktop.h"
#include "WindowTestSupport.h"

#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/interface/Alert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace window_test;

namespace {

const char* DisplayVariable()
{
    const char* value = std::getenv("DISPLAY");
    return value != nullptr ? value : "";
}

// Makes a window from its own thread when asked: the OS window must then be made by the main
// thread, which is busy pumping.
class MakerWindow : public BWindow {
public:
    MakerWindow() : BWindow(BRect(600, 140, 699, 239), "SDL maker", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what != 5000) {
            BWindow::MessageReceived(message);
            return;
        }
        auto* made = new BWindow(BRect(600, 400, 699, 479), "SDL made", B_TITLED_WINDOW, 0);
        made->AddChild(new RecordingView(made->Bounds(), "blue", B_FOLLOW_ALL_SIDES, 0, kBlue));
        made->Show();
    }
};

} // namespace

TEST(SdlDisplayTest, RealWindowReachesTheScreenAndTakesInput)
{
    if (!RunAlone("SdlDisplayTest") && !SdlRequired())
        GTEST_SKIP() << "opens a real window only when run by name";
    if (Display::IsChosen() && Display::Current().IsHeadless()) {
        if (SdlRequired())
            FAIL() << "the headless display was chosen before this test; run it alone";
        GTEST_SKIP() << "this process uses the headless display";
    }
    Display& display = Display::Current();
    if (display.IsHeadless()) {
        if (SdlRequired())
            FAIL() << "no display could be opened (DISPLAY=" << DisplayVariable() << ")";
        GTEST_SKIP() << "no display to open a real window on";
    }
    ASSERT_STREQ(display.Name(), "sdl");

    BApplication::SetLaunchArguments({"sdl-test"});
    auto* app = new BApplication("application/x-vnd.vordane-sdl-test");
    HeadlessDriver driver;
    auto* window = new BWindow(BRect(120, 140, 419, 339), "SDL test window", B_TITLED_WINDOW, 0);
    auto* view = new RecordingView(window->Bounds(), "red", B_FOLLOW_ALL_SIDES, 0, kRed);
    window->AddChild(view);
    view->MakeFocus();
    window->Show();
    auto* maker = new MakerWindow;
    maker->Show();

    std::string shot = std::string(VORDANE_BINARY_DIR) + "/sdl-display-screenshot.png";
    std::remove(shot.c_str());
    HeadlessDriver::RunApplication(app, [&] {
        ASSERT_TRUE(driver.WaitUntilIdle());
        // The desktop frames the window and may shift it; the display puts its content back
        // where the frame says.
        snooze(500000);
        ASSERT_TRUE(driver.WaitUntilIdle());
        BRect frame = window->Frame();
        EXPECT_EQ(frame, BRect(120, 140, 419, 339));
        EXPECT_TRUE(WaitForScreenPixel(shot, frame.LeftTop() + BPoint(150, 100), kRed))
            << "the window's red view is not on the screen at its frame";

        maker->PostMessage(5000);
        BWindow* made = driver.FindWindow("SDL made");
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(driver.WaitUntilIdle());
        snooze(500000);
        ASSERT_TRUE(driver.WaitUntilIdle());
        EXPECT_TRUE(WaitForScreenPixel(shot, made->Frame().LeftTop() + BPoint(50, 40), kBlue))
            << "a window made in another window's thread did not reach the screen";

        // The rest moves the pointer, types and resizes windows: only on the X server of its
        // own that the Xvfb suite starts, never on the desktop of someone running the tests.
        if (!SdlRequired())
            return;

        // The desktop's pointer and keyboard reach the view.
        char command[160];
        std::snprintf(command, sizeof(command), "xdotool mousemove %d %d click 1",
                      static_cast<int>(frame.left + 40), static_cast<int>(frame.top + 30));
        ASSERT_TRUE(RunCommand(command));
        EXPECT_TRUE(
            driver.WaitFor([&] { return !view->Read(&RecordingView::fDowns).empty(); }, 10000000));
        std::vector<BPoint> downs = view->Read(&RecordingView::fDowns);
        if (!downs.empty()) {
            EXPECT_NEAR(downs[0].x, 40, 1);
            EXPECT_NEAR(downs[0].y, 30, 1);
        }
        ASSERT_TRUE(RunCommand("xdotool type --delay 50 q"));
        EXPECT_TRUE(
            driver.WaitFor([&] { return !view->Read(&RecordingView::fKeys).empty(); }, 10000000));
        std::vector<std::string> keys = view->Read(&RecordingView::fKeys);
        if (!keys.empty()) {
            EXPECT_EQ(keys[0], "q");
        }

        // The desktop resizes the window: the view follows and is drawn at its new size.
        ASSERT_TRUE(RunCommand("xdotool search --name '^SDL test window$' windowsize 400 250"));
        EXPECT_TRUE(driver.WaitFor([&] { return window->Frame().Width() == 399; }, 10000000));
        ASSERT_TRUE(driver.WaitUntilIdle());
        ASSERT_TRUE(window->Lock());
        BRect viewFrame = view->Frame();
        window->Unlock();
        EXPECT_EQ(viewFrame, BRect(0, 0, 399, 249));
        EXPECT_TRUE(WaitForScreenPixel(shot, window->Frame().LeftTop() + BPoint(380, 230), kRed))
            << "the resized window was not drawn at its new size";

        // The program resizes it, hides it, and shows it again with a view added meanwhile:
        // the display keeps no frame of its own once one is on the screen, nor any of a hidden
        // window, so each time the window is drawn anew where it lost its pixels.
        ASSERT_TRUE(window->Lock());
        window->ResizeTo(449, 279);
        window->Unlock();
        ASSERT_TRUE(driver.WaitUntilIdle());
        EXPECT_TRUE(WaitForScreenPixel(shot, window->Frame().LeftTop() + BPoint(430, 260), kRed))
            << "the window the program resized was not drawn at its new size";
        ASSERT_TRUE(window->Lock());
        window->Hide();
        window->AddChild(new RecordingView(BRect(0, 0, 49, 49), "added", B_FOLLOW_NONE, 0, kBlue));
        window->Unlock();
        ASSERT_TRUE(driver.WaitUntilIdle());
        ASSERT_TRUE(window->Lock());
        window->Show();
        window->Unlock();
        ASSERT_TRUE(driver.WaitUntilIdle());
        EXPECT_TRUE(WaitForScreenPixel(shot, window->Frame().LeftTop() + BPoint(20, 20), kBlue))
            << "the window shown again was not drawn anew";
        EXPECT_TRUE(WaitForScreenPixel(shot, window->Frame().LeftTop() + BPoint(430, 260), kRed))
            << "the window shown again lost its size or its pixels";

        // Another window comes over it and goes away again: the desktop asks for the part it
        // uncovered, which the display has only in the window's surface.
        const BPoint covered = window->Frame().LeftTop() + BPoint(330, 200);
        ASSERT_TRUE(made->Lock());
        made->Activate();
        made->MoveTo(covered - BPoint(50, 40));
        made->Unlock();
        ASSERT_TRUE(driver.WaitUntilIdle());
        EXPECT_TRUE(WaitForScreenPixel(shot, covered, kBlue))
            << "the other window did not come over";
        ASSERT_TRUE(made->Lock());
        made->MoveTo(BPoint(600, 500));
        made->Unlock();
        ASSERT_TRUE(driver.WaitUntilIdle());
        EXPECT_TRUE(WaitForScreenPixel(shot, covered, kRed))
            << "the part another window uncovered was not shown again";

        // A modal window stays in front of the windows it blocks, though the desktop knows
        // nothing of it: when the desktop raises and focuses a blocked window (as a click on
        // its title bar does), the focus and the top go straight back to the modal window.
        auto* modal = new BWindow(BRect(200, 200, 299, 279), "SDL modal", B_MODAL_WINDOW, 0);
        modal->AddChild(new RecordingView(modal->Bounds(), "green", B_FOLLOW_ALL_SIDES, 0, kGreen));
        modal->Show();
        ASSERT_TRUE(driver.WaitUntilIdle());
        EXPECT_TRUE(WaitForScreenPixel(shot, BPoint(250, 240), kGreen))
            << "the modal window did not reach the screen";
        ASSERT_TRUE(RunCommand("xdotool search --name '^SDL test window$' windowactivate"));
        snooze(500000);
        EXPECT_TRUE(driver.WaitFor([&] { return modal->IsActive(); }, 10000000))
            << "the blocked window kept the focus";
        EXPECT_TRUE(WaitForScreenPixel(shot, BPoint(250, 240), kGreen))
            << "the modal window went behind the window it blocks";
    });
    delete app;
    BApplication::UseProcessLaunchArguments();
}

namespace {

// What a shell command printed, or "" when it failed.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        if (pclose(pipe) != 0)
            text.clear();
    }
    return text;
}

// The numbers of a property xprop prints as "NAME(TYPE) = 0x3, 0x4, ...".
std::vector<unsigned long> Numbers(const std::string& line)
{
    std::vector<unsigned long> numbers;
    const size_t equals = line.find('=');
    for (size_t at = equals; at != std::string::npos && at + 1 < line.size();
         at = line.find(',', at + 1))
        numbers.push_back(std::strtoul(line.c_str() + at + 1, nullptr, 0));
    return numbers;
}

} // namespace

// An alert asks the desktop for a modal dialog of the window it blocks, fixed in size, with
// neither minimise nor maximise: the window type, the modal state, equal least and most sizes,
// and Motif hints that leave both out. The desktop's answer is read back too: it allows no
// maximising (a window manager may still keep minimising for dialogs, as openbox does).
TEST(SdlDisplayTest, AnAlertAsksForADialogWithoutMinimiseOrMaximise)
{
    if (!SdlRequired())
        GTEST_SKIP() << "reads the X server's properties only on the Xvfb suite's own server";
    if (Display::IsChosen() && Display::Current().IsHeadless())
        FAIL() << "the headless display was chosen before this test; run it alone";
    ASSERT_FALSE(Display::Current().IsHeadless()) << "DISPLAY=" << DisplayVariable();

    BApplication::SetLaunchArguments({"sdl-alert-test"});
    auto* app = new BApplication("application/x-vnd.vordane-sdl-alert-test");
    HeadlessDriver driver;
    auto* owner = new BWindow(BRect(120, 140, 419, 339), "SDL owner", B_TITLED_WINDOW, 0);
    owner->Show();
    HeadlessDriver::RunApplication(app, [&] {
        ASSERT_TRUE(driver.WaitUntilIdle());
        auto* alert = new BAlert("SDL alert", "An alert on the desktop.", "OK");
        alert->Go(nullptr);
        ASSERT_NE(driver.FindWindow("SDL alert"), nullptr);
        ASSERT_TRUE(driver.WaitUntilIdle());
        snooze(500000);
        const std::string id = Output("xdotool search --name '^SDL alert$' | head -n 1");
        ASSERT_FALSE(id.empty());
        const std::string xprop = "xprop -id " + id.substr(0, id.find('\n')) + " ";

        EXPECT_NE(Output(xprop + "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
                  std::string::npos);
        EXPECT_NE(Output(xprop + "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);

        const std::string sizes = Output(xprop + "WM_NORMAL_HINTS");
        auto after = [&](const char* label) {
            const size_t at = sizes.find(label);
            return at == std::string::npos
                       ? std::string("(none)")
                       : sizes.substr(at + std::strlen(label),
                                      sizes.find('\n', at) - at - std::strlen(label));
        };
        EXPECT_NE(after("minimum size:"), "(none)") << sizes;
        EXPECT_EQ(after("minimum size:"), after("maximum size:")) << sizes;

        // Flags, functions, decorations: minimise is 1 << 3 and maximise 1 << 4 of the
        // functions, 1 << 5 and 1 << 6 of the decorations.
        const std::vector<unsigned long> motif = Numbers(Output(xprop + "_MOTIF_WM_HINTS"));
        ASSERT_GE(motif.size(), 3u);
        EXPECT_EQ(motif[0] & 3, 3u) << "both functions and decorations are given";
        EXPECT_EQ(motif[1] & ((1 << 3) | (1 << 4)), 0u);
        EXPECT_EQ(motif[2] & ((1 << 5) | (1 << 6)), 0u);

        const std::string allowed = Output(xprop + "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_EQ(allowed.find("MAXIMIZE"), std::string::npos) << allowed;
        EXPECT_EQ(allowed.find("RESIZE"), std::string::npos) << allowed;

        ASSERT_TRUE(alert->Lock());
        alert->Choose(0);
        alert->Unlock();
    });
    delete app;
    BApplication::UseProcessLaunchArguments();
}
