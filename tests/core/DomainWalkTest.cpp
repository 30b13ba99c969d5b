#include "../support/CatalogueEntry.h"
#include "WalkFixture.h"
#include "complex/PointInRegion.h"
#include "core/UnitScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

using namespace walktest;

namespace {

using C = std::complex<double>;

constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.1415926535;

C Std(Complex z)
{
    return {z.real, z.imag};
}

// Distance from z to the edge of the rectangle [xmin, xmax] x [ymin, ymax].
double ToRectangleEdge(C z, double xmin, double ymin, double xmax, double ymax)
{
    const double x = z.real();
    const double y = z.imag();
    const double dx = std::max({xmin - x, 0.0, x - xmax});
    const double dy = std::max({ymin - y, 0.0, y - ymax});
    if (dx > 0 || dy > 0)
        return std::hypot(dx, dy);
    return std::min({x - xmin, xmax - x, y - ymin, ymax - y});
}

bool InOutline(const ImageRecord& record, C w)
{
    return PointInPolygon(PlanePoint(static_cast<float>(w.real()), static_cast<float>(w.imag())),
                          record.outlinePoints, record.outlineCount) > 0;
}

// The samples of a walk, without its excursions.
std::vector<C> Samples(const ImageRecord& record)
{
    std::vector<C> samples;
    for (int32 i = 0; i < record.outlineCount; i++) {
        if (!IsExcursion(record.outlinePoints[i]))
            samples.push_back(Std(Stored(record, i)));
    }
    return samples;
}

struct Box {
    double xmin, ymin, xmax, ymax;
};

const Box kInitial = {2.4, 2.4, 5.6, 5.6};
const Box kAroundZero = {-1.5, -1.3, 1.7, 1.5};
const Box kAroundOne = {0.5, -0.5, 1.5, 0.6};
const Box kAroundMinusOne = {-1.5, -0.6, -0.5, 0.5};
const Box kAroundI = {-0.5, 0.5, 0.6, 1.5};
const Box kAroundMinusI = {-0.6, -1.5, 0.5, -0.5};

DomainShape Shape(const Box& b, bool rectangle = true)
{
    return Domain(b.xmin, b.ymin, b.xmax, b.ymax, rectangle);
}

// The points z whose image the sample w can be, on any branch.
using Preimages = std::function<std::vector<C>(C)>;

const C kI(0, 1);

std::vector<C> Roots(C a, C b, C c) // of a z^2 + b z + c
{
    const C s = std::sqrt(b * b - 4.0 * a * c);
    return {(-b + s) / (2.0 * a), (-b - s) / (2.0 * a)};
}

} // namespace

TEST(DomainWalk, InitialDomainSquared)
{
    const Traced traced = MapDomain(Shape(kInitial), 301);
    const ImageRecord& image = *traced.record;
    EXPECT_TRUE(traced.complete);
    EXPECT_EQ(traced.plan.passes, 1);
    EXPECT_EQ(traced.plan.copies, 1);
    EXPECT_EQ(traced.plan.switchCount, 1);
    EXPECT_FALSE(image.imageOutside);
    ASSERT_EQ(image.cornerCount, 4);

    // Entry 0 is the image of the start 2.4 + 2.4i; entries 1 to 4 the last samples before
    // the corners 5.6 + 2.4i, 5.6 + 5.6i, 2.4 + 5.6i and 2.4 + 2.4i.
    const C corners[5] = {{2.4, 2.4}, {5.6, 2.4}, {5.6, 5.6}, {2.4, 5.6}, {2.4, 2.4}};
    EXPECT_NEAR(image.cornerPoints[0].x, 0, 1e-5);
    EXPECT_NEAR(image.cornerPoints[0].y, 11.52, 1e-4);
    for (int k = 1; k <= 4; k++) {
        const C expected = corners[k] * corners[k];
        const C got(image.cornerPoints[k].x, image.cornerPoints[k].y);
        EXPECT_LT(std::abs(got - expected), 0.05 * std::abs(expected)) << "corner " << k;
        EXPECT_EQ(image.cornerPoints[k], image.outlinePoints[image.cornerSamples[k]]);
    }

    // The polygon and the points in units hold the same samples, one formula apart.
    ASSERT_TRUE(image.outline.has_value());
    ASSERT_EQ(static_cast<int32>(image.outline->size()), image.outlineCount);
    for (int32 i = 0; i < image.outlineCount; i++) {
        const PlanePoint pixel = UnitScale(image.origin, image.pixelsPerUnit)
                                     .ToPixel(image.outlinePoints[i].x, image.outlinePoints[i].y);
        ASSERT_NEAR((*image.outline)[i].x, pixel.x, 0.01) << i;
        ASSERT_NEAR((*image.outline)[i].y, pixel.y, 0.01) << i;
    }
}

TEST(DomainWalk, CircleCornersAreItsQuarterPoints)
{
    const Traced traced = MapDomain(Domain(2, 2, 4, 4, false), 316); // z + 1
    const ImageRecord& image = *traced.record;
    ASSERT_EQ(image.cornerCount, 4);
    // Bottom, right, top and left points of the circle about 3 + 3i, moved by c = 1.
    const C expected[4] = {{4, 2}, {5, 3}, {4, 4}, {3, 3}};
    EXPECT_NEAR(std::abs(C(image.cornerPoints[0].x, image.cornerPoints[0].y) - expected[0]), 0,
                1e-5);
    for (int k = 1; k < 4; k++) {
        const C got(image.cornerPoints[k].x, image.cornerPoints[k].y);
        EXPECT_LT(std::abs(got - expected[k]), 0.1) << "corner " << k;
    }
    for (const C& w : Samples(image))
        EXPECT_NEAR(std::abs(w - C(4, 3)), 1, 1e-5);
}

// Every sample of a multi-valued map is the image of a point of the domain's edge on some
// branch, and consecutive samples lie close together: the walk follows one branch across the
// cuts instead of jumping between principal values.
TEST(DomainWalk, MultiValuedImagesFollowTheEdgeContinuously)
{
    const TransformEvaluator k; // a = 1, b = 3, c = 1
    const C a = 1, b = 3, c = 1;
    struct Case {
        long code;
        Box box;
        Preimages preimages;
    };
    const Case cases[] = {
        {303, kInitial, [](C w) { return std::vector<C>{w * w}; }},
        {303, kAroundZero, [](C w) { return std::vector<C>{w * w}; }},
        {304, kAroundZero, [](C w) { return std::vector<C>{w * w * w}; }},
        {305, kAroundI, [c](C w) { return Roots(1, 0, c - w * w); }},
        {306, kAroundOne, [a, b](C w) { return Roots(1, -(a + b), a * b - w * w); }},
        {308, kAroundZero, [](C w) { return std::vector<C>{std::exp(w)}; }},
        {308, kInitial, [](C w) { return std::vector<C>{std::exp(w)}; }},
        {323, kInitial, [](C w) { return std::vector<C>{std::sin(w)}; }},
        {323, kAroundOne, [](C w) { return std::vector<C>{std::sin(w)}; }},
        {324, kAroundMinusOne, [](C w) { return std::vector<C>{std::cos(w)}; }},
        {325, kAroundI, [](C w) { return std::vector<C>{std::tan(w)}; }},
        {325, kAroundZero, [](C w) { return std::vector<C>{std::tan(w)}; }},
        {326, kAroundI, [](C w) { return std::vector<C>{std::sinh(w)}; }},
        {327, kAroundOne, [](C w) { return std::vector<C>{std::cosh(w)}; }},
        {328, kAroundOne, [](C w) { return std::vector<C>{std::tanh(w)}; }},
        {328, kAroundMinusOne, [](C w) { return std::vector<C>{std::tanh(w)}; }},
        {329, kInitial, [](C w) { return std::vector<C>{(w + 1.0 / w) / 2.0}; }},
        {329, kAroundOne, [](C w) { return std::vector<C>{(w + 1.0 / w) / 2.0}; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << test.code << " box " << test.box.xmin << ".." << test.box.xmax);
        const Traced traced = MapDomain(Shape(test.box), test.code, k);
        const ImageRecord& image = *traced.record;
        ASSERT_TRUE(traced.complete);

        for (const C& w : Samples(image)) {
            double nearest = INFINITY;
            for (const C& z : test.preimages(w)) {
                nearest = std::min(nearest, ToRectangleEdge(z, test.box.xmin, test.box.ymin,
                                                            test.box.xmax, test.box.ymax));
            }
            ASSERT_LT(nearest, 1e-3) << "sample " << w;
        }

        // The switch point, where the second pass starts on the other sheet, is the one
        // jump a walk makes on purpose.
        const int32 switchAt = traced.plan.switchCount > 1 ? image.cornerSamples[4] + 1 : -1;
        for (int32 i = 1; i < image.outlineCount; i++) {
            const PlanePoint p = image.outlinePoints[i - 1];
            const PlanePoint q = image.outlinePoints[i];
            if (IsExcursion(p) || IsExcursion(q) || i == switchAt)
                continue;
            const double jump = std::hypot(q.x - p.x, q.y - p.y);
            const double size = std::max(std::hypot(p.x, p.y), std::hypot(q.x, q.y));
            ASSERT_LT(jump, 0.2 * size + 0.2) << "between samples " << i - 1 << " and " << i;
        }
    }
}

// Known images that no part of this program computed.
TEST(DomainWalk, ExpOfARectangleIsAnAnnularSector)
{
    const Box box = {0.2, 0.3, 1.0, 1.2};
    const Traced traced = MapDomain(Shape(box), 307);
    const std::vector<C> samples = Samples(*traced.record);
    double smallest = INFINITY;
    double largest = 0;
    for (const C& w : samples) {
        const double r = std::abs(w);
        const double angle = std::arg(w);
        ASSERT_GE(r, std::exp(0.2) - 1e-5);
        ASSERT_LE(r, std::exp(1.0) + 1e-5);
        ASSERT_GE(angle, 0.3 - 1e-5);
        ASSERT_LE(angle, 1.2 + 1e-5);
        // Every sample lies on one of the two arcs or one of the two rays.
        const double onArc = std::min(std::abs(r - std::exp(0.2)), std::abs(r - std::exp(1.0)));
        const double onRay = std::min(std::abs(angle - 0.3), std::abs(angle - 1.2));
        ASSERT_LT(std::min(onArc, onRay * r), 1e-4) << w;
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
    }
    EXPECT_NEAR(smallest, std::exp(0.2), 1e-5);
    EXPECT_NEAR(largest, std::exp(1.0), 1e-5);
    // The sector's inside: the image of its middle point.
    EXPECT_TRUE(InOutline(*traced.record, std::exp(C(0.6, 0.75))));
    EXPECT_FALSE(InOutline(*traced.record, std::exp(C(1.1, 0.75))));
}

TEST(DomainWalk, JoukowskiOfTheCircleOfRadiusTwoIsAnEllipse)
{
    // z + c/z with c = 1 on |z| = 2: the ellipse with semi-axes 2.5 and 1.5.
    const Traced traced = MapDomain(Domain(-2, -2, 2, 2, false), 331);
    const std::vector<C> samples = Samples(*traced.record);
    ASSERT_GT(samples.size(), 50u);
    std::vector<double> angles;
    for (const C& w : samples) {
        const double x = w.real() / 2.5;
        const double y = w.imag() / 1.5;
        ASSERT_NEAR(x * x + y * y, 1, 1e-5) << w;
        angles.push_back(std::atan2(y, x));
    }
    // The samples go all the way round.
    std::sort(angles.begin(), angles.end());
    double gap = angles.front() + 2 * M_PI - angles.back();
    for (size_t i = 1; i < angles.size(); i++)
        gap = std::max(gap, angles[i] - angles[i - 1]);
    EXPECT_LT(gap, 0.2);
}

TEST(DomainWalk, MobiusMapSendsACircleToACircle)
{
    // (z + 3)/(z + i) on the circle |z - 2| = 1, which keeps away from the pole -i.
    const Traced traced = MapDomain(Domain(1, -1, 3, 1, false), 318);
    EXPECT_FALSE(traced.record->imageOutside);
    const std::vector<C> samples = Samples(*traced.record);
    ASSERT_GT(samples.size(), 20u);
    // The circle through three samples far apart.
    const C p = samples[0];
    const C q = samples[samples.size() / 3];
    const C r = samples[2 * samples.size() / 3];
    const C qp = q - p;
    const C rp = r - p;
    const double d = 2 * (qp.real() * rp.imag() - qp.imag() * rp.real());
    const C centre = p + C((rp.imag() * std::norm(qp) - qp.imag() * std::norm(rp)) / d,
                           (qp.real() * std::norm(rp) - rp.real() * std::norm(qp)) / d);
    const double radius = std::abs(p - centre);
    for (const C& w : samples)
        ASSERT_NEAR(std::abs(w - centre), radius, 1e-5 * (1 + radius)) << w;
}

TEST(DomainWalk, SquareRootOfADomainWithAndWithoutZero)
{
    for (const Box& box : {kAroundZero, Box{0, -1, 2, 1}}) {
        SCOPED_TRACE(box.xmin);
        const Traced traced = MapDomain(Shape(box), 303);
        const ImageRecord& image = *traced.record;
        EXPECT_EQ(traced.plan.passes, 2);
        EXPECT_EQ(traced.plan.copies, 1);
        // Two passes: the outline comes back to where it began and winds once around 0.
        const C first = Std(Stored(image, 0));
        const C last = Std(Stored(image, image.outlineCount - 1));
        EXPECT_LT(std::abs(last - first), 0.05);
        if (box.xmin < 0) {
            EXPECT_TRUE(InOutline(image, 0));
            // The image holds both roots of an inner point.
            EXPECT_TRUE(InOutline(image, std::sqrt(C(0.5, 0.5))));
            EXPECT_TRUE(InOutline(image, -std::sqrt(C(0.5, 0.5))));
        }
        EXPECT_EQ(image.cornerCount, 8);
    }

    const Traced away = MapDomain(Shape(kInitial), 303);
    EXPECT_EQ(away.plan.passes, 1);
    EXPECT_EQ(away.plan.copies, 2);
    EXPECT_FALSE(InOutline(*away.record, 0));
    EXPECT_TRUE(InOutline(*away.record, std::sqrt(C(4, 4))) ||
                InOutline(*away.record, -std::sqrt(C(4, 4))));
}

TEST(DomainWalk, LogarithmKeepsOneStripOfHeightTwoPi)
{
    const Traced traced = MapDomain(Shape(kAroundZero), 308);
    const ImageRecord& image = *traced.record;
    int32 excursions = 0;
    for (int32 i = 0; i < image.outlineCount; i++) {
        if (IsExcursion(image.outlinePoints[i])) {
            excursions++;
            EXPECT_EQ(image.outlinePoints[i].x, -1000);
        }
    }
    // One upward crossing of the positive real axis: one pair, one period apart.
    ASSERT_EQ(excursions, 2);
    double low = INFINITY;
    double high = -INFINITY;
    for (const C& w : Samples(image)) {
        low = std::min(low, w.imag());
        high = std::max(high, w.imag());
    }
    EXPECT_LE(high - low, kTwoPi + 1e-4);
    EXPECT_GT(high - low, kTwoPi - 0.1);

    // The strip is the image: an inner point's logarithm lies in it, on one of its sheets;
    // an outer point's on none.
    auto onSomeSheet = [&](C z) {
        for (int k = -1; k <= 1; k++) {
            if (InOutline(image, std::log(z) + C(0, k * kTwoPi)))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(onSomeSheet(C(0.3, 0.2)));
    EXPECT_TRUE(onSomeSheet(C(-1, -1)));
    EXPECT_FALSE(onSomeSheet(C(3, 0.2)));

    const Traced away = MapDomain(Shape(kInitial), 308);
    for (int32 i = 0; i < away.record->outlineCount; i++)
        EXPECT_FALSE(IsExcursion(away.record->outlinePoints[i]));
}

// The excursions of the logarithms run towards the image of the branch point that the domain
// holds, so that the outline encloses the image and nothing else.
TEST(DomainWalk, ExcursionsEncloseTheImage)
{
    struct Case {
        long code;
        Box box;
        C period;
        C inner; // a point of the domain near its branch point
        C outer; // a point outside the domain
        std::function<C(C)> map;
    };
    const Case cases[] = {
        {308, kAroundZero, C(0, kTwoPi), C(0.05, 0.02), C(3, 0), [](C z) { return std::log(z); }},
        {325, kAroundI, C(kPi, 0), C(0.02, 1.05), C(0, 2), [](C z) { return std::atan(z); }},
        {325, kAroundMinusI, C(kPi, 0), C(-0.02, -1.05), C(0, -2),
         [](C z) { return std::atan(z); }},
        {328, kAroundOne, C(0, kPi), C(1.05, 0.02), C(2, 0), [](C z) { return std::atanh(z); }},
        {328, kAroundMinusOne, C(0, kPi), C(-1.05, -0.02), C(-2, 0),
         [](C z) { return std::atanh(z); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "code " << test.code << " box " << test.box.xmin);
        const Traced traced = MapDomain(Shape(test.box), test.code);
        const ImageRecord& image = *traced.record;
        int32 excursions = 0;
        for (int32 i = 0; i < image.outlineCount; i++)
            excursions += IsExcursion(image.outlinePoints[i]) ? 1 : 0;
        EXPECT_EQ(excursions, 2);
        auto sheets = [&](C z) {
            int inside = 0;
            for (int k = -2; k <= 2; k++)
                inside += InOutline(image, test.map(z) + double(k) * test.period) ? 1 : 0;
            return inside;
        };
        EXPECT_EQ(sheets(test.inner), 1);
        EXPECT_EQ(sheets(test.outer), 0);
    }
}

TEST(DomainWalk, ArcTangentStartsAtTheLowerRightCorner)
{
    for (bool rectangle : {true, false}) {
        SCOPED_TRACE(rectangle ? "rectangle" : "circle");
        const Box box = kAroundI;
        const DomainShape shape = Shape(box, rectangle);
        const Traced traced = MapDomain(shape, 325);
        const ImageRecord& image = *traced.record;

        // The lower right corner of the rectangle, the right point of the circle.
        const double xmax = (shape.Pixels().right - 225.0f) / 25;
        const float ymin = static_cast<float>((225.0 - shape.Pixels().bottom) / 25);
        const float cy =
            static_cast<float>((225.0 - (shape.Pixels().top + shape.Pixels().bottom) * 0.5) / 25);
        Complex start = {static_cast<float>(xmax), rectangle ? ymin : cy};
        TransformEvaluator k;
        Complex w = {0, 0};
        Complex cut, inner, branch, innerBranch;
        k.SeedBranchState(EntryOf(325), &start, &cut, &inner, &branch, &innerBranch);
        k.TransformZ(&start, &w, &cut, &inner, &branch, &innerBranch, EntryOf(325));
        EXPECT_EQ(inner.real, 0); // no crossing at the first sample
        EXPECT_FLOAT_EQ(image.outlinePoints[0].x, static_cast<float>(w.real));
        EXPECT_FLOAT_EQ(image.outlinePoints[0].y, static_cast<float>(w.imag));
        EXPECT_EQ(image.cornerPoints[0], image.outlinePoints[0]);
        EXPECT_FALSE(IsExcursion(image.outlinePoints[1]));
    }
}

TEST(DomainWalk, PolesMakeTheImageAnOutside)
{
    struct Case {
        long code;
        Box box;
        bool outside;
    };
    const Case cases[] = {
        {311, {1.2, -0.5, 2, 0.5}, true}, // pi/2
        {311, {-5, 0.5, 5, 3}, false},    // wholly above the real axis
        {312, kAroundZero, true},
        {318, kAroundMinusI, true}, // -d/c = -i with the defaults
        {318, kAroundI, false},
        {319, kAroundOne, true},          // a/c = 1
        {322, {-0.5, -5, 0.5, -2}, true}, // -3pi/2 i, not +-pi/2 i
        {322, {-0.5, 0.2, 0.5, 1.2}, false},
        {325, kAroundZero, true},        // both i and -i
        {328, {-2, -0.5, 2, 0.5}, true}, // both 1 and -1
        {307, kAroundZero, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "code " << test.code << " box " << test.box.xmin);
        EXPECT_EQ(MapDomain(Shape(test.box), test.code).record->imageOutside, test.outside);
    }
}

TEST(DomainWalk, InverseSineOfADomainWithoutBranchPointsSwitchesSheets)
{
    const Traced traced = MapDomain(Shape(kInitial), 323);
    const ImageRecord& image = *traced.record;
    EXPECT_EQ(traced.plan.passes, 2);
    EXPECT_EQ(traced.plan.switchCount, 2);
    EXPECT_EQ(traced.plan.copies, 12);
    // Corner 4 ends the first pass; the sample after it is the image of the start on the
    // other sheet of the inner root.
    ASSERT_EQ(image.cornerCount, 8);
    const int32 switchAt = image.cornerSamples[4] + 1;
    const C w0 = Std(Stored(image, 0));
    const C ws = Std(Stored(image, switchAt));
    EXPECT_GT(std::abs(ws - w0), 0.1);
    EXPECT_LT(std::abs(std::sin(ws) - C(2.4, 2.4)), 1e-4);
    // The switch point is no corner image: corner 5 is the end of the second pass's first
    // side.
    EXPECT_GT(image.cornerSamples[5], switchAt);
}

TEST(DomainWalk, StopsAtTheSampleLimit)
{
    // exp turns by one radian per unit up the imaginary axis, so the walk keeps its steps
    // below 0.05 units: a side 400 units long needs far more than 8000 of them.
    const Traced traced = MapDomain(Domain(0, 0, 2, 400, true, 1), 307);
    const ImageRecord& image = *traced.record;
    EXPECT_FALSE(traced.complete);
    EXPECT_EQ(image.outlineCount, DomainWalk::kSampleLimit);
    EXPECT_LE(image.outlineCount, image.OutlineCapacity());
    EXPECT_EQ(static_cast<int32>(image.outline->size()), image.outlineCount);
    EXPECT_LE(image.cornerCount, 4);
    for (int32 i = 0; i < image.outlineCount; i++)
        ASSERT_TRUE(std::isfinite(image.outlinePoints[i].x));
}

TEST(DomainWalk, DegenerateDomainsEndTheirWalk)
{
    // A rectangle of zero width and a circle of radius 0: every side is one sample.
    for (const DomainShape& shape : {Domain(1, 1, 1, 2), Domain(1, 1, 1, 1, false)}) {
        const Traced traced = MapDomain(shape, 301);
        EXPECT_TRUE(traced.complete);
        EXPECT_LT(traced.record->outlineCount, 400);
        EXPECT_EQ(traced.record->cornerCount, 4);
    }
}
