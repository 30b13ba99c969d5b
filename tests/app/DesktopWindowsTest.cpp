// The windows that come back and the help: "Show Data Window" and "Show Debug Window" bring a
// closed constants or log window back where it was, with what it held; "Keys and Mouse…" (F1)
// lists the plane windows' bindings, each of which does what the list says; "About Vordane"
// shows the version and the licence.

#include "../support/CloseKeys.h"
#include "../support/ConstantFields.h"
#include "../support/ImageWindows.h"

#include "VordaneVersion.h"
#include "app/HelpWindow.h"
#include "common/PlaneBindings.h"
#include "common/WindowCommands.h"

#include <complex>
#include <string>
#include <vector>

using namespace image_test;

namespace {

constexpr const char* kSqrtTitle = "1: W = sqrt(Z)";

// Closes a window with its close box and waits until it has gone from the screen.
void CloseBox(VordaneSession& s, BWindow* window, const char* title)
{
    s.driver.Close(window);
    EXPECT_TRUE(s.driver.WaitFor([&] { return !s.IsShowing(title); })) << title;
    s.Idle();
}

double ConstantA(VordaneSession& s)
{
    double real = 0;
    DataWindow* data = s.app->dataWindow;
    if (data->Lock()) {
        real = data->constants.a.real;
        data->Unlock();
    }
    return real;
}

// The text a help window shows, once it is on the screen.
std::string HelpText(VordaneSession& s, const char* title)
{
    BWindow* window = s.driver.FindWindow(title);
    if (window == nullptr)
        return "(no window)";
    EXPECT_TRUE(s.driver.WaitFor([&] { return s.IsShowing(title); })) << title;
    return s.Text(window, "HelpText");
}

} // namespace

TEST(DesktopWindows, ClosedDataAndDebugWindowsComeBackWhereTheyWereWithWhatTheyHeld)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* image = MapDomain(s, "z --> sqrt(z)", kSqrtTitle);
        ASSERT_NE(image, nullptr);
        constant_fields::Retype(s, "areal", "2");
        s.driver.PressKey(B_ENTER);
        s.Idle();
        ASSERT_EQ(ConstantA(s), 2.0);

        // Moved away from where they start, then closed.
        s.driver.MoveTo(s.dataWindow, BPoint(700, 120));
        s.driver.MoveTo(s.logWindow, BPoint(40, 700));
        s.Idle();
        const BRect dataFrame = s.Frame(s.dataWindow);
        const BRect logFrame = s.Frame(s.logWindow);
        ASSERT_EQ(dataFrame.LeftTop(), BPoint(700, 120));
        CloseBox(s, s.dataWindow, VordaneSession::kDataTitle);
        CloseBox(s, s.logWindow, VordaneSession::kLogTitle);

        // Each comes back from either kind of window's "Misc" menu.
        s.Choose({"Misc", "Show Data Window"});
        ASSERT_TRUE(ChooseMenu(s, image, {"Misc", "Show Debug Window"}));
        EXPECT_TRUE(s.driver.WaitFor([&] {
            return s.IsShowing(VordaneSession::kDataTitle) &&
                   s.IsShowing(VordaneSession::kLogTitle);
        }));
        EXPECT_EQ(s.Frame(s.dataWindow), dataFrame);
        EXPECT_EQ(s.Frame(s.logWindow), logFrame);
        EXPECT_EQ(ConstantA(s), 2.0);
        EXPECT_EQ(s.Text(s.dataWindow, "areal"), "  2.0000");
        EXPECT_NE(s.LogText().find("Vordane started"), std::string::npos);

        // Asking again for a window on the screen changes nothing; a later close still hides
        // it, and it comes back once more.
        s.Choose({"Misc", "Show Data Window"});
        CloseBox(s, s.dataWindow, VordaneSession::kDataTitle);
        ASSERT_TRUE(ChooseMenu(s, image, {"Misc", "Show Data Window"}));
        EXPECT_TRUE(s.driver.WaitFor([&] { return s.IsShowing(VordaneSession::kDataTitle); }));
        EXPECT_EQ(s.Frame(s.dataWindow), dataFrame);

        // The constants still reach the mappings: the image of the domain's lower left corner
        // is that of a = 2 (on either branch).
        VordaneWindow* product = MapDomain(s, "z --> sqrt((z-a)(z-b))", "1: W = sqrt((Z-A)(Z-B))");
        ASSERT_NE(product, nullptr);
        const std::complex<double> z(2.4, 2.4);
        const std::complex<double> w = std::sqrt((z - 2.0) * (z - 3.0));
        bool found = false;
        for (const BPoint& corner : ReadRecord(product).corners) {
            const std::complex<double> c(corner.x, corner.y);
            found = found || std::abs(c - w) < 1e-3 || std::abs(c + w) < 1e-3;
        }
        EXPECT_TRUE(found);
    });
}

TEST(DesktopWindows, F1AndTheMenuItemListEveryBindingOfTheTable)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Activate(s.domainWindow);
        s.Idle();
        s.driver.PressKeyAt(B_F1_KEY, B_FUNCTION_KEY);
        s.Idle();
        const std::string text = HelpText(s, HelpWindow::kKeysTitle);
        EXPECT_EQ(text, PlaneBindings::HelpText());

        // One line a binding, in the table's words.
        for (const PlaneBinding& binding : PlaneBindings::All()) {
            const std::string gesture = PlaneBindings::Gesture(binding);
            const size_t at = text.find("  " + gesture + " ");
            ASSERT_NE(at, std::string::npos) << gesture;
            EXPECT_NE(text.find(PlaneBindings::Meaning(binding), at), std::string::npos) << gesture;
        }
        // And the bindings are the ones the windows are known to have.
        for (const char* gesture : {"=", "+", "Keypad +", "-", "Keypad -", "Wheel up", "Wheel down",
                                    "F1", "Drag", "Left arrow", "Shift+Up arrow",
                                    "Shift+Alt+Down arrow", "Middle-button drag", "Ctrl+Drag"})
            EXPECT_NE(text.find("  " + std::string(gesture) + " "), std::string::npos) << gesture;

        // Closed, it comes back from an image window's F1 and from the menu item.
        BWindow* keys = s.driver.FindWindow(HelpWindow::kKeysTitle);
        CloseBox(s, keys, HelpWindow::kKeysTitle);
        VordaneWindow* image = MapDomain(s, "z --> sqrt(z)", kSqrtTitle);
        ASSERT_NE(image, nullptr);
        s.driver.Activate(image);
        s.Idle();
        s.driver.PressKeyAt(B_F1_KEY, B_FUNCTION_KEY);
        EXPECT_TRUE(s.driver.WaitFor([&] { return s.IsShowing(HelpWindow::kKeysTitle); }));
        CloseBox(s, keys, HelpWindow::kKeysTitle);
        s.Choose({"Misc", "Keys and Mouse…"});
        EXPECT_TRUE(s.driver.WaitFor([&] { return s.IsShowing(HelpWindow::kKeysTitle); }));
        EXPECT_EQ(s.driver.FindWindow(HelpWindow::kKeysTitle), keys) << "one window, kept";

        // Another function key opens nothing more.
        CloseBox(s, keys, HelpWindow::kKeysTitle);
        s.driver.Activate(s.domainWindow);
        s.Idle();
        s.driver.PressKeyAt(B_F2_KEY, B_FUNCTION_KEY);
        s.Idle();
        EXPECT_FALSE(s.IsShowing(HelpWindow::kKeysTitle));
    });
}

// Every key the list names does, in each window it is listed for, what the list says.
TEST(DesktopWindows, EveryListedKeyDoesWhatTheListSays)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* image = MapDomain(s, "z --> sqrt(z)", kSqrtTitle);
        ASSERT_NE(image, nullptr);
        struct State {
            int32 domainZoom;
            BRect domain;
            int32 imageZoom;
        };
        auto read = [&] {
            const VordaneSession::Model model = s.DomainModel();
            return State{model.zoomLevel, model.domainRect, ReadRecord(image).zoomLevel};
        };
        for (const PlaneBinding& binding : PlaneBindings::All()) {
            if (binding.input != PlaneInput::kKey)
                continue;
            for (uint32 kind : {kDomainWindow, kImageWindow}) {
                if ((binding.windows & kind) == 0)
                    continue;
                const bool inDomain = kind == kDomainWindow;
                SCOPED_TRACE(PlaneBindings::Gesture(binding) +
                             (inDomain ? " in the domain window" : " in an image window"));
                BWindow* window = inDomain ? s.domainWindow : image;
                s.driver.Activate(window);
                s.Idle();
                const State before = read();
                s.driver.HoldModifiers(binding.modifiers);
                s.driver.PressKeyAt(binding.key, binding.byte);
                s.Idle();
                s.driver.HoldModifiers(0);
                s.Idle();
                const State after = read();
                int32 zoom = 0;
                if (binding.action == PlaneAction::kZoomIn)
                    zoom = 1;
                if (binding.action == PlaneAction::kZoomOut)
                    zoom = -1;
                EXPECT_EQ(after.domainZoom - before.domainZoom, inDomain ? zoom : 0);
                EXPECT_EQ(after.imageZoom - before.imageZoom, inDomain ? 0 : zoom);
                const float dx = binding.action == PlaneAction::kNudge ? binding.dx : 0;
                const float dy = binding.action == PlaneAction::kNudge ? binding.dy : 0;
                if (binding.action != PlaneAction::kZoomIn &&
                    binding.action != PlaneAction::kZoomOut) {
                    EXPECT_NEAR(after.domain.left, before.domain.left + dx, 2e-4);
                    EXPECT_NEAR(after.domain.top, before.domain.top + dy, 2e-4);
                }
                if (binding.action == PlaneAction::kShowKeys) {
                    EXPECT_TRUE(
                        s.driver.WaitFor([&] { return s.IsShowing(HelpWindow::kKeysTitle); }));
                    CloseBox(s, s.driver.FindWindow(HelpWindow::kKeysTitle),
                             HelpWindow::kKeysTitle);
                }
            }
        }
    });
}

TEST(DesktopWindows, AboutShowsTheVersionAndTheLicence)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Choose({"Misc", "About Vordane"});
        const std::string text = HelpText(s, HelpWindow::kAboutTitle);
        EXPECT_EQ(text.rfind(std::string("Vordane ") + kVordaneVersion + "\n", 0), 0u) << text;
        EXPECT_NE(text.find(kVordaneLicence), std::string::npos) << text;
        EXPECT_NE(text.find(kVordaneCopyright), std::string::npos) << text;
        EXPECT_NE(std::string(kVordaneVersion), "");
    });
}

// The list names the menus' Ctrl shortcuts too, from the command table the menus are built
// from, and Escape and Ctrl+W close it as its close box does.
TEST(DesktopWindows, TheKeysListHasTheMenuShortcutsAndClosesByKey)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Activate(s.domainWindow);
        s.Idle();
        s.driver.PressKeyAt(B_F1_KEY, B_FUNCTION_KEY);
        const std::string text = HelpText(s, HelpWindow::kKeysTitle);
        std::string shortcuts;
        for (const WindowCommand& row : WindowCommands::All()) {
            if (row.shortcut == 0)
                continue;
            shortcuts += row.shortcut;
            const std::string gesture = std::string("  Ctrl+") + row.shortcut + " ";
            const size_t at = text.find(gesture);
            ASSERT_NE(at, std::string::npos) << gesture << "in\n" << text;
            EXPECT_EQ(text.substr(at, text.find('\n', at) - at).find(row.label) ==
                          std::string::npos,
                      false)
                << row.label;
            // Listed under the windows it is offered in.
            const char* heading =
                row.windows == kBothPlaneWindows ? "In both windows" : "In the domain window";
            const size_t group = text.find(heading);
            ASSERT_NE(group, std::string::npos);
            EXPECT_GT(at, group) << gesture;
            EXPECT_EQ(text.find("\n\n", group) < at, false) << gesture << " under " << heading;
        }
        EXPECT_EQ(shortcuts, "NOQFS");

        BWindow* keys = s.driver.FindWindow(HelpWindow::kKeysTitle);
        ASSERT_NE(keys, nullptr);
        // The whole list shows, from its first line to its last.
        ASSERT_TRUE(keys->Lock());
        const BTextView* view = static_cast<HelpWindow*>(keys)->view;
        const float last =
            view->PointAt(view->TextLength() - 1).y + view->LineHeight(view->CountLines() - 1);
        const float top = view->Bounds().top;
        const float bottom = view->Bounds().bottom;
        keys->Unlock();
        EXPECT_EQ(top, 0) << "the list starts at the top";
        EXPECT_LE(last, bottom);
        for (const CloseKey& way : kCloseKeys) {
            SCOPED_TRACE(way.name);
            ReturningWindow::ShowAgain(keys);
            ASSERT_TRUE(s.driver.WaitFor([&] { return s.IsShowing(HelpWindow::kKeysTitle); }));
            s.driver.Activate(keys);
            s.Idle();
            s.driver.PressKey(way.byte, way.modifiers);
            EXPECT_TRUE(s.driver.WaitFor([&] { return !s.IsShowing(HelpWindow::kKeysTitle); }));
            EXPECT_EQ(s.driver.FindWindow(HelpWindow::kKeysTitle, 0), keys) << "kept, hidden";
        }
    });
}
