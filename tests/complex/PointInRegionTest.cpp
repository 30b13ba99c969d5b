/*
 * Pins down the answers of the rectangle and polygon hit tests and of the two point products. A
 * rectangle answers 1 inside, 0 on its border and -1 outside, while a polygon answers 1 or 0. The
 * polygon tests build outlines with helpers and pass them through Inside, which hands the vector's
 * storage and length to PointInPolygon. Reversing an outline changes both its direction and its
 * first vertex, which the ray depends on, and the expected answer must stay the same. The last
 * test compares the polygon answers with a winding number summed from angles.
 */
#include "complex/PointInRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(PointInRect, EdgesCornersAndOutside)
{
    // Complex units: top is the larger imaginary value.
    PlaneRect r{-1, 1, 1, -1};
    struct Case {
        PlanePoint p;
        int expected;
    };
    // {1.01f, 1} is level with the top edge but past the right one and must give -1, so being
    // outside takes precedence over touching an edge's line.
    const Case cases[] = {
        {{0, 0}, 1},     {{0.99f, -0.99f}, 1}, {{1, 0}, 0},      {{-1, 0}, 0},    {{0, 1}, 0},
        {{0, -1}, 0},    {{1, 1}, 0},          {{-1, -1}, 0},    {{1.5f, 0}, -1}, {{-1.5f, 0}, -1},
        {{0, 1.5f}, -1}, {{0, -1.5f}, -1},     {{1.01f, 1}, -1}, {{2, 2}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInRect(&r, c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST(PointInRect, PixelOrientationHoldsNothing)
{
    // With top < bottom every point fails one of the two y tests.
    PlaneRect r{-1, -1, 1, 1};
    // {0, 0} fails because 0 is above top = -1. {-1, -1} is level with top but still fails, being
    // below bottom = 1, so even the corners give -1 here.
    const PlanePoint points[] = {{0, 0}, {1, 1}, {-1, -1}, {0.5f, -0.5f}, {1, 0}};
    for (PlanePoint p : points)
        EXPECT_EQ(PointInRect(&r, p), -1) << p.x << "," << p.y;
}

TEST(PointInRect, NotANumberFailsEveryComparison)
{
    PlaneRect r{-1, 1, 1, -1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so neither the outside nor the border tests hold and the
    // answer falls through to 1.
    EXPECT_EQ(PointInRect(&r, PlanePoint(nan, 0)), 1);
    EXPECT_EQ(PointInRect(&r, PlanePoint(0, nan)), 1);
    // A finite coordinate outside still decides.
    EXPECT_EQ(PointInRect(&r, PlanePoint(nan, 5)), -1);
}

TEST(PointProducts, FormedInDoublePrecision)
{
    PlanePoint a(3, -2);
    PlanePoint b(5, 7);
    // The dot product is 3 * 5 + (-2) * 7 = 1 and the cross product 3 * 7 - (-2) * 5 = 31.
    // Swapping the arguments flips the sign of the cross product, so their order matters.
    EXPECT_EQ(PointDotProduct(&a, &b), 1.0);
    EXPECT_EQ(PointCrossProduct(&a, &b), 31.0);
    EXPECT_EQ(PointCrossProduct(&b, &a), -31.0);
    // Products of large floats that a float product would round.
    PlanePoint big(16777217.0f, 0); // rounds to 16777216 as a float
    PlanePoint c(16777215.0f, 3.0f);
    EXPECT_EQ(PointDotProduct(&big, &c), 16777216.0 * 16777215.0);
    EXPECT_EQ(PointCrossProduct(&big, &c), 16777216.0 * 3.0);
}

namespace {

// Counter-clockwise from (1, 1). The first corner is not repeated at the end, so the edge from (1,
// -1) back to (1, 1) is implied.
std::vector<PlanePoint> Square()
{
    return {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
}

std::vector<PlanePoint> Reversed(std::vector<PlanePoint> q)
{
    // The braces select the iterator-range constructor, because a reverse iterator does not
    // convert to a PlanePoint.
    return {q.rbegin(), q.rend()};
}

// A circle of radius r about (cx, cy), walked `turns` times, counter-clockwise when turns > 0.
std::vector<PlanePoint> Circle(float cx, float cy, float r, int turns, int perTurn = 40)
{
    std::vector<PlanePoint> q;
    const int n = std::abs(turns) * perTurn;
    // The sign of the step gives the direction. With turns = -2 and 40 points per turn, 80 points
    // are laid at -9 degrees each, and the last stops one step short of the start.
    const double step = (turns > 0 ? 1 : -1) * 2 * std::acos(-1.0) / perTurn;
    for (int i = 0; i < n; i++)
        q.emplace_back(cx + r * static_cast<float>(std::cos(step * i + 0.3)),
                       cy + r * static_cast<float>(std::sin(step * i + 0.3)));
    return q;
}

int Inside(PlanePoint p, std::vector<PlanePoint> q)
{
    return PointInPolygon(p, q.data(), static_cast<long>(q.size()));
}

} // namespace

TEST(PointInPolygon, SquareInBothOrientations)
{
    struct Case {
        PlanePoint p;
        int expected;
    };
    // {0, 0}, {5, 5} and {-1.2f, -1.2f} lie on the diagonal through the first corner (1, 1), so
    // the line of their ray runs exactly through corners.
    const Case cases[] = {
        {{0, 0}, 1}, {{0.9f, 0.9f}, 1}, {{-0.5f, 0.7f}, 1},  {{0.5f, -0.95f}, 1},
        {{3, 0}, 0}, {{0, 3}, 0},       {{-3, 0}, 0},        {{0, -3}, 0},
        {{5, 5}, 0}, {{1.5f, 0.5f}, 0}, {{-1.2f, -1.2f}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inside(c.p, Square()), c.expected) << c.p.x << "," << c.p.y;
        EXPECT_EQ(Inside(c.p, Reversed(Square())), c.expected) << "reversed " << c.p.x;
    }
}

TEST(PointInPolygon, NonConvexOutline)
{
    // An L shape: the notch at the upper right is outside.
    const std::vector<PlanePoint> ell = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    struct Case {
        PlanePoint p;
        int expected;
    };
    // {2, 2} is in the notch yet within the convex hull, whose slanted side is x + y = 5. A test
    // that ignored the inner corner (1, 1) would call it inside.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1}, {{3, 0.5f}, 1}, {{0.5f, 3}, 1}, {{3, 3}, 0}, {{2, 2}, 0}, {{-1, 2}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inside(c.p, ell), c.expected) << c.p.x << "," << c.p.y;
        EXPECT_EQ(Inside(c.p, Reversed(ell)), c.expected) << "reversed " << c.p.x;
    }
}

TEST(PointInPolygon, WindingTwiceCountsAsInside)
{
    // Under the even-odd rule a doubly wound outline would leave its centre outside.
    for (int turns : {2, -2, 3}) {
        // Two turns in either direction separate the nonzero rule from even-odd; three turns give
        // an odd count, where both rules agree.
        const std::vector<PlanePoint> q = Circle(0.2f, -0.1f, 2, turns);
        EXPECT_EQ(Inside(PlanePoint(0, 0), q), 1) << turns;
        EXPECT_EQ(Inside(PlanePoint(1, 1), q), 1) << turns;
        EXPECT_EQ(Inside(PlanePoint(3, 0), q), 0) << turns;
        EXPECT_EQ(Inside(PlanePoint(-2, 2), q), 0) << turns;
    }
}

TEST(PointInPolygon, PointOnTheFirstVertexIsOutside)
{
    // The ray direction is then zero: no edge counts and the closing test does not fire.
    const std::vector<PlanePoint> outlines[] = {Square(), Reversed(Square()), Circle(0, 0, 2, 1),
                                                Circle(0, 0, 2, 2)};
    for (const std::vector<PlanePoint>& q : outlines)
        EXPECT_EQ(Inside(q[0], q), 0) << q.size();
}

TEST(PointInPolygon, FewerThanTwoPointsHoldNothing)
{
    PlanePoint one[] = {{1, 1}};
    // The count decides, not the pointer: the same array is passed with 1 and 0, and a null
    // pointer is accepted with a count of 0.
    EXPECT_EQ(PointInPolygon(PlanePoint(0, 0), one, 1), 0);
    EXPECT_EQ(PointInPolygon(PlanePoint(0, 0), one, 0), 0);
    EXPECT_EQ(PointInPolygon(PlanePoint(0, 0), nullptr, 0), 0);
}

TEST(PointInPolygon, AgreesWithWindingNumberOnAGrid)
{
    // A star-shaped outline that winds once; its winding number is computed independently by
    // summing angles.
    std::vector<PlanePoint> star;
    for (int i = 0; i < 10; i++) {
        const double angle = 2 * std::acos(-1.0) * i / 10 + 0.05;
        const double radius = i % 2 == 0 ? 3.0 : 1.2;
        star.emplace_back(static_cast<float>(radius * std::cos(angle)),
                          static_cast<float>(radius * std::sin(angle)));
    }
    // Sums the signed angle from each corner to the next as seen from p, using atan2 of cross and
    // dot product. The total is a full turn times the winding number, and lround removes the
    // rounding error. The modulo supplies the closing edge.
    auto winding = [&](PlanePoint p) {
        double total = 0;
        for (size_t i = 0; i < star.size(); i++) {
            const PlanePoint a = star[i] - p;
            const PlanePoint b = star[(i + 1) % star.size()] - p;
            total += std::atan2(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x,
                                static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y);
        }
        return std::lround(total / (2 * std::acos(-1.0)));
    };
    int checked = 0;
    for (float x = -3.3f; x < 3.3f; x += 0.37f) {
        for (float y = -3.3f; y < 3.3f; y += 0.41f) {
            const PlanePoint p(x, y);
            const int expected = winding(p) != 0 ? 1 : 0;
            EXPECT_EQ(Inside(p, star), expected) << x << "," << y;
            EXPECT_EQ(Inside(p, Reversed(star)), expected) << "reversed " << x << "," << y;
            checked += expected;
        }
    }
    // Guards against an empty comparison: if the grid missed the star, every expected value would
    // be 0 and the loop would prove little.
    EXPECT_GT(checked, 10);
}
