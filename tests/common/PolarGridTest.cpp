// The polar grid: its circles' spacing and colours by level, that only the circles and lines
// that cross the view are made wherever the view lies, that the grid stays finite however far
// the view is zoomed, and that its picture is the one every circle stroked from 0 outward
// gives.

#include "common/PolarGrid.h"

#include "kit/display/Display.h"
#include "kit/interface/View.h"
#include "kit/interface/ViewPictureWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// The domain view's bounds and origin in a domain window at its start-up size.
const BRect kBounds(0, 0, 450, 450);
const BPoint kOrigin(225, 225);
const float kMaxRadius = 1.4f * 225;

using Circle = PolarGrid::Circle;

double Scale(int zoomLevel)
{
    return 25.0 * std::pow(zoomLevel > 0 ? 1.25 : 0.8, std::abs(zoomLevel));
}

std::vector<Circle> CirclesAt(double pixelsPerUnit)
{
    return PolarGrid(kBounds, kOrigin, pixelsPerUnit).Geometry().circles;
}

// Every circle of the grid from 0 outward, as the grid has always stroked them: radii summed
// in float from the spacing, colours by the two ring counters, circles lying closer than a
// pixel thinned to every k-th. The walk ends where the float sum no longer grows.
std::vector<Circle> EveryCircle(BRect bounds, BPoint origin, double pixelsPerUnit)
{
    const float maxRadius = 1.4f * std::max({bounds.right - origin.x, bounds.bottom - origin.y,
                                             origin.x - bounds.left, origin.y - bounds.top});
    auto count = [](float quotient) {
        const double rounded = std::round(double(quotient));
        return rounded >= 3 ? int64_t(std::min(rounded, 1e12)) : int64_t(0);
    };
    const float s0 = float(pixelsPerUnit * 40 / 25);
    float step = s0;
    const int64_t n1 = count(s0 / 35);
    int64_t n2 = 0;
    if (n1 != 0) {
        step = s0 / 4;
        n2 = count(step / 30);
        if (n2 != 0)
            step = step / 4;
    }
    float spacing = step;
    if (std::isfinite(step) && !(step >= 1))
        spacing = step > 0 ? float(step * std::ceil(1 / step)) : 1.0f;

    std::vector<Circle> circles;
    if (!(spacing > 0))
        return circles;
    int64_t c1 = n1, c2 = n2;
    for (float r = spacing; r <= maxRadius;) {
        rgb_color colour;
        if (c2 != 0) {
            colour = PolarGrid::kFineColour;
        } else {
            c2 = n2;
            if (c1 != 0) {
                colour = PolarGrid::kMiddleColour;
            } else {
                c1 = n1;
                colour = PolarGrid::kCoarseColour;
            }
        }
        circles.push_back({r, colour});
        if (n2 != 0)
            --c2;
        else if (n1 != 0)
            --c1;
        const float next = r + spacing;
        if (!(next > r))
            break;
        r = next;
    }
    return circles;
}

// The circles of EveryCircle whose stroke reaches within the margin of the bounds.
std::vector<Circle> CrossingCircles(BRect bounds, BPoint origin, double pixelsPerUnit)
{
    const double dx =
        std::max({bounds.left - double(origin.x), 0.0, origin.x - double(bounds.right)});
    const double dy =
        std::max({bounds.top - double(origin.y), 0.0, origin.y - double(bounds.bottom)});
    const double fx = std::max(std::fabs(origin.x - double(bounds.left)),
                               std::fabs(origin.x - double(bounds.right)));
    const double fy = std::max(std::fabs(origin.y - double(bounds.top)),
                               std::fabs(origin.y - double(bounds.bottom)));
    const double nearest = std::hypot(dx, dy) - PolarGrid::kMargin;
    const double farthest = std::hypot(fx, fy) + PolarGrid::kMargin;
    std::vector<Circle> crossing;
    for (const Circle& circle : EveryCircle(bounds, origin, pixelsPerUnit)) {
        if (circle.radius >= nearest && circle.radius <= farthest)
            crossing.push_back(circle);
    }
    return crossing;
}

// Whether the whole line through `origin` along (cos, sin) passes within the margin of the
// bounds: whether the bounds' corners lie on both sides of it or one lies that close.
bool LineCrosses(BRect bounds, BPoint origin, double angle)
{
    const double nx = -std::sin(angle), ny = std::cos(angle);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (double x : {double(bounds.left), double(bounds.right)}) {
        for (double y : {double(bounds.top), double(bounds.bottom)}) {
            const double distance = (x - origin.x) * nx + (y - origin.y) * ny;
            low = std::min(low, distance);
            high = std::max(high, distance);
        }
    }
    return low <= PolarGrid::kMargin && high >= -PolarGrid::kMargin;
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

TEST(PolarGrid, ZoomedFarOutTheCirclesCloserThanAPixelAreOneBand)
{
    for (int zoomLevel : {-17, -20, -60, -400, -3500}) {
        SCOPED_TRACE(::testing::Message() << "zoom level " << zoomLevel);
        double scale = Scale(zoomLevel);
        PolarGrid grid(kBounds, kOrigin, scale);
        // The figure the constants window shows stays the true spacing.
        EXPECT_FLOAT_EQ(grid.GridPixels(), float(scale * 40 / 25));
        PolarGrid::Shapes shapes = grid.Geometry();
        EXPECT_TRUE(shapes.circles.empty());
        ASSERT_TRUE(shapes.band.has_value());
        // From the first circle, a pixel or two out, to the last within 1.4 x 225.
        EXPECT_GE(shapes.band->inner, 1.0f);
        EXPECT_LT(shapes.band->inner, 2.0f);
        EXPECT_GT(shapes.band->outer, kMaxRadius - 2.5f) << "the band covers the view";
        EXPECT_LE(shapes.band->outer, kMaxRadius);
        rgb_color colour = shapes.band->colour;
        // As much of the ground as strokes one to two pixels apart paint.
        EXPECT_GE(colour.alpha, 128);
        EXPECT_LE(colour.alpha, 213);
        colour.alpha = 255;
        EXPECT_EQ(colour, PolarGrid::kCoarseColour);
        // The band's outline is a ring around the origin: its points lie at the band's edges.
        for (BPoint p : grid.BandOutline(*shapes.band)) {
            const double r = std::hypot(p.x - kOrigin.x, p.y - kOrigin.y);
            ASSERT_TRUE(std::fabs(r - (shapes.band->inner - 0.5)) < 0.01 ||
                        std::fabs(r - (shapes.band->outer + 0.5)) < 0.01)
                << r;
        }
    }
}

TEST(PolarGrid, WhereSpacingStaysAboveAPixelEveryCircleIsDrawn)
{
    // 25 x 0.8^16 gives s0 of about 1.13 pixels: all circles, none skipped, no band.
    double scale = Scale(-16);
    float s0 = float(scale * 40 / 25);
    ASSERT_GT(s0, 1.0f);
    PolarGrid::Shapes shapes = PolarGrid(kBounds, kOrigin, scale).Geometry();
    EXPECT_FALSE(shapes.band.has_value());
    ASSERT_EQ(shapes.circles.size(), size_t(std::floor(kMaxRadius / s0 + 1e-3)));
    EXPECT_NEAR(shapes.circles[99].radius, 100 * s0, 1e-2);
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

// Wherever the view lies, the grid makes exactly the circles of the whole grid that cross it
// (radius and colour alike) and the lines through 0 that do, and no other.
TEST(PolarGrid, OnlyTheCirclesAndLinesThatCrossTheViewAreMade)
{
    const BRect big(0, 0, 4095, 4095);
    struct Case {
        const char* name;
        BRect bounds;
        BPoint origin;
        double pixelsPerUnit;
        size_t lines;   // of the six through 0
        bool band;      // the circles lie closer than a pixel
        size_t atLeast; // circles (or none with a band) the view holds
    };
    // A view from RE0 to RE0 + 1 and IM0 to IM0 + 1, as vordane-render --view frames it at
    // 451 pixels: 450 pixels a unit, 0 at (225 - (RE0 + 0.5) x 450, 225 + (IM0 + 0.5) x 450).
    auto framed = [](double re0, double im0) {
        return BPoint(float(225 - (re0 + 0.5) * 450), float(225 + (im0 + 0.5) * 450));
    };
    const Case cases[] = {
        {"centred", kBounds, kOrigin, 25, 6, false, 7},
        {"centred, two levels", kBounds, kOrigin, Scale(10), 6, false, 10},
        {"0 just left of the view", kBounds, BPoint(-300, 225), Scale(4), 3, false, 20},
        {"0 below the view's corner", kBounds, BPoint(500, 700), Scale(2), 2, false, 10},
        {"far right", kBounds, framed(1e5, 0), 450, 1, false, 5},
        {"far left", kBounds, framed(-1e5 - 1, 0), 450, 1, false, 5},
        {"far up", kBounds, framed(0, 1e6), 450, 1, false, 5},
        {"far down", kBounds, framed(0, -1e6 - 1), 450, 1, false, 5},
        {"far up and right", kBounds, framed(3e4, 4e4), 450, 0, false, 5},
        {"zoomed in far right", kBounds, BPoint(-2e5, 225), Scale(10), 1, false, 10},
        // So far out that the float sum of the spacing stops growing before the view.
        {"beyond the float sums", kBounds, framed(1e8, 0), 450, 1, false, 0},
        {"deep zoom-out", big, BPoint(2047.5f, 2047.5f), Scale(-50), 6, true, 1},
        {"deep zoom-out, off 0", big, BPoint(-3000, 5000), Scale(-30), 1, true, 1},
    };
    const double angles[] = {M_PI / 2, 0, -M_PI / 6, M_PI / 6, -M_PI / 3, M_PI / 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PolarGrid::Shapes shapes = PolarGrid(c.bounds, c.origin, c.pixelsPerUnit).Geometry();

        size_t crossing = 0;
        for (double angle : angles)
            crossing += LineCrosses(c.bounds, c.origin, angle) ? 1 : 0;
        EXPECT_EQ(crossing, c.lines) << "the case's own count";
        EXPECT_EQ(shapes.lines.size(), c.lines);
        for (const PolarGrid::Line& line : shapes.lines) {
            // Each runs from edge to edge of the bounds, through 0.
            const double cross = (line.to.x - line.from.x) * (c.origin.y - line.from.y) -
                                 (line.to.y - line.from.y) * (c.origin.x - line.from.x);
            const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
            EXPECT_LT(std::fabs(cross) / length,
                      1e-3 * std::max(1.0, std::fabs(double(c.origin.x))))
                << "a line passes by 0";
        }

        const std::vector<Circle> expected = CrossingCircles(c.bounds, c.origin, c.pixelsPerUnit);
        ASSERT_GE(expected.size(), c.atLeast);
        if (c.band) {
            EXPECT_TRUE(shapes.circles.empty());
            ASSERT_TRUE(shapes.band.has_value());
            EXPECT_EQ(shapes.band->inner, expected.front().radius);
            EXPECT_EQ(shapes.band->outer, expected.back().radius);
            continue;
        }
        EXPECT_FALSE(shapes.band.has_value());
        ASSERT_EQ(shapes.circles.size(), expected.size());
        for (size_t i = 0; i < expected.size(); i++) {
            ASSERT_EQ(shapes.circles[i].radius, expected[i].radius) << "circle " << i;
            ASSERT_EQ(shapes.circles[i].colour, expected[i].colour) << "circle " << i;
        }
    }
}

namespace {

// A view that paints the background and a grid onto itself, one way or another.
class GridView : public BView {
public:
    GridView(BRect frame, std::function<void(BView*)> draw)
        : BView(frame, "grid", B_FOLLOW_NONE, B_WILL_DRAW), fDraw(std::move(draw))
    {
    }

    void Draw(BRect) override
    {
        SetHighColor(222, 222, 200);
        FillRect(Bounds());
        // A yellow patch under the grid, as a domain or an image lies under it.
        SetHighColor(220, 220, 0);
        FillRect(BRect(40, 60, 200, 180));
        fDraw(this);
    }

private:
    std::function<void(BView*)> fDraw;
};

DisplayFrame Picture(BRect bounds, std::function<void(BView*)> draw)
{
    GridView view(bounds, std::move(draw));
    DisplayFrame frame;
    EXPECT_EQ(ViewPictureWriter::Draw(&view, &frame), B_OK);
    return frame;
}

// The grid as it was drawn before it knew the view: all six lines, and every circle from 0 out.
void DrawEveryCircle(BView* view, BRect bounds, BPoint origin, double pixelsPerUnit)
{
    view->SetHighColor(PolarGrid::kLineColour);
    view->StrokeLine(BPoint(origin.x, bounds.top), BPoint(origin.x, bounds.bottom));
    view->StrokeLine(BPoint(bounds.left, origin.y), BPoint(bounds.right, origin.y));
    const float left = origin.x - bounds.left;
    const float right = bounds.right - origin.x;
    for (float t : {0.57735027f, 1.732050808f}) {
        view->StrokeLine(BPoint(bounds.left, origin.y + left * t),
                         BPoint(bounds.right, origin.y - right * t));
        view->StrokeLine(BPoint(bounds.left, origin.y - left * t),
                         BPoint(bounds.right, origin.y + right * t));
    }
    for (const Circle& circle : EveryCircle(bounds, origin, pixelsPerUnit)) {
        const float r = circle.radius;
        view->SetHighColor(circle.colour);
        view->StrokeEllipse(BRect(origin.x - r, origin.y - r, origin.x + r, origin.y + r));
    }
}

} // namespace

TEST(PolarGrid, OrdinaryViewsArePaintedPixelForPixelAsEveryCircleStrokedPaintsThem)
{
    struct Case {
        BRect bounds;
        BPoint origin;
        double pixelsPerUnit;
    };
    const Case cases[] = {
        {kBounds, kOrigin, 25},
        {kBounds, kOrigin, Scale(4)},
        {kBounds, kOrigin, Scale(10)},
        {kBounds, kOrigin, Scale(-10)},
        {kBounds, kOrigin, Scale(-16)},
        {BRect(0, 0, 799, 599), BPoint(400, 300), Scale(7)},
        {kBounds, BPoint(-300, 225), Scale(4)},
        {kBounds, BPoint(500, 700), Scale(2)},
        {kBounds, BPoint(-2500, 900), 77.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "origin (" << c.origin.x << ", " << c.origin.y << "), "
                                          << c.pixelsPerUnit << " pixels a unit");
        const PolarGrid grid(c.bounds, c.origin, c.pixelsPerUnit);
        const DisplayFrame drawn = Picture(c.bounds, [&](BView* view) { grid.Draw(view); });
        const DisplayFrame every = Picture(c.bounds, [&](BView* view) {
            DrawEveryCircle(view, c.bounds, c.origin, c.pixelsPerUnit);
        });
        ASSERT_EQ(drawn.pixels.size(), every.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn.pixels.size(); i++)
            differing += drawn.pixels[i] != every.pixels[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(PolarGrid, TheBandLooksAsItsCirclesStrokedOneByOne)
{
    // Circles a pixel or two apart, stroked, against their band: the same tone on the ground,
    // channel by channel, over the picture away from its edges; and the edges of the band
    // where the circles' are.
    for (int zoomLevel : {-18, -25, -40}) {
        SCOPED_TRACE(::testing::Message() << "zoom level " << zoomLevel);
        const double scale = Scale(zoomLevel);
        const PolarGrid grid(kBounds, kOrigin, scale);
        ASSERT_TRUE(grid.Geometry().band.has_value());
        const DisplayFrame drawn = Picture(kBounds, [&](BView* view) { grid.Draw(view); });
        const DisplayFrame every =
            Picture(kBounds, [&](BView* view) { DrawEveryCircle(view, kBounds, kOrigin, scale); });
        double sum[2][3] = {};
        int count = 0;
        for (int32 y = 20; y < 431; y++) {
            for (int32 x = 20; x < 431; x++) {
                const rgb_color a = drawn.PixelAt(x, y), b = every.PixelAt(x, y);
                sum[0][0] += a.red, sum[0][1] += a.green, sum[0][2] += a.blue;
                sum[1][0] += b.red, sum[1][1] += b.green, sum[1][2] += b.blue;
                count++;
            }
        }
        for (int channel = 0; channel < 3; channel++)
            EXPECT_NEAR(sum[0][channel] / count, sum[1][channel] / count, 3.0) << channel;
        // Outside the last circle (the corners' pixels) both leave the ground alone.
        EXPECT_EQ(drawn.PixelAt(0, 0), make_color(222, 222, 200));
        EXPECT_EQ(every.PixelAt(0, 0), make_color(222, 222, 200));
        EXPECT_EQ(drawn.PixelAt(450, 450), make_color(222, 222, 200));
    }
}
