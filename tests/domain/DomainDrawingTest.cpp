// The drawn z-plane: marker colours at the domain's corners, grid circle colours at their
// radii, the grid figures of the constants window, and drawing that survives any zoom.

#include "../support/VordaneSession.h"

#include "kit/interface/InterfaceDefs.h"

#include <cmath>

namespace {

const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kGreen = {0, 255, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};
const rgb_color kPurple = {181, 0, 181, 255};

const rgb_color kCoarse = {0, 200, 255, 255};
const rgb_color kMiddle = {0, 200, 190, 255};
const rgb_color kFine = {200, 100, 250, 255};

// How well a pixel reads as `colour` laid over the background with some coverage: the
// coverage that fits best, and what is left over.
struct Fit {
    double coverage;
    double residual;
};

Fit FitOverBackground(rgb_color pixel, rgb_color colour)
{
    const rgb_color bg = VordaneSession::kBackgroundColour;
    const double p[3] = {double(pixel.red), double(pixel.green), double(pixel.blue)};
    const double b[3] = {double(bg.red), double(bg.green), double(bg.blue)};
    const double c[3] = {double(colour.red), double(colour.green), double(colour.blue)};
    double num = 0;
    double den = 0;
    for (int i = 0; i < 3; ++i) {
        num += (p[i] - b[i]) * (c[i] - b[i]);
        den += (c[i] - b[i]) * (c[i] - b[i]);
    }
    double alpha = den > 0 ? std::clamp(num / den, 0.0, 1.0) : 0;
    double residual = 0;
    for (int i = 0; i < 3; ++i)
        residual = std::max(residual, std::fabs(b[i] + alpha * (c[i] - b[i]) - p[i]));
    return {alpha, residual};
}

// The grid colour of the circle of radius r, read where it crosses the row 8 pixels below the
// origin, left of it: the circle runs nearly upright there and meets none of the grid's lines.
enum class Ring { None, Coarse, Middle, Fine };

Ring RingAt(VordaneSession& s, BPoint origin, float r)
{
    const float dy = 8;
    float x = origin.x - std::sqrt(r * r - dy * dy);
    Ring best = Ring::None;
    double bestCoverage = 0.4;
    for (float px = std::floor(x) - 1; px <= std::ceil(x) + 1; ++px) {
        rgb_color pixel = s.ViewPixel(BPoint(px, origin.y + dy));
        const std::pair<rgb_color, Ring> candidates[] = {
            {kCoarse, Ring::Coarse}, {kMiddle, Ring::Middle}, {kFine, Ring::Fine}};
        for (const auto& [colour, ring] : candidates) {
            Fit fit = FitOverBackground(pixel, colour);
            if (fit.residual <= 8 && fit.coverage > bestCoverage) {
                bestCoverage = fit.coverage;
                best = ring;
            }
        }
    }
    return best;
}

const char* Name(Ring ring)
{
    switch (ring) {
    case Ring::Coarse:
        return "(0, 200, 255)";
    case Ring::Middle:
        return "(0, 200, 190)";
    case Ring::Fine:
        return "(200, 100, 250)";
    default:
        return "background";
    }
}

} // namespace

TEST(DomainDrawing, TheCornersCarryTheMarkerColoursOfTheColourTable)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Rectangle (285, 85, 365, 165): the middle pixel of each 4 by 4 marker.
        EXPECT_EQ(s.ViewPixel(BPoint(285, 164)), kRed) << "lower left";
        EXPECT_EQ(s.ViewPixel(BPoint(364, 164)), kGreen) << "lower right";
        EXPECT_EQ(s.ViewPixel(BPoint(364, 86)), kBlue) << "upper right";
        EXPECT_EQ(s.ViewPixel(BPoint(286, 86)), kPurple) << "upper left";
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(325, 125)), VordaneSession::kDomainColour), 1);

        s.Choose({"Misc", "Use Circle Shape"});
        // Circle in the same square: its bottom, right, top and left points.
        EXPECT_EQ(s.ViewPixel(BPoint(326, 164)), kRed) << "bottom point";
        EXPECT_EQ(s.ViewPixel(BPoint(364, 124)), kGreen) << "right point";
        EXPECT_EQ(s.ViewPixel(BPoint(324, 86)), kBlue) << "top point";
        EXPECT_EQ(s.ViewPixel(BPoint(286, 126)), kPurple) << "left point";
        EXPECT_NE(s.ViewPixel(BPoint(364, 164)), kGreen) << "no marker at the square's corner";
    });
}

TEST(DomainDrawing, GridCirclesAtZoomZeroAreCoarseAndFortyPixelsApart)
{
    VordaneSession::Run([](VordaneSession& s) {
        const BPoint origin(225, 225);
        // Circles up to 200 pixels cross the row inside the view.
        for (float r = 40; r <= 200; r += 40) {
            EXPECT_STREQ(Name(RingAt(s, origin, r)), Name(Ring::Coarse)) << "radius " << r;
            EXPECT_STREQ(Name(RingAt(s, origin, r - 20)), Name(Ring::None)) << "radius " << r - 20;
        }
        // The axes and diagonals through the origin are blue.
        EXPECT_EQ(s.ViewPixel(BPoint(225, 400)), kBlue);
        EXPECT_EQ(s.ViewPixel(BPoint(20, 225)), kBlue);
    });
}

TEST(DomainDrawing, GridCirclesAtZoomFourAlternateByLevel)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Keys({'=', '=', '=', '='});
        const BPoint origin(225, 225);
        float spacing = float(25 * std::pow(1.25, 4) * 40 / 25 / 4); // about 24.41
        for (int n = 1; n <= 9; ++n) {
            Ring expected = (n >= 4 && n % 3 == 1) ? Ring::Coarse : Ring::Middle;
            EXPECT_STREQ(Name(RingAt(s, origin, n * spacing)), Name(expected)) << "circle " << n;
        }
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   24.41");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  0.4000");
    });
}

TEST(DomainDrawing, TheGridFiguresFollowTheActiveDomainWindowOnly)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Activate(s.domainWindow);
        s.Idle();
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   40.00");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  1.6000");

        // Another window (an image window, say) puts its own figures there.
        s.driver.Activate(s.dataWindow);
        s.Idle();
        ASSERT_TRUE(s.dataWindow->Lock());
        s.app->dataWindow->DrawPixels(12);
        s.app->dataWindow->DrawGridSize(0.5f);
        s.dataWindow->Unlock();
        // Resizing redraws the domain view while it is not active: the figures stay.
        s.driver.Resize(s.domainWindow, 500, 480);
        s.Idle();
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   12.00");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  0.5000");

        s.driver.Activate(s.domainWindow);
        s.Idle();
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   40.00");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  1.6000");
    });
}

TEST(DomainDrawing, LosingActivationLeavesTheGridFiguresToTheNewActiveWindow)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Activate(s.domainWindow);
        s.Idle();
        // The figures another window (an image window, say) puts there as it becomes active,
        // while the domain window is still handling its own deactivation.
        ASSERT_TRUE(s.dataWindow->Lock());
        s.app->dataWindow->DrawPixels(12);
        s.dataWindow->Unlock();
        s.driver.Activate(s.dataWindow);
        s.Idle();
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   12.00");
    });
}

TEST(DomainDrawing, ResizingKeepsTheDomainsComplexCorners)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Resize(s.domainWindow, 550, 570);
        s.Idle();
        VordaneSession::Model model = s.DomainModel();
        EXPECT_EQ(model.origin, BPoint(275, 275));
        EXPECT_EQ(model.domainRect, BRect(335, 135, 415, 215));
        s.Keys({B_RIGHT_ARROW});
        EXPECT_EQ(s.TopCorner(), "  2.4400 +  5.6000 i");
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(375, 175)), VordaneSession::kDomainColour), 1);
    });
}

TEST(DomainDrawing, ZoomedOutSixtyStepsTheGridIsDrawnAndZoomingBackRestoresIt)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Activate(s.domainWindow);
        s.Idle();
        for (int i = 0; i < 60; ++i)
            s.driver.PressKey('-');
        s.Idle();
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = -60");
        // The spacing is far below a pixel: the figures say so, and the view is covered by
        // circles a pixel or so apart instead of billions of them.
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "    0.00");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  1.6000");
        EXPECT_STREQ(Name(RingAt(s, BPoint(225, 225), 100)), Name(Ring::Coarse));

        for (int i = 0; i < 60; ++i)
            s.driver.PressKey('=');
        s.Idle();
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = 0");
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   40.00");
        EXPECT_STREQ(Name(RingAt(s, BPoint(225, 225), 80)), Name(Ring::Coarse));
        EXPECT_STREQ(Name(RingAt(s, BPoint(225, 225), 100)), Name(Ring::None));
    });
}

TEST(DomainDrawing, ThousandsOfStepsInOrOutLeaveTheProgramWorking)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Activate(s.domainWindow);
        s.Idle();
        // Far enough for the scale to overflow to infinity, then to underflow to zero.
        for (int i = 0; i < 4000; ++i)
            s.driver.PressKey('=');
        s.Idle();
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = 4000");
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "     inf");
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(100, 300)), VordaneSession::kBackgroundColour),
                  1);
        EXPECT_EQ(s.ViewPixel(BPoint(225, 400)), kBlue) << "the axes are still drawn";

        for (int i = 0; i < 8000; ++i)
            s.driver.PressKey('-');
        s.Idle();
        EXPECT_EQ(s.MenuLabel(260), "Zoom level = -4000");
        EXPECT_EQ(s.ViewPixel(BPoint(225, 400)), kBlue);

        // The rest of the window still answers.
        s.Choose({"Misc", "Use Circle Shape"});
        EXPECT_EQ(s.MenuLabel(251), "Use Rectangle Shape");
    });
}

TEST(DomainDrawing, AReversedDomainStaysUsable)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Drag the lower right corner past the upper left one: the rectangle stays reversed.
        s.Drag(BPoint(365, 165), {{BPoint(250, 60)}});
        EXPECT_EQ(s.DomainModel().domainRect, BRect(285, 85, 250, 60));
        // A reversed rectangle holds no point: a press where it was does nothing.
        s.Drag(BPoint(270, 70), {{BPoint(300, 100)}});
        EXPECT_EQ(s.DomainModel().domainRect, BRect(285, 85, 250, 60));
        // Keys, zoom and the translate items still move it.
        s.Keys({B_DOWN_ARROW, '=', '-'});
        s.Choose({"Misc", "Translate Domain", "+2Pi"});
        BRect moved = s.DomainModel().domainRect;
        EXPECT_NEAR(moved.left, 285 + 157.0796, 1e-2);
        EXPECT_NEAR(moved.bottom, 61, 1e-3);
        s.Choose({"Misc", "Use Circle Shape"});
        s.Choose({"Misc", "Use Rectangle Shape"});
    });
}

TEST(DomainDrawing, AZeroSizeDomainIsStillAHandle)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Drag(BPoint(365, 165), {{BPoint(285, 85)}});
        EXPECT_EQ(s.DomainModel().domainRect, BRect(285, 85, 285, 85));
        s.Choose({"Misc", "Use Circle Shape"});
        EXPECT_EQ(s.DomainModel().domainRect, BRect(285, 85, 285, 85));
        // Its one pixel is the bottom point's zone: dragging it grows the circle.
        s.Drag(BPoint(285, 85), {{BPoint(295, 95)}});
        BRect grown = s.DomainModel().domainRect;
        EXPECT_EQ(grown, BRect(285, 85, 295, 95));
        EXPECT_LE(ColourDistance(s.ViewPixel(BPoint(290, 90)), VordaneSession::kDomainColour), 1);
    });
}
