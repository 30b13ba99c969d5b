#pragma once

// Image windows as a user meets them, for the tests of the mapping drivers and of the image
// windows: choosing menu items whose choice brings up an alert, answering alerts, closing
// windows, and reading an image window's record and pixels. Builds on VordaneSession.

#include "VordaneSession.h"

#include "common/KitGeometry.h"
#include "constants/FormulaDialog.h"
#include "core/UnitScale.h"
#include "image/VordaneView.h"
#include "image/VordaneWindow.h"
#include "kit/interface/Alert.h"
#include "kit/interface/MenuWindow.h"

#include <string>
#include <vector>

namespace image_test {

// Chooses a menu item of `window` by its labels from the bar down, as a user does. A choice
// that brings up an alert keeps its window busy until the alert is answered: then pass
// `settle` false, which clicks the last item without waiting for the windows to be idle, and
// answer the alert.
inline bool ChooseMenu(VordaneSession& s, BWindow* window, const std::vector<std::string>& path,
                       bool settle = true)
{
    // Image windows open on top of each other; the user brings the one to use to the front.
    s.driver.Activate(window);
    s.Idle();
    if (settle)
        return s.widgets.ChooseMenuItem(window, path);
    if (path.size() < 2 || !s.widgets.OpenMenu(window, path[0].c_str()))
        return false;
    for (size_t i = 1; i < path.size(); i++) {
        MenuWindow* menuWindow = s.widgets.OpenMenuWindow(window, static_cast<int32>(i - 1));
        BPoint where;
        if (!s.widgets.MenuItemPoint(menuWindow, path[i].c_str(), &where))
            return false;
        if (i + 1 < path.size()) {
            s.driver.MouseMoveTo(menuWindow, where);
            s.Idle();
        } else {
            s.driver.Click(menuWindow, where);
        }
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

// The text of the alert with that title, which must have the single button "OK", answered
// with that button; an empty string when no such alert came up.
inline std::string AnswerAlert(VordaneSession& s, const char* title, bigtime_t timeout = 5000000)
{
    auto* alert = dynamic_cast<BAlert*>(s.driver.FindWindow(title, timeout));
    if (alert == nullptr || !alert->Lock())
        return "";
    const std::string text = alert->Text();
    EXPECT_NE(alert->ButtonAt(0), nullptr);
    EXPECT_EQ(alert->ButtonAt(1), nullptr);
    alert->Unlock();
    EXPECT_TRUE(s.widgets.AnswerAlert(title, "OK", timeout));
    s.Idle();
    return text;
}

inline VordaneWindow* FindImage(VordaneSession& s, const char* title, bigtime_t timeout = 5000000)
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

// The "Formula..." dialog of a plane window, titled by that window's title, once it is open.
inline FormulaDialog* FindFormulaDialog(VordaneSession& s, BWindow* source)
{
    std::string title = FormulaDialog::kTitlePrefix;
    if (source->Lock()) {
        title += source->Title();
        source->Unlock();
    }
    return dynamic_cast<FormulaDialog*>(s.driver.FindWindow(title.c_str()));
}

// Types a formula over the text of the "Formula" dialog's field and clicks OK, as a user does.
inline void EnterFormula(VordaneSession& s, FormulaDialog* dialog, const char* formula)
{
    s.driver.Activate(dialog);
    s.Idle();
    ASSERT_TRUE(dialog->Lock());
    dialog->field->MakeFocus(true);
    dialog->field->SelectAll();
    dialog->Unlock();
    s.driver.Type(formula);
    s.Idle();
    ASSERT_TRUE(s.widgets.ClickButton(dialog, "OK"));
    s.Idle();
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
    const ImageRecord& image = view->Image();
    record.origin = ToKit(image.origin);
    record.pixelsPerUnit = image.pixelsPerUnit;
    record.zoomLevel = view->zoomLevel;
    record.gridPixels = view->gridPixels;
    record.transformCode = static_cast<int32>(image.map.Code());
    record.copies = image.copies;
    record.iteration = image.iteration;
    record.imageOutside = image.imageOutside;
    ToKit(image.outlinePoints, image.outlineCount, &record.points);
    if (image.outline)
        record.vertices = ToKit(*image.outline);
    ToKit(image.cornerPoints, image.cornerCount, &record.corners);
    record.bounds = view->Bounds();
    window->Unlock();
    return record;
}

// The pixel of the image view (window coordinates) where the complex number x + iy lies.
inline BPoint WindowPixelOf(const Record& record, double x, double y)
{
    const PlanePoint p = UnitScale(FromKit(record.origin), record.pixelsPerUnit).ToPixel(x, y);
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
