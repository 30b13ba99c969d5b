// The polar grid's circles: their spacing and colours by level, and that the grid stays
// finite however far the view is zoomed.

#include "PolarGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The domain view's bounds and origin in a domain window at its start-up size.
const BRect kBounds(0, 0, 450, 450);
const BPoint kOrigin(225, 225);
const float kMaxRadius = 1.4f * 225;

struct Circle {
    float radius;
    rgb_color colour;
};

std::vector<Circle> CirclesAt(double pixelsPerUnit)
{
    std::vector<Circle> circles;
    PolarGrid(kBounds, kOrigin, pixelsPerUnit).ForEachCircle([&](float r, rgb_color colour) {
        circles.push_back({r, colour});
    });
    return circles;
}

double Scale(int zoomLevel)
{
    return 25.0 * std::pow(zoomLevel > 0 ? 1.25 : 0.8, std::abs(zoomLevel));
}

} // namespace

TEST(PolarGrid, AtTheStartScaleEveryCircleIsCoarseAndFortyPixelsApart)
{
    PolarGrid grid(kBounds, kOrigin, 25.0);
    EXPECT_FLOAT_EQ(grid.GridPixels(), 40.0f);
    std::vector<Circle> circles = CirclesAt(25.0);
    ASSERT_EQ(circles.size(), 7u); // 40, 80, ... 280; 320 lies beyond 1.4 x 225
    for (size_t i = 0; i < circles.size(); ++i) {
        EXPECT_FLOAT_EQ(circles[i].radius, 40.0f * float(i + 1));
        EXPECT_EQ(circles[i].colour, PolarGrid::kCoarseColour) << "circle " << i + 1;
    }
}

TEST(PolarGrid, LevelsSubdivideWithTheirColourPatterns)
{
    struct Case {
        int zoomLevel;
        float spacing;
        // Circle numbers (from 1) that carry each colour, checked over the first ten.
        std::vector<int> coarse;
        std::vector<int> middle;
        std::vector<int> fine;
    };
    const Case cases[] = {
        // 25 x 1.25^4: s0 about 97.66, N1 = 3: every third circle after the third is coarse.
        {4, float(Scale(4) * 1.6 / 4), {4, 7, 10}, {1, 2, 3, 5, 6, 8, 9}, {}},
        // 25 x 1.25^10: s0 about 372.5, N1 = 11, N2 = 3: the coarse colour never shows.
        {10, float(Scale(10) * 1.6 / 16), {}, {4, 7, 10}, {1, 2, 3, 5, 6, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom level " << c.zoomLevel);
        PolarGrid grid(kBounds, kOrigin, Scale(c.zoomLevel));
        EXPECT_NEAR(grid.GridPixels(), c.spacing, 1e-3);
        std::vector<Circle> circles = CirclesAt(Scale(c.zoomLevel));
        ASSERT_GE(circles.size(), 10u);
        EXPECT_NEAR(circles[9].radius, 10 * c.spacing, 1e-2);
        auto expect = [&](const std::vector<int>& numbers, rgb_color colour) {
            for (int n : numbers)
                EXPECT_EQ(circles[n - 1].colour, colour) << "circle " << n;
        };
        expect(c.coarse, PolarGrid::kCoarseColour);
        expect(c.middle, PolarGrid::kMiddleColour);
        expect(c.fine, PolarGrid::kFineColour);
    }
}

TEST(PolarGrid, ZoomedFarOutNoTwoCirclesAreCloserThanAPixel)
{
    for (int zoomLevel : {-15, -20, -60, -400, -3500}) {
        SCOPED_TRACE(::testing::Message() << "zoom level " << zoomLevel);
        double scale = Scale(zoomLevel);
        PolarGrid grid(kBounds, kOrigin, scale);
        // The figure the constants window shows stays the true spacing.
        EXPECT_FLOAT_EQ(grid.GridPixels(), float(scale * 40 / 25));
        std::vector<Circle> circles = CirclesAt(scale);
        ASSERT_FALSE(circles.empty());
        EXPECT_LE(circles.size(), size_t(kMaxRadius) + 1);
        EXPECT_GE(circles.front().radius, 1.0f);
        for (size_t i = 1; i < circles.size(); ++i)
            ASSERT_GE(circles[i].radius - circles[i - 1].radius, 0.99f);
        EXPECT_GT(circles.back().radius, kMaxRadius - 2.5f) << "the grid covers the view";
        for (const Circle& circle : circles)
            ASSERT_EQ(circle.colour, PolarGrid::kCoarseColour);
    }
}

TEST(PolarGrid, WhereSpacingStaysAboveAPixelEveryCircleIsDrawn)
{
    // 25 x 0.8^16 gives s0 of about 1.13 pixels: all circles, none skipped.
    double scale = Scale(-16);
    float s0 = float(scale * 40 / 25);
    ASSERT_GT(s0, 1.0f);
    std::vector<Circle> circles = CirclesAt(scale);
    ASSERT_EQ(circles.size(), size_t(std::floor(kMaxRadius / s0 + 1e-3)));
    EXPECT_NEAR(circles[99].radius, 100 * s0, 1e-2);
}

TEST(PolarGrid, ZoomedFarInOrPastOverflowTheGridStaysFinite)
{
    const double scales[] = {Scale(200), Scale(2000), std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(), 0.0};
    for (double scale : scales) {
        SCOPED_TRACE(::testing::Message() << "pixels per unit " << scale);
        size_t count = CirclesAt(scale).size();
        EXPECT_LE(count, size_t(kMaxRadius) + 1);
    }
    // Far in, the finest circles already lie beyond the view.
    EXPECT_TRUE(CirclesAt(Scale(200)).empty());
    EXPECT_TRUE(std::isinf(PolarGrid(kBounds, kOrigin, Scale(5000)).GridPixels()));
}
