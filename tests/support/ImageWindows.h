#pragma once

// Image windows as a user meets them, for the tests of the mapping drivers and of the image
// windows: choosing menu items by their labels (a click on the bar, then on each item), answering
// alerts, and reading an image window's record and pixels. Builds on VordaneSession.

#include "VordaneSession.h"

#include "Alert.h"
#include "Button.h"
#include "MenuBar.h"
#include "PlaneMapping.h"
#include "Polygon.h"
#include "VordaneView.h"
#include "VordaneWindow.h"

#include <string>
#include <vector>

namespace image_test {

// The middle of a rectangle.
inline BPoint Middle(BRect r)
{
    return BPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Chooses a menu item of `window` as a user does: a click on the bar's item, then a click on
// each item of the path in the menu that opens. False when an item cannot be found. A choice
// that brings up an alert keeps its window busy until the alert is answered: then pass
// `settle` false, and answer the alert.
inline bool ChooseMenu(VordaneSession& s, BWindow* window, std::vector<std::string> path,
                       bool settle = true)
{
    if (path.empty() || !window->Lock())
        return false;
    BMenuBar* bar = dynamic_cast<BMenuBar*>(window->FindView("Menu Bar"));
    BMenu* menu = nullptr;
    BPoint where;
    if (bar != nullptr) {
        for (int32 i = 0; i < bar->CountItems(); i++) {
            BMenuItem* item = bar->ItemAt(i);
            if (path[0] == item->Label()) {
                where = Middle(bar->ConvertToWindow(item->Frame()));
                menu = item->Submenu();
            }
        }
    }
    window->Unlock();
    if (menu == nullptr)
        return false;
    s.driver.Activate(window);
    s.Idle();
    s.driver.Click(window, where);
    s.Idle();

    for (size_t level = 1; level < path.size(); level++) {
        BWindow* menuWindow = s.driver.FindWindow(menu->Name(), 2000000);
        if (menuWindow == nullptr || !window->Lock())
            return false;
        BMenu* next = nullptr;
        bool found = false;
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            if (path[level] == item->Label()) {
                where = Middle(item->Frame());
                next = item->Submenu();
                found = true;
                break;
            }
        }
        window->Unlock();
        if (!found)
            return false;
        s.driver.Click(menuWindow, where);
        if (settle || next != nullptr)
            s.Idle();
        menu = next;
        if (menu == nullptr && level + 1 < path.size())
            return false;
    }
    return true;
}

// Waits until a window has closed and is gone from the application's list. Waiting for idle
// loopers while a window is on its way out would look at that window as it goes.
inline bool WindowGone(VordaneSession& s, const BWindow* window)
{
    return s.driver.WaitFor([&] {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            if (be_app->WindowAt(i) == window)
                return false;
        }
        return true;
    });
}

// Closes a window with its close box, as a user does.
inline void CloseWindow(VordaneSession& s, BWindow* window)
{
    s.driver.Close(window);
    EXPECT_TRUE(WindowGone(s, window));
    s.Idle();
}

// The alert with that title, answered with its "OK" button; returns its text, or an empty
// string when no such alert came up.
inline std::string AnswerAlert(VordaneSession& s, const char* title, bigtime_t timeout = 5000000)
{
    auto* alert = dynamic_cast<BAlert*>(s.driver.FindWindow(title, timeout));
    if (alert == nullptr)
        return "";
    std::string text;
    BPoint where;
    bool found = false;
    if (alert->Lock()) {
        text = alert->Text();
        if (BButton* button = alert->ButtonAt(0)) {
            EXPECT_STREQ(button->Label(), "OK");
            where = Middle(button->ConvertToWindow(button->Bounds()));
            found = true;
        }
        EXPECT_EQ(alert->ButtonAt(1), nullptr);
        alert->Unlock();
    }
    if (found) {
        s.driver.Click(alert, where);
        EXPECT_TRUE(WindowGone(s, alert));
    }
    s.Idle();
    return text;
}

inline VordaneWindow* FindImage(VordaneSession& s, const char* title,
                                bigtime_t timeout = 5000000)
{
    return dynamic_cast<VordaneWindow*>(s.driver.FindWindow(title, timeout));
}

// Maps the domain through a Transform item and returns the image window that opens.
inline VordaneWindow* MapDomain(VordaneSession& s, const char* label, const char* title)
{
    EXPECT_TRUE(ChooseMenu(s, s.domainWindow, {"Transform", label})) << label;
    return FindImage(s, title);
}

// Maps an image again through its Transform menu.
inline VordaneWindow* MapImage(VordaneSession& s, VordaneWindow* source, const char* label,
                               const char* title)
{
    EXPECT_TRUE(ChooseMenu(s, source, {"Transform", label})) << label;
    return FindImage(s, title);
}

// A copy of an image window's record, read with the window locked.
struct Record {
    BPoint origin;
    double pixelsPerUnit = 0;
    int32 zoomLevel = 0;
    double gridPixels = 0;
    int32 transformCode = 0;
    int32 copies = 0;
    int32 iteration = 0;
    bool imageOutside = false;
    std::vector<BPoint> points;   // in units
    std::vector<BPoint> vertices; // of the outline, in pixels
    std::vector<BPoint> corners;  // in units
    BRect bounds;
};

inline Record ReadRecord(VordaneWindow* window)
{
    Record record;
    if (!window->Lock())
        return record;
    const VordaneView* view = window->view;
    record.origin = view->origin;
    record.pixelsPerUnit = view->pixelsPerUnit;
    record.zoomLevel = view->zoomLevel;
    record.gridPixels = view->gridPixels;
    record.transformCode = view->transformCode;
    record.copies = view->copies;
    record.iteration = view->iteration;
    record.imageOutside = view->imageOutside;
    record.points.assign(view->outlinePoints, view->outlinePoints + view->outlineCount);
    if (view->outline != nullptr) {
        record.vertices.assign(view->outline->Points(),
                               view->outline->Points() + view->outline->CountPoints());
    }
    record.corners.assign(view->cornerPoints, view->cornerPoints + view->cornerCount);
    record.bounds = view->Bounds();
    window->Unlock();
    return record;
}

// The pixel of the image view (window coordinates) where the complex number x + iy lies.
inline BPoint WindowPixelOf(const Record& record, double x, double y)
{
    const BPoint p = UnitToPixel(record.origin, record.pixelsPerUnit, x, y);
    return BPoint(p.x, p.y + VordaneSession::kViewTop);
}

// Whether some pixel within `radius` of `where` (window coordinates) has the colour.
inline bool ColourNear(VordaneSession& s, BWindow* window, BPoint where, rgb_color colour,
                       int radius = 2, int tolerance = 2)
{
    for (int dy = -radius; dy <= radius; dy++) {
        for (int dx = -radius; dx <= radius; dx++) {
            const BPoint p(std::round(where.x) + dx, std::round(where.y) + dy);
            if (ColourDistance(s.driver.Pixel(window, p), colour) <= tolerance)
                return true;
        }
    }
    return false;
}

constexpr rgb_color kImageColour = {220, 220, 0, 255};
constexpr rgb_color kBackgroundColour = {222, 222, 200, 255};

} // namespace image_test
