// The dress of a picture as the plane painter draws it for windows and files alike: the axes
// with their tick marks where the grid's spacing puts them, the text that comes with them, and
// a picture drawn at a larger scale, whose lines, dots and text grow with it.

#include "common/KitGeometry.h"
#include "common/PolarGrid.h"
#include "core/DomainShape.h"
#include "paint/PictureStyle.h"
#include "paint/PlaneAxes.h"
#include "render/PlanePicture.h"

#include "kit/display/Display.h"
#include "kit/interface/ViewPictureWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float kSide = 451;
const BRect kBounds(0, 0, kSide - 1, kSide - 1);
const BPoint kCentre(225, 225);

bool Dark(rgb_color c)
{
    return c.red < 80 && c.green < 80 && c.blue < 80;
}

// The domain window's first picture at `zoom` times its scale, drawn as a file would be.
DisplayFrame DrawDomain(const PictureStyle& style, double zoom = 1, float scale = 1)
{
    DomainShape domain = DomainShape::Start(FromKit(kCentre));
    domain.Zoom(zoom);
    PlanePicture picture(kBounds, &domain, nullptr, 0, style);
    DisplayFrame frame;
    EXPECT_EQ(ViewPictureWriter::Draw(&picture, &frame, scale), B_OK);
    return frame;
}

PictureStyle WithAxes()
{
    PictureStyle style;
    style.axes = true;
    return style;
}

// The rows (or columns) of dark pixels that cross a line of the picture at `at`, counted
// from `from` to `to` along the other direction.
int DarkRun(const DisplayFrame& frame, bool column, int at, int from, int to)
{
    int count = 0;
    for (int i = from; i <= to; i++) {
        if (Dark(column ? frame.PixelAt(at, i) : frame.PixelAt(i, at)))
            count++;
    }
    return count;
}

} // namespace

TEST(FigureStyleTest, TickMarksStandWhereTheGridsSpacingPutsThem)
{
    // From the grid at its start (40 pixels) to a fine one that the ticks space out by four.
    for (double zoom : {1.0, 4.0, 0.08}) {
        SCOPED_TRACE(zoom);
        const double pixelsPerUnit = 25 * zoom;
        const double grid = PolarGrid(kBounds, kCentre, pixelsPerUnit).GridPixels();
        const double tick = PlaneAxes::TickPixels(grid);
        ASSERT_GE(tick, PlaneAxes::kMinTickPixels);
        EXPECT_NEAR(std::remainder(tick, grid), 0, 1e-3);

        const DisplayFrame plain = DrawDomain({}, zoom);
        const DisplayFrame axes = DrawDomain(WithAxes(), zoom);
        int ticks = 0;
        for (int i = -20; i <= 20; i++) {
            const int p = static_cast<int>(std::floor(225 + i * tick + 0.5));
            if (i == 0 || p < 4 || p > kSide - 5)
                continue;
            ticks++;
            // Across the real axis above it, across the imaginary axis right of it: the sides
            // where no number stands.
            EXPECT_TRUE(Dark(axes.PixelAt(p, 225 - 3))) << p;
            EXPECT_TRUE(Dark(axes.PixelAt(225 + 3, p))) << p;
            EXPECT_FALSE(Dark(plain.PixelAt(p, 225 - 3))) << p;
            // Between two ticks the axis line alone.
            const int between = static_cast<int>(std::floor(225 + (i + 0.5) * tick + 0.5));
            if (between > 4 && between < kSide - 5 && tick >= 8) {
                EXPECT_FALSE(Dark(axes.PixelAt(between, 225 - 3))) << between;
                EXPECT_TRUE(Dark(axes.PixelAt(between, 225))) << between;
                EXPECT_TRUE(Dark(axes.PixelAt(225, between))) << between;
                EXPECT_FALSE(Dark(plain.PixelAt(between, 225))) << between;
            }
        }
        EXPECT_GE(ticks, 4);
    }
}

TEST(FigureStyleTest, AxesHoldToTheEdgeWhenZeroIsOutOfView)
{
    const UnitScale scale(PlanePoint(-300, 900), 25);
    EXPECT_EQ(PlaneAxes::Crossing(kBounds, scale), BPoint(0, kSide - 1));
    EXPECT_EQ(PlaneAxes::Crossing(kBounds, UnitScale(FromKit(kCentre), 25)), kCentre);
}

TEST(FigureStyleTest, NumbersReadAsAPersonWritesThem)
{
    const struct {
        double units;
        double step;
        const char* text;
    } cases[] = {
        {1.6, 1.6, "1.6"},     {4.8000000001, 1.6, "4.8"},
        {-3.2, 1.6, "-3.2"},   {0.8, 0.4, "0.8"},
        {2, 0.4, "2"},         {0.075, 0.025, "0.075"},
        {1e-12, 0.4, "0"},     {102.4, 102.4, "102"},
        {3e-6, 1e-6, "3e-06"}, {2.5e7, 1e6, "2.5e+07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaneAxes::Number(c.units, c.step), c.text) << c.units;
}

TEST(FigureStyleTest, APictureTwiceAsLargeDrawsEveryLineAndLetterTwiceAsLarge)
{
    PictureStyle style = WithAxes();
    style.title = "Figure 1";
    const DisplayFrame one = DrawDomain(style);
    const DisplayFrame two = DrawDomain(style, 1, 2);
    ASSERT_EQ(two.width, 2 * one.width);
    ASSERT_EQ(two.height, 2 * one.height);

    // The real axis at row 225, crossed half-way between two ticks; the domain's left edge,
    // at column 285, crossed half-way up.
    EXPECT_EQ(DarkRun(one, true, 245, 215, 235), 1);
    EXPECT_EQ(DarkRun(two, true, 2 * 245 + 1, 430, 470), 2);
    EXPECT_EQ(DarkRun(one, false, 125, 280, 290), 1);
    EXPECT_EQ(DarkRun(two, false, 2 * 125 + 1, 560, 580), 2);

    // The title's letters: the rows they cover at the top of the picture.
    auto letterRows = [](const DisplayFrame& frame, int rows) {
        int first = -1;
        int last = -1;
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < frame.width; x++) {
                if (Dark(frame.PixelAt(x, y)) && x != frame.width / 2 && x != frame.width / 2 - 1) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
        }
        return last - first + 1;
    };
    const int small = letterRows(one, 24);
    const int large = letterRows(two, 48);
    EXPECT_GE(small, 8);
    EXPECT_NEAR(large, 2 * small, 3);
}

TEST(FigureStyleTest, APlainPictureLaysOutNoText)
{
    EXPECT_FALSE(PictureStyle().HasText());
    EXPECT_TRUE(WithAxes().HasText());
    PictureStyle titled;
    titled.title = "t";
    EXPECT_TRUE(titled.HasText());
    // The window's style takes its title only with the axes.
    EXPECT_EQ(PictureStyle::OfWindow(false, true, "1: W = exp(Z)").title, "");
    EXPECT_EQ(PictureStyle::OfWindow(true, false, "1: W = exp(Z)").title, "1: W = exp(Z)");
    EXPECT_EQ(PictureStyle::OfWindow(false, true, nullptr).palette, PaletteKind::kPrint);
}

// A picture whose origin is not at its centre (a framed view) still draws its diagonals
// through z = 0: the 30 degree line passes 0 and meets the right edge where tan 30 puts it.
TEST(FigureStyleTest, TheGridsDiagonalsPassThroughZeroAnywhereInTheView)
{
    const PlanePoint origin(40, 300);
    DomainShape domain = DomainShape::Start(FromKit(kCentre));
    domain.MoveOrigin(origin);
    PlanePicture picture(kBounds, &domain, nullptr, 0, {});
    DisplayFrame frame;
    ASSERT_EQ(ViewPictureWriter::Draw(&picture, &frame), B_OK);
    auto blue = [&](int x, int y) {
        for (int dy = -1; dy <= 1; dy++) {
            const rgb_color c = frame.PixelAt(x, y + dy);
            if (c.blue > 200 && c.red < 90 && c.green < 90)
                return true;
        }
        return false;
    };
    const float t = 0.57735027f;
    for (float x : {80.f, 200.f, 400.f}) {
        const float y = origin.y - (x - origin.x) * t;
        EXPECT_TRUE(blue(static_cast<int>(x), static_cast<int>(std::lround(y)))) << x;
    }
}
