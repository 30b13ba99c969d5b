// The plane windows' mouse and keys beyond the seed's: the wheel and "+" (of either block)
// zoom in both windows as "=" and "-" do, and a drag with the middle button, or with Ctrl and
// the primary button, moves an image as its "Translate Domain" items do, also while it follows
// the domain.

#include "../support/ImageWindows.h"

#include "kit/interface/InterfaceDefs.h"

#include <cmath>
#include <functional>

using namespace image_test;

namespace {

constexpr const char* kSqrtTitle = "1: W = sqrt(Z)";
// A point of the plane view, in window coordinates, in both kinds of window.
const BPoint kInView(225, 245);

struct ZoomCase {
    const char* name;
    std::function<void(VordaneSession&, BWindow*)> act;
    int32 steps;
};

const ZoomCase kZoomCases[] = {
    {"=", [](VordaneSession& s, BWindow*) { s.driver.PressKey('='); }, 1},
    {"+ (Shift and =)", [](VordaneSession& s, BWindow*) { s.driver.PressKey('+', B_SHIFT_KEY); },
     1},
    {"keypad +", [](VordaneSession& s, BWindow*) { s.driver.PressKeyAt(B_KEYPAD_PLUS_KEY, '+'); },
     1},
    {"keypad -", [](VordaneSession& s, BWindow*) { s.driver.PressKeyAt(B_KEYPAD_MINUS_KEY, '-'); },
     -1},
    {"a wheel notch up",
     [](VordaneSession& s, BWindow* w) { s.driver.ScrollWheel(w, kInView, 0, -1); }, 1},
    {"a wheel notch down",
     [](VordaneSession& s, BWindow* w) { s.driver.ScrollWheel(w, kInView, 0, 1); }, -1},
    {"three notches down in one turn",
     [](VordaneSession& s, BWindow* w) { s.driver.ScrollWheel(w, kInView, 0, 3); }, -3},
    {"two half notches up, as a touchpad sends",
     [](VordaneSession& s, BWindow* w) {
         s.driver.ScrollWheel(w, kInView, 0, -0.5f);
         s.driver.ScrollWheel(w, kInView, 0, -0.5f);
     },
     1},
    {"half a notch up, then one down: the turn back starts afresh",
     [](VordaneSession& s, BWindow* w) {
         s.driver.ScrollWheel(w, kInView, 0, -0.5f);
         s.driver.ScrollWheel(w, kInView, 0, 1);
     },
     -1},
    {"a sideways turn",
     [](VordaneSession& s, BWindow* w) { s.driver.ScrollWheel(w, kInView, 2, 0); }, 0},
};

struct Zoom {
    int32 level;
    double pixelsPerUnit;
};

void ExpectZoomCases(VordaneSession& s, BWindow* window, const std::function<Zoom()>& read)
{
    for (const ZoomCase& c : kZoomCases) {
        SCOPED_TRACE(c.name);
        s.driver.Activate(window);
        s.Idle();
        const Zoom before = read();
        c.act(s, window);
        s.Idle();
        const Zoom after = read();
        EXPECT_EQ(after.level, before.level + c.steps);
        EXPECT_NEAR(after.pixelsPerUnit, before.pixelsPerUnit * std::pow(1.25, c.steps), 1e-9);
    }
}

// Drags across an image window from `from` by (dx, dy) with `buttons`, in two moves.
void DragImage(VordaneSession& s, BWindow* window, BPoint from, float dx, float dy, uint32 buttons)
{
    s.driver.Activate(window);
    s.Idle();
    s.driver.MouseDown(window, from, buttons);
    s.driver.MouseMoveTo(window, BPoint(from.x + dx / 2, from.y));
    s.Idle();
    s.driver.MouseMoveTo(window, BPoint(from.x + dx, from.y + dy));
    s.driver.MouseUp(window, BPoint(from.x + dx, from.y + dy));
    s.Idle();
}

// Whether every point of `moved` is that of `before` shifted by (re, im) units.
void ExpectMovedBy(const Record& moved, const Record& before, double re, double im)
{
    ASSERT_EQ(moved.points.size(), before.points.size());
    for (size_t i = 0; i < before.points.size(); i++) {
        ASSERT_NEAR(moved.points[i].x, before.points[i].x + re, 1e-4) << "point " << i;
        ASSERT_NEAR(moved.points[i].y, before.points[i].y + im, 1e-4) << "point " << i;
        ASSERT_NEAR(moved.vertices[i].x, before.vertices[i].x + re * 25, 2e-3) << "point " << i;
        ASSERT_NEAR(moved.vertices[i].y, before.vertices[i].y - im * 25, 2e-3) << "point " << i;
    }
}

// The image window other than `known` that maps the domain by the square root.
VordaneWindow* OtherSqrtWindow(VordaneSession& s, const VordaneWindow* known)
{
    VordaneWindow* found = nullptr;
    s.driver.WaitFor([&] {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            auto* window = dynamic_cast<VordaneWindow*>(be_app->WindowAt(i));
            if (window != nullptr && window != known && window->Lock()) {
                const bool ready = !window->IsHidden();
                window->Unlock();
                if (ready)
                    found = window;
            }
        }
        return found != nullptr;
    });
    return found;
}

} // namespace

TEST(DesktopInput, TheWheelAndBothPlusKeysZoomTheDomainAsTheZoomKeysDo)
{
    VordaneSession::Run([](VordaneSession& s) {
        ExpectZoomCases(s, s.domainWindow, [&] {
            const VordaneSession::Model model = s.DomainModel();
            return Zoom{model.zoomLevel, model.pixelsPerUnit};
        });
        // The zoom label follows the wheel as it follows the keys.
        EXPECT_EQ(s.MenuLabel(kZoomLabelCommand),
                  "Zoom level = " + std::to_string(s.DomainModel().zoomLevel));
    });
}

TEST(DesktopInput, TheWheelAndBothPlusKeysZoomAnImageAsTheZoomKeysDo)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", kSqrtTitle);
        ASSERT_NE(window, nullptr);
        ExpectZoomCases(s, window, [&] {
            const Record record = ReadRecord(window);
            return Zoom{record.zoomLevel, record.pixelsPerUnit};
        });
    });
}

TEST(DesktopInput, DraggingWithTheMiddleButtonOrCtrlMovesTheImageAsFarAsTheMouse)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", kSqrtTitle);
        ASSERT_NE(window, nullptr);
        const Record before = ReadRecord(window);

        // 50 pixels right and 25 up are 2 units along the real axis and 1 along the imaginary.
        DragImage(s, window, kInView, 50, -25, B_TERTIARY_MOUSE_BUTTON);
        const Record moved = ReadRecord(window);
        ExpectMovedBy(moved, before, 2, 1);
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, WindowPixelOf(moved, 2 + 2.19, 1 + 0.91)),
                                 kImageColour),
                  2)
            << "the image is drawn where it went";

        // A drag may start anywhere, on the image or beside it, and leave the view.
        s.driver.HoldModifiers(B_CONTROL_KEY);
        DragImage(s, window, BPoint(40, 400), -50, 125, B_PRIMARY_MOUSE_BUTTON);
        s.driver.HoldModifiers(0);
        ExpectMovedBy(ReadRecord(window), before, 0, -4);

        // The primary button alone and the secondary button move nothing.
        DragImage(s, window, kInView, 60, 60, B_PRIMARY_MOUSE_BUTTON);
        DragImage(s, window, kInView, 60, 60, B_SECONDARY_MOUSE_BUTTON);
        ExpectMovedBy(ReadRecord(window), before, 0, -4);
    });
}

TEST(DesktopInput, AnImageThatFollowsTheDomainKeepsWhereItWasDragged)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", kSqrtTitle);
        ASSERT_NE(window, nullptr);
        DragImage(s, window, kInView, 50, -25, B_TERTIARY_MOUSE_BUTTON);
        s.Choose({"Misc", "Follow Domain"});
        s.Keys({B_RIGHT_ARROW, B_RIGHT_ARROW, B_DOWN_ARROW});

        // A fresh mapping of the domain as it is now, moved as far, is what the window shows.
        ASSERT_TRUE(ChooseMenu(s, s.domainWindow, {"Transform", "z --> sqrt(z)"}));
        VordaneWindow* fresh = OtherSqrtWindow(s, window);
        ASSERT_NE(fresh, nullptr);
        ExpectMovedBy(ReadRecord(window), ReadRecord(fresh), 2, 1);
    });
}
