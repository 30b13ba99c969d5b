#include "kit/interface/EllipseOutline.h"
#include "kit/interface/PathClipper.h"
#include "kit/interface/PathSimplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// How often a closed polygon winds around p (non-zero rule: p is inside when this is not 0).
int Winding(const std::vector<DevicePoint>& polygon, DevicePoint p)
{
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); i++) {
        DevicePoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && side > 0)
            winding++;
        else if (a.y > p.y && b.y <= p.y && side < 0)
            winding--;
    }
    return winding;
}

double DistanceToSegment(DevicePoint p, DevicePoint a, DevicePoint b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

TEST(PathClipper, KeepsTheWindingOfEveryPointInsideTheBox)
{
    // Random polygons with vertices far outside the box, many of them crossing it: inside the
    // box every point is wound around as often before clipping as after, and the clipped
    // vertices all lie in the box.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> near(-60, 160);
    std::uniform_real_distribution<double> far(-1e9, 1e9);
    std::bernoulli_distribution pickFar(0.3);
    PathClipper clipper(0, 0, 100, 100);
    std::vector<DevicePoint> polygon, clipped;
    for (int round = 0; round < 200; round++) {
        polygon.clear();
        int count = 3 + round % 12;
        for (int i = 0; i < count; i++) {
            bool isFar = pickFar(random);
            polygon.push_back(DevicePoint{isFar ? far(random) : near(random),
                                          isFar ? far(random) : near(random)});
        }
        clipper.Clip(polygon, true, clipped);
        for (DevicePoint p : clipped)
            ASSERT_TRUE(clipper.Contains(p));
        for (double y = 0.5; y < 100; y += 7) {
            for (double x = 0.25; x < 100; x += 7) {
                DevicePoint p{x, y};
                ASSERT_EQ(Winding(clipped, p), Winding(polygon, p))
                    << "round " << round << " at " << x << "," << y;
            }
        }
    }
}

TEST(PathClipper, LeavesPathsInsideTheBoxAlone)
{
    PathClipper clipper(0, 0, 100, 100);
    const std::vector<DevicePoint> inside = {{10, 10}, {90, 20}, {50, 80}};
    std::vector<DevicePoint> clipped;
    clipper.Clip(inside, true, clipped);
    EXPECT_EQ(clipped, inside);
    // An open line across the box is cut where it crosses the border, nowhere else.
    clipper.Clip({{-100, 50}, {300, 50}}, false, clipped);
    EXPECT_EQ(clipped, (std::vector<DevicePoint>{{0, 50}, {100, 50}}));
}

TEST(PathSimplifier, StaysWithinTheToleranceAndKeepsTips)
{
    std::vector<DevicePoint> curve;
    for (int i = 0; i < 4000; i++) {
        double t = 2 * M_PI * i / 4000;
        curve.push_back(DevicePoint{150 * std::cos(3 * t) + 60 * std::cos(7 * t),
                                    150 * std::sin(3 * t) - 60 * std::sin(7 * t)});
    }
    const double tolerance = 0.05;
    std::vector<DevicePoint> simple;
    PathSimplifier::Simplify(curve, true, tolerance, simple);
    EXPECT_LT(simple.size(), curve.size() / 3);
    // Every vertex lies near the simplified outline, and the kept ones are the curve's own.
    for (const DevicePoint& p : curve) {
        double nearest = 1e9;
        for (size_t i = 0; i < simple.size(); i++)
            nearest =
                std::min(nearest, DistanceToSegment(p, simple[i], simple[(i + 1) % simple.size()]));
        ASSERT_LE(nearest, tolerance + 1e-9);
    }
    size_t next = 0;
    for (const DevicePoint& kept : simple) {
        while (next < curve.size() && !(curve[next] == kept))
            next++;
        ASSERT_LT(next, curve.size()) << "kept vertices are the curve's, in order";
    }

    // A path that runs out and straight back keeps its far end.
    std::vector<DevicePoint> spike = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0.01}, {1, 0.01}};
    PathSimplifier::Simplify(spike, false, tolerance, simple);
    bool tip = false;
    for (const DevicePoint& p : simple)
        tip = tip || (p.x == 3 && p.y == 0);
    EXPECT_TRUE(tip);
}

TEST(EllipseOutline, FollowsTheCurveInsideTheBoxWhateverItsSize)
{
    struct Case {
        double left, top, right, bottom;
    };
    const Case cases[] = {
        {-1000, 10, 1100, 5000},   // a big circle's top through the box
        {-1e6, 50 - 2e6, 1e6, 50}, // radius a million, bottom through the box
        {40, -1e12, 60, 1e12},     // thin and tall
        {-1e30, 20, 1e30, 80},     // flat beyond measure
    };
    const double boxLeft = 0, boxTop = 0, boxRight = 100, boxBottom = 100;
    for (const Case& c : cases) {
        std::vector<DevicePoint> outline;
        EllipseOutline(c.left, c.top, c.right, c.bottom, 0.1)
            .Build(boxLeft, boxTop, boxRight, boxBottom, outline);
        EXPECT_LT(outline.size(), 5000u);
        double cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
        double a = (c.right - c.left) / 2, b = (c.bottom - c.top) / 2;
        int inBox = 0;
        for (const DevicePoint& p : outline) {
            if (p.x < boxLeft || p.x > boxRight || p.y < boxTop || p.y > boxBottom)
                continue;
            inBox++;
            // Distance from the curve, to first order: the implicit function over its gradient.
            double u = (p.x - cx) / a, v = (p.y - cy) / b;
            double gradient = 2 * std::hypot(u / a, v / b);
            EXPECT_LE(std::fabs(u * u + v * v - 1) / gradient, 0.01)
                << c.left << " " << p.x << "," << p.y;
        }
        EXPECT_GT(inBox, 2) << c.left;
        // Points of the box inside the ellipse are wound around once, those outside not at all.
        PathClipper clipper(boxLeft, boxTop, boxRight, boxBottom);
        std::vector<DevicePoint> clipped;
        clipper.Clip(outline, true, clipped);
        for (double y = 1.5; y < 100; y += 9) {
            for (double x = 1.5; x < 100; x += 9) {
                double u = (x - cx) / a, v = (y - cy) / b;
                double value = u * u + v * v;
                if (std::fabs(value - 1) < 0.01)
                    continue;
                EXPECT_EQ(std::abs(Winding(clipped, DevicePoint{x, y})), value < 1 ? 1 : 0)
                    << c.left << " at " << x << "," << y;
            }
        }
    }
}
