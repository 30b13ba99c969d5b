#pragma once

// Vordane as a user meets it: the whole application started on the headless display, with its
// "Data", "Debug" and "Vordane, Z-plane" windows, and a driver that acts on them as a user
// would. A test hands a body to VordaneSession::Run; the body runs in a thread of its own
// while the application's loop runs in the main thread, and the application is asked to quit
// when the body returns.

#include "app/VordaneApplication.h"
#include "common/KitGeometry.h"
#include "constants/DataWindow.h"
#include "domain/MathView.h"
#include "domain/MathWindow.h"
#include "kit/testing/HeadlessDriver.h"
#include "kit/testing/WidgetDriver.h"
#include "log/DebugWindow.h"

#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"
#include "kit/interface/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// How near two colours are: the largest difference of a channel.
inline int ColourDistance(rgb_color a, rgb_color b)
{
    int dr = std::abs(int(a.red) - int(b.red));
    int dg = std::abs(int(a.green) - int(b.green));
    int db = std::abs(int(a.blue) - int(b.blue));
    return std::max(dr, std::max(dg, db));
}

class VordaneSession {
public:
    static constexpr const char* kDomainTitle = "Vordane, Z-plane";
    static constexpr const char* kDataTitle = "Data";
    static constexpr const char* kLogTitle = "Debug";
    // The domain view starts 20 pixels below the window's top, under the menu bar.
    static constexpr float kViewTop = 20;
    static constexpr rgb_color kBackgroundColour = {222, 222, 200, 255};
    static constexpr rgb_color kDomainColour = {220, 220, 0, 255};

    static void Run(const std::function<void(VordaneSession&)>& body, int32 screenWidth = 1280,
                    int32 screenHeight = 1024)
    {
        ASSERT_TRUE(HeadlessDriver::UseHeadless(screenWidth, screenHeight));
        VordaneApplication* application = new VordaneApplication();
        VordaneSession session(application);
        HeadlessDriver::RunApplication(application, [&] {
            session.Begin();
            if (!::testing::Test::HasFatalFailure())
                body(session);
        });
        delete application;
    }

    HeadlessDriver driver;
    WidgetDriver widgets{driver};
    VordaneApplication* app;
    BWindow* domainWindow = nullptr;
    BWindow* dataWindow = nullptr;
    BWindow* logWindow = nullptr;

    void Idle() { ASSERT_TRUE(driver.WaitUntilIdle()); }

    // Chooses an item of the domain window's menus, by the labels from the bar down.
    void Choose(const std::vector<std::string>& labels)
    {
        ASSERT_TRUE(widgets.ChooseMenuItem(domainWindow, labels)) << labels.back();
        Idle();
    }

    // Whether a window is on the screen: it exists and is not hidden.
    bool IsShowing(const char* title)
    {
        BWindow* window = driver.FindWindow(title, 0);
        if (!window || !window->Lock())
            return false;
        bool showing = !window->IsHidden();
        window->Unlock();
        return showing;
    }

    // The text of a string view or text view of a window, read with the window locked.
    std::string Text(BWindow* window, const char* viewName)
    {
        std::string text;
        if (!window->Lock())
            return "(window gone)";
        BView* view = window->FindView(viewName);
        if (auto* stringView = dynamic_cast<BStringView*>(view))
            text = stringView->Text();
        else if (auto* textView = dynamic_cast<BTextView*>(view))
            text = textView->Text();
        else
            text = "(no such view)";
        window->Unlock();
        return text;
    }

    std::string TopCorner() { return Text(dataWindow, "topCorner"); }
    std::string BottomCorner() { return Text(dataWindow, "botCorner"); }
    std::string LogText() { return Text(logWindow, "DebugView"); }

    // A copy of the domain model, read with the domain window locked.
    struct Model {
        BPoint origin;
        BRect domainRect;
        double pixelsPerUnit;
        int32 zoomLevel;
        double gridPixels;
        bool isRectangle;
        // The whole shape, as the mapping reads it.
        DomainShape shape;
    };
    Model DomainModel()
    {
        Model model{};
        EXPECT_TRUE(domainWindow->Lock());
        MathView* view = app->mathWindow->domainView;
        const DomainShape& shape = view->Shape();
        model = {ToKit(shape.origin),
                 ToKit(shape.Pixels()),
                 shape.pixelsPerUnit,
                 view->zoomLevel,
                 view->gridPixels,
                 shape.isRectangle,
                 shape};
        domainWindow->Unlock();
        return model;
    }

    // The label of the item with that code in the domain window's "Misc" menu.
    std::string MenuLabel(uint32 code)
    {
        std::string label = "(no such item)";
        EXPECT_TRUE(domainWindow->Lock());
        BMenu* misc = app->mathWindow->domainView->miscMenu;
        if (BMenuItem* item = misc ? misc->FindItem(code) : nullptr)
            label = item->Label();
        domainWindow->Unlock();
        return label;
    }

    BRect Frame(BWindow* window)
    {
        BRect frame;
        if (window->Lock()) {
            frame = window->Frame();
            window->Unlock();
        }
        return frame;
    }

    // Points of the domain view, in the window's coordinates.
    static BPoint InWindow(BPoint viewPoint) { return BPoint(viewPoint.x, viewPoint.y + kViewTop); }
    rgb_color ViewPixel(BPoint viewPoint)
    {
        return driver.Pixel(domainWindow, InWindow(viewPoint));
    }

    // One step of a drag: where the mouse goes, and a view point that turns the domain's
    // colour once the view has followed it there.
    struct Step {
        BPoint to;
        BPoint probe = BPoint(-1, -1);
    };

    // Presses at `from`, moves through the steps and releases at the last point, all in view
    // coordinates. The view polls the mouse itself, a tenth of a second a step; a step with a
    // probe is held until the view has painted the domain there, so the view sees it.
    void Drag(BPoint from, std::initializer_list<Step> steps)
    {
        driver.Activate(domainWindow);
        Idle();
        driver.MouseDown(domainWindow, InWindow(from));
        BPoint last = from;
        for (const Step& step : steps) {
            driver.MouseMoveTo(domainWindow, InWindow(step.to));
            last = step.to;
            if (step.probe.x >= 0) {
                EXPECT_TRUE(driver.WaitFor([&] {
                    return ColourDistance(ViewPixel(step.probe), kDomainColour) <= 2;
                })) << "the view never followed the mouse to "
                    << step.to.x << ", " << step.to.y;
            }
        }
        driver.MouseUp(domainWindow, InWindow(last));
        Idle();
    }

    // Key presses to the domain window, with modifier keys held throughout.
    void Keys(std::initializer_list<uint32> keys, uint32 modifiers = 0)
    {
        driver.Activate(domainWindow);
        Idle();
        driver.HoldModifiers(modifiers);
        for (uint32 key : keys)
            driver.PressKey(key);
        Idle();
        driver.HoldModifiers(0);
    }

private:
    explicit VordaneSession(VordaneApplication* application) : app(application) {}

    void Begin()
    {
        domainWindow = driver.FindWindow(kDomainTitle);
        dataWindow = driver.FindWindow(kDataTitle);
        logWindow = driver.FindWindow(kLogTitle);
        ASSERT_NE(domainWindow, nullptr);
        ASSERT_NE(dataWindow, nullptr);
        ASSERT_NE(logWindow, nullptr);
        Idle();
    }
};
