// Editing the domain as a user does: dragging its corners, the whole domain and the circle's
// handles, the arrow keys with their modifiers, and the zoom keys; with the corner read-outs
// of the constants window after each edit.

#include "../support/VordaneSession.h"

#include "kit/interface/InterfaceDefs.h"

#include <cmath>
#include <cstdio>

namespace {

// The start-up domain of a 450 by 450 view whose origin is (225, 225).
const BRect kStartDomain(285, 85, 365, 165);

void ExpectRect(BRect actual, BRect expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

// The read-out text of a complex number, as the constants window writes it.
std::string Readout(double re, double im)
{
    char text[64];
    snprintf(text, sizeof text, "%8.4f %c%8.4f i", re, im < 0 ? '-' : '+', im < 0 ? -im : im);
    return text;
}

} // namespace

TEST(DomainEditing, DraggingTheLowerRightCornerResizesTheRectangle)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Drag(BPoint(365, 165), {{BPoint(395, 205)}});
        ExpectRect(s.DomainModel().domainRect, BRect(285, 85, 395, 205));
        EXPECT_EQ(s.TopCorner(), "  2.4000 +  5.6000 i");
        EXPECT_EQ(s.BottomCorner(), "  6.8000 +  0.8000 i");
        // After the drag the whole view is drawn again: the new area is the domain's.
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(385, 195)), VordaneSession::kDomainColour), 1);
    });
}

TEST(DomainEditing, EachCornerFollowsTheMouse)
{
    struct Case {
        BPoint press;
        BPoint release;
        BRect result;
    };
    const Case cases[] = {
        {BPoint(363, 163), BPoint(380, 170), BRect(285, 85, 380, 170)}, // lower right
        {BPoint(363, 87), BPoint(370, 60), BRect(285, 60, 370, 165)},   // upper right
        {BPoint(287, 87), BPoint(270, 70), BRect(270, 70, 365, 165)},   // upper left
        {BPoint(286, 164), BPoint(300, 190), BRect(300, 85, 365, 190)}, // lower left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "press at " << c.press.x << ", " << c.press.y);
        VordaneSession::Run([&](VordaneSession& s) {
            s.Drag(c.press, {{c.release}});
            BRect domain = s.DomainModel().domainRect;
            ExpectRect(domain, c.result);
            EXPECT_EQ(s.TopCorner(),
                      Readout((c.result.left - 225) / 25, (225 - c.result.top) / 25));
            EXPECT_EQ(s.BottomCorner(),
                      Readout((c.result.right - 225) / 25, (225 - c.result.bottom) / 25));
        });
    }
}

TEST(DomainEditing, APressInsideAwayFromTheCornersMovesTheWholeDomain)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Two steps: the domain follows the mouse by its own moves, not by the press point.
        s.Drag(BPoint(300, 100), {{BPoint(310, 120), BPoint(370, 180)}, {BPoint(320, 130)}});
        ExpectRect(s.DomainModel().domainRect, BRect(305, 115, 385, 195));
        EXPECT_EQ(s.TopCorner(), "  3.2000 +  4.4000 i");
        EXPECT_EQ(s.BottomCorner(), "  6.4000 +  1.2000 i");
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(380, 190)), VordaneSession::kDomainColour), 1);
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(290, 95)), VordaneSession::kBackgroundColour),
                  1);
    });
}

TEST(DomainEditing, MovingTheCircleLeavesNoTraceWhereItWas)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Choose({"Misc", "Use Circle Shape"});
        // The circle inscribed in (285, 85, 365, 165): its pixels span [285, 366) by [85, 166).
        const double cx = 325.5, cy = 125.5, radius = 40.5;
        s.driver.Activate(s.domainWindow);
        s.Idle();
        s.driver.MouseDown(s.domainWindow, VordaneSession::InWindow(BPoint(325, 125)));
        // Well away, so that the circle no longer covers any of its old place.
        s.driver.MouseMoveTo(s.domainWindow, VordaneSession::InWindow(BPoint(175, 275)));
        EXPECT_TRUE(s.driver.WaitFor([&] {
            return ColourDistance(s.ViewPixel(BPoint(175, 275)), VordaneSession::kDomainColour) <=
                   1;
        })) << "the circle never followed the mouse";
        // While the button is held only the circle is painted, so its old place, edge pixels
        // included, shows the plain background until the release draws the view again.
        int traces = 0;
        for (int y = 85; y <= 165; y++) {
            for (int x = 285; x <= 365; x++) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) >= radius - 0.25)
                    continue;
                rgb_color colour = s.ViewPixel(BPoint(x, y));
                if (ColourDistance(colour, VordaneSession::kBackgroundColour) > 1 && traces++ < 5)
                    ADD_FAILURE() << "a trace at " << x << "," << y << ": " << int(colour.red)
                                  << " " << int(colour.green) << " " << int(colour.blue);
            }
        }
        EXPECT_EQ(traces, 0);
        s.driver.MouseUp(s.domainWindow, VordaneSession::InWindow(BPoint(175, 275)));
        s.Idle();
        ExpectRect(s.DomainModel().domainRect, BRect(135, 235, 215, 315));
    });
}

TEST(DomainEditing, APressOutsideTheDomainChangesNothing)
{
    VordaneSession::Run([](VordaneSession& s) {
        for (BPoint press : {BPoint(280, 100), BPoint(366, 166), BPoint(100, 400)})
            s.Drag(press, {{BPoint(press.x + 30, press.y + 30)}});
        ExpectRect(s.DomainModel().domainRect, kStartDomain, 0);
        EXPECT_EQ(s.TopCorner(), "  2.4000 +  5.6000 i");
    });
}

TEST(DomainEditing, TheDragIsClampedToTheView)
{
    VordaneSession::Run([](VordaneSession& s) {
        // The window is 450 wide: a release far to its right leaves the corner at the edge.
        s.Drag(BPoint(365, 165), {{BPoint(700, 200)}});
        ExpectRect(s.DomainModel().domainRect, BRect(285, 85, 450, 200));
    });
}

TEST(DomainEditing, ArrowKeysStepByAPixelOrFinerWithShiftAndOption)
{
    struct Case {
        uint32 key;
        uint32 modifiers;
        float dx;
        float dy;
    };
    const Case cases[] = {
        {B_RIGHT_ARROW, 0, 1, 0},
        {B_RIGHT_ARROW, B_SHIFT_KEY, 0.1f, 0},
        {B_RIGHT_ARROW, B_SHIFT_KEY | B_OPTION_KEY, 0.01f, 0},
        {B_RIGHT_ARROW, B_OPTION_KEY, 1, 0},
        {B_LEFT_ARROW, 0, -1, 0},
        {B_UP_ARROW, B_SHIFT_KEY, 0, -0.1f},
        {B_DOWN_ARROW, 0, 0, 1},
        {'x', 0, 0, 0},
    };
    VordaneSession::Run([&](VordaneSession& s) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
            BRect before = s.DomainModel().domainRect;
            s.Keys({c.key}, c.modifiers);
            BRect after = s.DomainModel().domainRect;
            ExpectRect(after, before.OffsetByCopy(c.dx, c.dy), 2e-4f);
            EXPECT_EQ(s.TopCorner(),
                      Readout(float((after.left - 225.0) / 25), float((225.0 - after.top) / 25)));
        }
    });
}

TEST(DomainEditing, ShiftRightArrowMovesTheReadoutsByFourThousandths)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Keys({B_RIGHT_ARROW}, B_SHIFT_KEY);
        EXPECT_EQ(s.TopCorner(), "  2.4040 +  5.6000 i");
        EXPECT_EQ(s.BottomCorner(), "  5.6040 +  2.4000 i");
    });
}

TEST(DomainEditing, ZoomingOutAndBackAnyNumberOfStepsGivesTheDomainBack)
{
    VordaneSession::Run([](VordaneSession& s) {
        const DomainShape start = s.DomainModel().shape;
        s.driver.Activate(s.domainWindow);
        s.Idle();
        int32 level = 0;
        // Far out the domain is far below a pixel; it is held in units, and so is not lost.
        for (int32 steps : {60, 70, 80, 100}) {
            SCOPED_TRACE(steps);
            for (; level > -steps; --level)
                s.driver.PressKey('-');
            s.Idle();
            EXPECT_EQ(s.DomainModel().shape.edges, start.edges);
            EXPECT_EQ(s.TopCorner(), "  2.4000 +  5.6000 i");
            EXPECT_EQ(s.BottomCorner(), "  5.6000 +  2.4000 i");
            for (; level < 0; ++level)
                s.driver.PressKey('=');
            s.Idle();
            const VordaneSession::Model back = s.DomainModel();
            EXPECT_EQ(back.zoomLevel, 0);
            EXPECT_EQ(back.domainRect, kStartDomain);
            EXPECT_EQ(back.shape.edges, start.edges);
            EXPECT_EQ(back.shape.Units(), start.Units());
            EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(300, 100)), VordaneSession::kDomainColour),
                      1);
            // An edit after the trip starts from the corners the read-outs show.
            s.Keys({B_RIGHT_ARROW});
            EXPECT_EQ(s.TopCorner(), "  2.4400 +  5.6000 i");
            s.Keys({B_LEFT_ARROW});
            EXPECT_EQ(s.TopCorner(), "  2.4000 +  5.6000 i");
            s.driver.Activate(s.domainWindow);
            s.Idle();
        }
    });
}

TEST(DomainEditing, ZoomScalesAboutTheOriginAndKeepsTheComplexCorners)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Keys({'='});
        VordaneSession::Model model = s.DomainModel();
        EXPECT_DOUBLE_EQ(model.pixelsPerUnit, 31.25);
        EXPECT_EQ(model.zoomLevel, 1);
        ExpectRect(model.domainRect, BRect(300, 50, 400, 150));
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = 1");
        // The read-outs are not rewritten by a zoom step, and still hold.
        EXPECT_EQ(s.TopCorner(), "  2.4000 +  5.6000 i");

        s.Keys({'-'});
        model = s.DomainModel();
        EXPECT_DOUBLE_EQ(model.pixelsPerUnit, 25);
        EXPECT_EQ(model.zoomLevel, 0);
        ExpectRect(model.domainRect, kStartDomain);
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = 0");

        s.Keys({'-', '-', '-'});
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = -3");
        EXPECT_EQ(s.DomainModel().zoomLevel, -3);
    });
}
