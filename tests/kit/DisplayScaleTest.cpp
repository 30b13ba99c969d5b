// The scale a display draws at: where it comes from (VORDANE_SCALE, Xft.dpi), how frames and
// positions cross between units and pixels, and the painter drawing the picture of scale 1
// made larger at the surface's resolution.

#include "PainterCanvas.h"

#include "kit/display/DisplayScale.h"
#include "kit/interface/Font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace painter_test;

TEST(DisplayScale, FactorsComeFromTheEnvironmentAndTheResourceDatabase)
{
    struct Case {
        const char* text;
        bool valid;
        float factor;
    };
    for (const Case& c :
         {Case{"2", true, 2}, Case{" 1.5 ", true, 1.5f}, Case{"1", true, 1}, Case{"4", true, 4},
          Case{"", false, 0}, Case{"two", false, 0}, Case{"2x", false, 0}, Case{"0.5", false, 0},
          Case{"9", false, 0}, Case{"nan", false, 0}, Case{"inf", false, 0}}) {
        float factor = -1;
        EXPECT_EQ(DisplayScale::Parse(c.text, &factor), c.valid) << c.text;
        if (c.valid) {
            EXPECT_FLOAT_EQ(factor, c.factor) << c.text;
        }
    }

    ::setenv("VORDANE_SCALE", "2", 1);
    float factor = 0;
    EXPECT_TRUE(DisplayScale::FromEnvironment(&factor));
    EXPECT_FLOAT_EQ(factor, 2);
    ::setenv("VORDANE_SCALE", "", 1);
    EXPECT_FALSE(DisplayScale::FromEnvironment(&factor));
    ::unsetenv("VORDANE_SCALE");
    EXPECT_FALSE(DisplayScale::FromEnvironment(&factor));

    // Xft.dpi over 96, in quarters, never below 1.
    for (auto [dpi, expected] : {std::pair<double, float>{96, 1},
                                 {192, 2},
                                 {144, 1.5f},
                                 {120, 1.25f},
                                 {100, 1},
                                 {72, 1},
                                 {288, 3},
                                 {1000, 4},
                                 {0, 1}})
        EXPECT_FLOAT_EQ(DisplayScale::FromDpi(dpi), expected) << dpi;

    double dpi = 0;
    EXPECT_TRUE(DisplayScale::DpiFromResources(
        "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n*customization:\t-color\n", &dpi));
    EXPECT_DOUBLE_EQ(dpi, 192);
    // The last line naming it counts, as for the resource manager; others are not it.
    EXPECT_TRUE(DisplayScale::DpiFromResources("Xft.dpi: 96\nXft.dpi:   144", &dpi));
    EXPECT_DOUBLE_EQ(dpi, 144);
    for (const char* none : {"", "Xft.dpix:\t192\n", "Xft.dpi:\n", "Xft.dpi:\tlots\n",
                             "Xterm*Xft.dpi 192\n", "Emacs.font: mono\n"}) {
        dpi = -1;
        EXPECT_FALSE(DisplayScale::DpiFromResources(none, &dpi)) << none;
    }
    EXPECT_FALSE(DisplayScale::DpiFromResources(nullptr, &dpi));
}

TEST(DisplayScale, FramesAndPositionsCrossBetweenUnitsAndPixels)
{
    // At 1 nothing changes, fractions included.
    DisplayScale one(1);
    BRect odd(10.5f, 3, 200.25f, 99);
    EXPECT_EQ(one.ToDisplay(odd), odd);
    EXPECT_EQ(one.FromDisplay(odd), odd);
    EXPECT_EQ(one.PointFromDisplay(BPoint(3.5f, 7)), BPoint(3.5f, 7));

    DisplayScale two(2);
    // A 451 x 471 window at (100, 80) is 902 x 942 pixels at (200, 160).
    BRect frame(100, 80, 550, 550);
    EXPECT_EQ(two.ToDisplay(frame), BRect(200, 160, 1101, 1101));
    EXPECT_EQ(two.FromDisplay(two.ToDisplay(frame)), frame);
    EXPECT_EQ(two.Pixels(frame.Width()), 902);
    // Both pixels of a unit fall in it.
    EXPECT_EQ(two.PointFromDisplay(BPoint(60, 41)), BPoint(30, 20));
    EXPECT_EQ(two.PointToDisplay(BPoint(30, 20)), BPoint(60, 40));

    // At a fraction, frames from the display come back to the same pixels, and every unit's
    // first pixel falls in it.
    DisplayScale half(1.5f);
    BRect shown(301, 151, 977, 860);
    EXPECT_EQ(half.ToDisplay(half.FromDisplay(shown)), shown);
    for (float unit = 0; unit < 20; unit++) {
        BPoint pixel = half.PointToDisplay(BPoint(unit, unit));
        EXPECT_EQ(half.PointFromDisplay(pixel), BPoint(unit, unit)) << unit;
    }
    // Out of range and nonsense factors are held to what a display can use.
    EXPECT_FLOAT_EQ(DisplayScale(0).Factor(), 1);
    EXPECT_FLOAT_EQ(DisplayScale(100).Factor(), 4);
    EXPECT_FLOAT_EQ(DisplayScale(std::nanf("")).Factor(), 1);
}

TEST(DisplayScale, ThePainterAtTwoDrawsThePictureOfOneTwiceAsLarge)
{
    // Shapes on whole units: every pixel at scale 2 is the pixel of its unit at scale 1.
    using Draw = std::function<void(Painter&)>;
    const std::pair<const char*, Draw> shapes[] = {
        {"FillRect", [](Painter& p) { p.FillRect(BRect(3, 4, 20, 9), kRed); }},
        {"StrokeRect", [](Painter& p) { p.StrokeRect(BRect(2, 2, 30, 25), kBlue); }},
        {"StrokeRect pen 3", [](Painter& p) { p.StrokeRect(BRect(6, 5, 28, 22), kBlack, 3); }},
        {"StrokeLine",
         [](Painter& p) {
             p.StrokeLine(BPoint(1, 12), BPoint(33, 12), kBlack);
             p.StrokeLine(BPoint(17, 1), BPoint(17, 27), kRed, 3);
         }},
        {"FillPolygon",
         [](Painter& p) {
             const BPoint square[] = {BPoint(4.5f, 4.5f), BPoint(14.5f, 4.5f), BPoint(14.5f, 20.5f),
                                      BPoint(4.5f, 20.5f)};
             p.FillPolygon(square, 4, kBlue);
         }},
        {"origin and clip",
         [](Painter& p) {
             p.SetOrigin(BPoint(5, 3));
             p.SetClip(BRect(7, 6, 25, 18));
             p.FillRect(BRect(0, 0, 40, 40), kRed);
         }},
    };
    for (const auto& [name, draw] : shapes) {
        Canvas small(36, 30);
        Canvas large(72, 60);
        {
            Painter one(small.Surface());
            Painter two(large.Surface(), 2);
            draw(one);
            draw(two);
        }
        int differences = 0;
        for (int y = 0; y < large.Height(); y++) {
            for (int x = 0; x < large.Width(); x++)
                differences += large.At(x, y) != small.At(x / 2, y / 2);
        }
        EXPECT_EQ(differences, 0) << name;
        EXPECT_FALSE(small.Painted().empty()) << name;
    }
}

TEST(DisplayScale, OneUnitLinesAndTextGrowWithTheScale)
{
    // A one-unit line of many short edges (drawn pixel by pixel) covers two rows at 2.
    std::vector<BPoint> points;
    for (int i = 0; i <= 20; i++)
        points.push_back(BPoint(4 + i, 10));
    Canvas line(72, 60);
    {
        Painter painter(line.Surface(), 2);
        painter.StrokePolygon(points.data(), static_cast<int32_t>(points.size()), false, kBlack);
    }
    for (int x = 12; x < 44; x++) {
        EXPECT_EQ(line.At(x, 19), kWhite) << x;
        EXPECT_EQ(line.At(x, 20), kBlack) << x;
        EXPECT_EQ(line.At(x, 21), kBlack) << x;
        EXPECT_EQ(line.At(x, 22), kWhite) << x;
    }

    // Text is twice as tall and wide, standing on the doubled base line, with the same
    // advance in units.
    BFont font;
    Canvas small(120, 40);
    Canvas large(240, 80);
    float smallWidth;
    float largeWidth;
    {
        Painter one(small.Surface());
        Painter two(large.Surface(), 2);
        smallWidth = one.DrawString("Hexagon", 7, BPoint(10, 25), font, kBlack);
        largeWidth = two.DrawString("Hexagon", 7, BPoint(10, 25), font, kBlack);
    }
    EXPECT_FLOAT_EQ(largeWidth, smallWidth);
    Ink a = InkOf(small);
    Ink b = InkOf(large);
    ASSERT_GE(a.bottom, a.top);
    const int smallHeight = a.bottom - a.top + 1;
    const int largeHeight = b.bottom - b.top + 1;
    EXPECT_NEAR(largeHeight, 2 * smallHeight, 2);
    EXPECT_NEAR(b.right - b.left + 1, 2 * (a.right - a.left + 1), 3);
    // Rows 0 .. 25 of units are rows 0 .. 51 of pixels: capitals stand on the last of them.
    EXPECT_NEAR(b.bottom, 2 * a.bottom + 1, 2);
    EXPECT_NEAR(b.left, 2 * a.left, 2);
}
