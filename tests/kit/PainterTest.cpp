#include "PainterCanvas.h"

#include "kit/interface/Painter.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace painter_test;

TEST(Painter, FillRectPaintsExactlyTheInclusiveBlock)
{
    // The domain view's marker: FillRect(BRect(L - 1, B - 2, L + 2, B + 1)) is a 4 x 4 block.
    Canvas canvas(20, 20);
    Painter painter(canvas.Surface());
    const float L = 7, B = 9;
    painter.FillRect(BRect(L - 1, B - 2, L + 2, B + 1), kRed);
    EXPECT_EQ(canvas.Painted(), Block(6, 7, 9, 10));
    for (auto [x, y] : Block(6, 7, 9, 10))
        EXPECT_EQ(canvas.At(x, y), kRed) << x << "," << y;
}

TEST(Painter, RectanglesRoundToWholePixels)
{
    struct Case {
        BRect rect;
        BPoint origin;
        std::vector<std::pair<int, int>> expected;
    };
    // A marker around a centre that falls between pixels (mx = 10.5) still covers 4 x 4, a
    // rectangle of width 0 is one column, and the origin shifts everything.
    const Case cases[] = {
        {BRect(9.5f, 3, 12.5f, 6), BPoint(0, 0), Block(10, 3, 13, 6)},
        {BRect(4, 2, 4, 8), BPoint(0, 0), Block(4, 2, 4, 8)},
        {BRect(0, 0, 0, 0), BPoint(0, 0), Block(0, 0, 0, 0)},
        {BRect(1, 1, 3, 2), BPoint(5, 7), Block(6, 8, 8, 9)},
        {BRect(-5, -5, 2, 2), BPoint(0, 0), Block(0, 0, 2, 2)},
        {BRect(3, 3, 2, 5), BPoint(0, 0), {}},
        {BRect(kNaN, 0, 5, 5), BPoint(0, 0), {}},
        {BRect(0, 0, kInfinity, 5), BPoint(0, 0), {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16);
        Painter painter(canvas.Surface());
        painter.SetOrigin(c.origin);
        painter.FillRect(c.rect, kBlack);
        EXPECT_EQ(canvas.Painted(), c.expected)
            << c.rect.left << " " << c.rect.top << " " << c.rect.right << " " << c.rect.bottom;
    }
}

TEST(Painter, StrokeRectPaintsTheOuterRingOfTheFilledBlock)
{
    struct Case {
        BRect rect;
        float penSize;
        int out;   // how far the ring reaches outside the block
        int width; // the ring's width
    };
    const Case cases[] = {
        {BRect(3, 4, 12, 10), 1, 0, 1},
        {BRect(3, 4, 12, 10), 0, 0, 1},
        {BRect(3, 4, 12, 10), kNaN, 0, 1},
        {BRect(3, 4, 12, 10), 3, 1, 3},
    };
    for (const Case& c : cases) {
        Canvas canvas(20, 20);
        Painter painter(canvas.Surface());
        painter.StrokeRect(c.rect, kBlue, c.penSize);
        std::vector<std::pair<int, int>> expected;
        int left = 3 - c.out, top = 4 - c.out, right = 12 + c.out, bottom = 10 + c.out;
        for (auto [x, y] : Block(left, top, right, bottom)) {
            bool inner = x >= left + c.width && x <= right - c.width && y >= top + c.width &&
                         y <= bottom - c.width;
            if (!inner)
                expected.emplace_back(x, y);
        }
        EXPECT_EQ(canvas.Painted(), expected) << "pen " << c.penSize;
        for (auto [x, y] : expected)
            ASSERT_EQ(canvas.At(x, y), kBlue);
    }

    // A block too small for a hole is filled.
    Canvas canvas(8, 8);
    Painter painter(canvas.Surface());
    painter.StrokeRect(BRect(2, 2, 3, 3), kBlack);
    EXPECT_EQ(canvas.Painted(), Block(2, 2, 3, 3));
}

TEST(Painter, StrokeLinePaintsBothEndPixels)
{
    struct Case {
        BPoint from;
        BPoint to;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {BPoint(2, 5), BPoint(9, 5), Block(2, 5, 9, 5)},
        {BPoint(9, 5), BPoint(2, 5), Block(2, 5, 9, 5)},
        {BPoint(4, 1), BPoint(4, 12), Block(4, 1, 4, 12)},
        {BPoint(6, 6), BPoint(6, 6), Block(6, 6, 6, 6)},
        {BPoint(-100, 3), BPoint(1e9f, 3), Block(0, 3, 15, 3)},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16);
        Painter painter(canvas.Surface());
        painter.StrokeLine(c.from, c.to, kBlack);
        EXPECT_EQ(canvas.Painted(), c.expected) << c.from.x << "," << c.from.y;
        for (auto [x, y] : c.expected)
            ASSERT_EQ(canvas.At(x, y), kBlack);
    }

    // A diagonal line is antialiased, but both of its end pixels carry ink.
    Canvas canvas(20, 20);
    Painter painter(canvas.Surface());
    painter.StrokeLine(BPoint(3, 4), BPoint(15, 11), kBlack);
    EXPECT_LT(canvas.At(3, 4).red, 128);
    EXPECT_LT(canvas.At(15, 11).red, 128);
    EXPECT_EQ(canvas.At(1, 4), kWhite);
    EXPECT_EQ(canvas.At(17, 11), kWhite);
}

TEST(Painter, EllipsesAreInscribedInTheFilledBlock)
{
    for (bool fill : {true, false}) {
        Canvas canvas(40, 30);
        Painter painter(canvas.Surface());
        BRect rect(5, 4, 30, 21);
        if (fill)
            painter.FillEllipse(rect, kRed);
        else
            painter.StrokeEllipse(rect, kRed);
        for (auto [x, y] : canvas.Painted())
            EXPECT_TRUE(rect.Contains(BPoint(x, y))) << x << "," << y << (fill ? " fill" : "");
        // The ends of both axes reach the block's edges; its corners stay empty.
        for (auto [x, y] :
             {std::pair{17, 4}, {18, 4}, {17, 21}, {18, 21}, {5, 12}, {5, 13}, {30, 12}, {30, 13}})
            EXPECT_NE(canvas.At(x, y), kWhite) << x << "," << y;
        for (auto [x, y] : {std::pair{5, 4}, {30, 4}, {5, 21}, {30, 21}})
            EXPECT_EQ(canvas.At(x, y), kWhite);
        EXPECT_EQ(canvas.At(17, 12), fill ? kRed : kWhite);
    }
}

TEST(Painter, FillingAnEllipseAgainInTheBackgroundColourLeavesNoTrace)
{
    // A shape dragged about is erased by filling it again in the background colour, so a
    // fill must paint whole pixels: a pixel half covered would keep a trace of the colour.
    for (BRect rect : {BRect(5, 4, 30, 21), BRect(3.4f, 2.6f, 40.2f, 27.7f), BRect(9, 9, 14, 30)}) {
        Canvas canvas(50, 40);
        Painter painter(canvas.Surface());
        painter.FillEllipse(rect, kRed);
        EXPECT_EQ(canvas.At(static_cast<int>((rect.left + rect.right) / 2),
                            static_cast<int>((rect.top + rect.bottom) / 2)),
                  kRed);
        painter.FillEllipse(rect, kWhite);
        for (auto [x, y] : canvas.Painted())
            ADD_FAILURE() << "a trace at " << x << "," << y << " of the ellipse " << rect.left
                          << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

TEST(Painter, AnOutlineThatWindsTwiceIsFilledOnce)
{
    // A square traced twice, and a five-pointed star whose centre the outline winds around
    // twice: the non-zero rule fills both centres, and fills them once, so a half-transparent
    // colour comes out as it does from a single square.
    const BPoint twice[] = {{4, 4}, {24, 4}, {24, 24}, {4, 24}, {4, 4}, {24, 4}, {24, 24}, {4, 24}};
    const BPoint once[] = {{4, 4}, {24, 4}, {24, 24}, {4, 24}};
    std::vector<BPoint> star;
    for (int i = 0; i < 5; i++) {
        double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back(BPoint(static_cast<float>(14 + 12 * std::cos(angle)),
                              static_cast<float>(14 + 12 * std::sin(angle))));
    }
    const rgb_color halfRed = make_color(255, 0, 0, 128);

    Canvas reference(30, 30), doubled(30, 30), stars(30, 30);
    {
        Painter painter(reference.Surface());
        painter.SetAlphaBlending(true);
        painter.FillPolygon(once, 4, halfRed);
    }
    {
        Painter painter(doubled.Surface());
        painter.SetAlphaBlending(true);
        painter.FillPolygon(twice, 8, halfRed);
    }
    {
        Painter painter(stars.Surface());
        painter.FillPolygon(star.data(), 5, kBlack);
    }
    EXPECT_NE(reference.At(14, 14), kWhite);
    EXPECT_EQ(doubled.At(14, 14), reference.At(14, 14));
    EXPECT_EQ(doubled.At(6, 20), reference.At(6, 20));
    EXPECT_EQ(stars.At(14, 14), kBlack);
    EXPECT_EQ(stars.At(14, 5), kBlack);
    EXPECT_EQ(stars.At(1, 1), kWhite);
}

TEST(Painter, FarAndNonFiniteVerticesLeaveTheVisiblePartRight)
{
    // The part above the line y = 2x, drawn with vertices 10^12 pixels away and NaNs in
    // between. Clamping the far vertices to the view would turn the line towards the
    // diagonal; wrapping at 2^24 would put it anywhere.
    const BPoint points[] = {{kNaN, 3},      {-1e12f, -2e12f}, {kNaN, kNaN},   {1e12f, 2e12f},
                             {5, kInfinity}, {1e12f, -2e12f},  {-kInfinity, 0}};
    Canvas canvas(50, 50);
    Painter painter(canvas.Surface());
    painter.FillPolygon(points, 7, kBlue);
    painter.FillRect(BRect(20, 30, 23, 33), kRed);
    for (int y = 0; y < 50; y++) {
        for (int x = 0; x < 50; x++) {
            bool marker = x >= 20 && x <= 23 && y >= 30 && y <= 33;
            if (marker) {
                EXPECT_EQ(canvas.At(x, y), kRed);
            } else if (y < 2 * x - 2) {
                EXPECT_EQ(canvas.At(x, y), kBlue) << x << "," << y;
            } else if (y > 2 * x + 2) {
                EXPECT_EQ(canvas.At(x, y), kWhite) << x << "," << y;
            }
        }
    }

    // A far outline around the view fills all of it; one beside the view fills nothing.
    const BPoint around[] = {{-3e7f, -3e7f}, {3e7f, -3e7f}, {3e7f, 3e7f}, {-3e7f, 3e7f}};
    const BPoint beside[] = {{1.7e7f, 0}, {1.7e7f + 40, 0}, {1.7e7f + 40, 40}, {1.7e7f, 40}};
    Canvas all(30, 30);
    Painter allPainter(all.Surface());
    allPainter.FillPolygon(beside, 4, kRed);
    EXPECT_TRUE(all.Painted().empty());
    allPainter.FillPolygon(around, 4, kBlack);
    EXPECT_EQ(all.Painted().size(), 900u);
    EXPECT_EQ(all.At(0, 0), kBlack);
    EXPECT_EQ(all.At(29, 29), kBlack);
}

TEST(Painter, HugeAndBrokenEllipsesDrawOnlyWhatIsVisible)
{
    struct Case {
        const char* name;
        BRect rect;
        bool fill;
        // Samples that must be painted, and samples that must stay white.
        std::vector<std::pair<int, int>> painted;
        std::vector<std::pair<int, int>> clear;
    };
    const Case cases[] = {
        // The view lies deep inside: all of it is filled, and the outline is nowhere near.
        {"radius 1e30 filled",
         BRect(-1e30f, -1e30f, 1e30f, 1e30f),
         true,
         {{0, 0}, {39, 0}, {20, 20}, {39, 39}},
         {}},
        {"radius 1e30 stroked",
         BRect(-1e30f, -1e30f, 1e30f, 1e30f),
         false,
         {},
         Block(0, 0, 39, 39)},
        // A circle of radius 10^6 whose top passes through row 20: below it is filled, above
        // it is not, across the whole width.
        {"top through the view",
         BRect(20 - 1e6f, 20, 20 + 1e6f, 20 + 2e6f),
         true,
         {{0, 23}, {20, 30}, {39, 23}},
         {{0, 17}, {20, 10}, {39, 17}}},
        {"outline through the view",
         BRect(20 - 1e6f, 20, 20 + 1e6f, 20 + 2e6f),
         false,
         {{0, 20}, {20, 20}, {39, 20}},
         {{20, 17}, {20, 23}, {5, 35}}},
        // Flat beyond measure: a band from row 12 to row 27.
        {"band",
         BRect(-1e30f, 12, 1e30f, 27),
         true,
         {{0, 14}, {20, 20}, {39, 25}},
         {{0, 9}, {20, 30}, {39, 5}}},
        {"NaN edge", BRect(kNaN, 0, 30, 30), true, {}, Block(0, 0, 39, 39)},
        {"NaN edges stroked", BRect(0, kNaN, kNaN, 30), false, {}, Block(0, 0, 39, 39)},
        {"infinite",
         BRect(-kInfinity, -kInfinity, kInfinity, kInfinity),
         true,
         {},
         Block(0, 0, 39, 39)},
        {"far away", BRect(1e20f, 1e20f, 2e20f, 2e20f), true, {}, Block(0, 0, 39, 39)},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        Painter painter(canvas.Surface());
        if (c.fill)
            painter.FillEllipse(c.rect, kBlack);
        else
            painter.StrokeEllipse(c.rect, kBlack);
        for (auto [x, y] : c.painted)
            EXPECT_EQ(canvas.At(x, y), kBlack) << c.name << " at " << x << "," << y;
        for (auto [x, y] : c.clear)
            EXPECT_EQ(canvas.At(x, y), kWhite) << c.name << " at " << x << "," << y;
        // The painter still draws exactly afterwards.
        painter.FillRect(BRect(2, 2, 5, 5), kRed);
        EXPECT_EQ(canvas.At(2, 2), kRed) << c.name;
        EXPECT_EQ(canvas.At(5, 5), kRed) << c.name;
    }
}

TEST(Painter, ABrokenContextIsRepaired)
{
    Canvas canvas(20, 20);
    Painter painter(canvas.Surface());
    // Each of these puts a cairo context into an error state in which it draws nothing.
    auto breakers = {
        +[](cairo_t* cr) { cairo_scale(cr, 0, 0); },
        +[](cairo_t* cr) { cairo_translate(cr, NAN, 0); },
        +[](cairo_t* cr) {
            double dash = -1;
            cairo_set_dash(cr, &dash, 1, 0);
        },
        +[](cairo_t* cr) { cairo_restore(cr); },
    };
    int step = 0;
    for (auto breakContext : breakers) {
        breakContext(painter.Context());
        ASSERT_NE(cairo_status(painter.Context()), CAIRO_STATUS_SUCCESS) << step;
        int x = 2 + 4 * step++;
        painter.FillRect(BRect(x, 2, x + 2, 4), kBlue);
        EXPECT_EQ(canvas.At(x, 2), kBlue) << step;
        EXPECT_EQ(cairo_status(painter.Context()), CAIRO_STATUS_SUCCESS);
    }
    // A transformation left behind does not move the next shape.
    cairo_translate(painter.Context(), 7, 7);
    painter.FillRect(BRect(0, 10, 1, 11), kRed);
    EXPECT_EQ(canvas.At(0, 10), kRed);
}

TEST(Painter, DrawingStaysInsideTheClipAndFollowsTheOrigin)
{
    Canvas canvas(30, 30);
    Painter painter(canvas.Surface());
    painter.SetClip(BRect(10, 5, 19, 14));
    painter.SetOrigin(BPoint(10, 5));
    painter.FillRect(BRect(-50, -50, 100, 100), kBlack);
    EXPECT_EQ(canvas.Painted(), Block(10, 5, 19, 14));

    painter.SetClip(BRect(0, 0, 29, 29));
    painter.SetOrigin(BPoint(kNaN, 0));
    painter.FillRect(BRect(0, 20, 3, 23), kRed);
    EXPECT_EQ(canvas.At(0, 20), kWhite);
    painter.SetOrigin(BPoint(1, 1));
    painter.FillRect(BRect(0, 20, 3, 23), kRed);
    EXPECT_EQ(canvas.At(1, 21), kRed);

    painter.SetClip(BRect());
    painter.FillRect(BRect(0, 0, 29, 29), kBlue);
    EXPECT_EQ(canvas.At(25, 2), kWhite);
}

TEST(Painter, PolygonsCloseOnlyWhenAsked)
{
    const BPoint points[] = {{3, 3}, {20, 3}, {20, 20}};
    for (bool closed : {true, false}) {
        Canvas canvas(24, 24);
        Painter painter(canvas.Surface());
        painter.StrokePolygon(points, 3, closed, kBlack);
        EXPECT_EQ(canvas.At(10, 3), kBlack);
        EXPECT_EQ(canvas.At(20, 10), kBlack);
        // The middle of the closing edge from (20, 20) back to (3, 3).
        EXPECT_EQ(canvas.At(12, 12) != kWhite, closed);
    }
    // Degenerate outlines draw what is left of them.
    Canvas canvas(24, 24);
    Painter painter(canvas.Surface());
    const BPoint dot[] = {{kNaN, 1}, {7, 8}};
    painter.StrokePolygon(dot, 2, true, kBlack);
    EXPECT_EQ(canvas.Painted(), Block(7, 8, 7, 8));
    const BPoint same[] = {{12, 3}, {12, 3}, {12, 3}, {12, 3}, {12, 3},
                           {12, 3}, {12, 3}, {12, 3}, {12, 3}};
    painter.StrokePolygon(same, 9, true, kBlack);
    EXPECT_EQ(canvas.At(12, 3), kBlack);
    painter.StrokePolygon(nullptr, 5, true, kBlack);
    painter.FillPolygon(dot, 2, kBlack);
    EXPECT_EQ(canvas.Painted().size(), 2u);
}

TEST(Painter, VisiblePartsOfLargeEllipsesMatchWholeOnes)
{
    // Drawn with a small clip, an ellipse larger than the view is built from its visible part
    // only; it must look as it does when drawn whole, where cairo's own arc draws it.
    struct Case {
        BRect ellipse;
        BRect window;
    };
    const Case cases[] = {
        {BRect(100, 100, 500, 500), BRect(90, 250, 129, 289)},  // left side of a circle
        {BRect(100, 100, 500, 500), BRect(150, 150, 189, 189)}, // at 45 degrees
        {BRect(20, 280, 580, 320), BRect(20, 285, 59, 314)},    // the tip of a flat ellipse
        {BRect(20, 280, 580, 320), BRect(280, 270, 319, 309)},  // its flat top
        {BRect(250, 10, 290, 590), BRect(250, 20, 289, 59)},    // the tip of a tall one
    };
    for (const Case& c : cases) {
        for (bool fill : {true, false}) {
            Canvas whole(600, 600), part(600, 600);
            Painter wholePainter(whole.Surface());
            Painter partPainter(part.Surface());
            partPainter.SetClip(c.window);
            for (Painter* painter : {&wholePainter, &partPainter}) {
                if (fill)
                    painter->FillEllipse(c.ellipse, kBlack);
                else
                    painter->StrokeEllipse(c.ellipse, kBlack);
            }
            int worst = 0;
            int inked = 0;
            for (int y = static_cast<int>(c.window.top); y <= c.window.bottom; y++) {
                for (int x = static_cast<int>(c.window.left); x <= c.window.right; x++) {
                    worst = std::max(worst, std::abs(whole.At(x, y).red - part.At(x, y).red));
                    inked += whole.At(x, y).red < 128;
                }
            }
            EXPECT_GT(inked, 0) << c.window.left << "," << c.window.top;
            EXPECT_LE(worst, 40) << c.window.left << "," << c.window.top << (fill ? " fill" : "");
        }
    }
}

TEST(Painter, OnePixelOutlinesLookAsCairoStrokesThem)
{
    // The painter draws one-pixel outlines itself; they must carry the same ink in the same
    // places as cairo's own one-pixel stroke of the same path.
    std::vector<BPoint> curve;
    for (int i = 0; i < 3000; i++) {
        double t = 2 * M_PI * i / 3000;
        curve.push_back(
            BPoint(static_cast<float>(100 + 70 * std::cos(3 * t) + 25 * std::cos(-7 * t)),
                   static_cast<float>(100 + 70 * std::sin(3 * t) + 25 * std::sin(-7 * t))));
    }
    const BPoint square[] = {{20, 20},    {60, 20}, {60, 60}, {20, 60}, {20, 40},
                             {20.5f, 30}, {21, 25}, {20, 20}, {40, 50}};
    struct Case {
        const char* name;
        const BPoint* points;
        int32_t count;
        bool closed;
        int worst; // the largest difference in one pixel
    };
    // Joints are round here and mitred in cairo, which shows at a sharp corner's outer pixel.
    const Case cases[] = {
        {"curve", curve.data(), static_cast<int32_t>(curve.size()), true, 90},
        {"corners", square, 9, false, 128},
    };
    for (const Case& c : cases) {
        Canvas ours(200, 200), theirs(200, 200);
        Painter painter(ours.Surface());
        painter.StrokePolygon(c.points, c.count, c.closed, kBlack);
        cairo_t* cr = cairo_create(theirs.Surface());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        for (int32_t i = 0; i < c.count; i++)
            cairo_line_to(cr, c.points[i].x + 0.5, c.points[i].y + 0.5);
        if (c.closed)
            cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_destroy(cr);

        long ourInk = 0, theirInk = 0, difference = 0;
        int worst = 0;
        for (int y = 0; y < 200; y++) {
            for (int x = 0; x < 200; x++) {
                int a = 255 - ours.At(x, y).red, b = 255 - theirs.At(x, y).red;
                ourInk += a;
                theirInk += b;
                difference += std::abs(a - b);
                worst = std::max(worst, std::abs(a - b));
            }
        }
        EXPECT_NEAR(static_cast<double>(ourInk), static_cast<double>(theirInk), 0.06 * theirInk)
            << c.name;
        // Where the ink lies: most of it in the same pixels, none far off.
        EXPECT_LT(difference, 0.25 * theirInk) << c.name;
        EXPECT_LE(worst, c.worst) << c.name;
    }
}
