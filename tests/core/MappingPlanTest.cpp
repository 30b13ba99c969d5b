#include "core/MappingPlan.h"
#include "../support/CatalogueEntry.h"
#include "core/DomainRegion.h"
#include "core/OutlineRegion.h"
#include "core/TransformEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Rectangles in complex units: left, top (the larger imaginary part), right, bottom.
const PlaneRect kInitialDomain{2.4f, 5.6f, 5.6f, 2.4f};
const PlaneRect kAroundZero{-2, 2, 2, -2};
const PlaneRect kZeroOnEdge{0, 1, 2, -1};
const PlaneRect kAroundOne{0.5f, 0.5f, 1.5f, -0.5f};
const PlaneRect kAroundMinusOne{-1.5f, 0.5f, -0.5f, -0.5f};
const PlaneRect kAroundI{-0.5f, 1.5f, 0.5f, 0.5f};
const PlaneRect kAroundMinusI{-0.5f, -0.5f, 0.5f, -1.5f};
// Straddles the imaginary axis and holds -3pi/2 i but neither of +-pi/2 i.
const PlaneRect kLowOnImaginaryAxis{-0.5f, -2, 0.5f, -5};
// Holds 3pi/2 on the real axis but not pi/2.
const PlaneRect kRightOnRealAxis{4, 0.5f, 5, -0.5f};

struct PlanCase {
    long code;
    PlaneRect units;
    int32 passes;
    int32 copies;
    int32 switchCount;
    bool poleFlag;
};

void ExpectPlan(const MappingPlan& plan, const PlanCase& c)
{
    EXPECT_EQ(plan.passes, c.passes);
    EXPECT_EQ(plan.copies, c.copies);
    EXPECT_EQ(plan.switchCount, c.switchCount);
    EXPECT_EQ(plan.poleFlag, c.poleFlag);
}

} // namespace

TEST(MappingPlan, PassesCopiesSwitchAndPolesOfRectangles)
{
    const TransformEvaluator defaults; // a = 1, b = 3, c = 1, d = i
    const PlanCase cases[] = {
        {301, kAroundZero, 1, 1, 1, false},
        {303, kInitialDomain, 1, 2, 1, false},
        {303, kAroundZero, 2, 1, 1, false},
        {303, kZeroOnEdge, 2, 1, 1, false},
        {304, kInitialDomain, 1, 3, 1, false},
        {304, kAroundZero, 3, 1, 1, false},
        // 305 with c = 1: branch points +-i.
        {305, kAroundI, 2, 1, 1, false},
        {305, kAroundZero, 1, 2, 1, false},
        {305, kInitialDomain, 1, 2, 1, false},
        // 306 with a = 1, b = 3.
        {306, kAroundOne, 2, 1, 1, false},
        {306, PlaneRect{0, 1, 4, -1}, 1, 2, 1, false},
        {308, kAroundZero, 1, 12, 1, false},
        {308, kInitialDomain, 1, 12, 1, false},
        {311, kRightOnRealAxis, 1, 1, 1, true},
        {311, kAroundZero, 1, 1, 1, true},
        {311, PlaneRect{-5, 3, 5, 0.5f}, 1, 1, 1, false},
        {312, kAroundZero, 1, 1, 1, true},
        {312, kZeroOnEdge, 1, 1, 1, false},
        {314, kAroundZero, 1, 1, 1, true},
        {331, kInitialDomain, 1, 1, 1, false},
        {318, kAroundMinusI, 1, 1, 1, true},
        {318, kAroundI, 1, 1, 1, false},
        {319, kAroundOne, 1, 1, 1, true},
        {322, kLowOnImaginaryAxis, 1, 1, 1, true},
        {322, kRightOnRealAxis, 1, 1, 1, false},
        {323, kInitialDomain, 2, 12, 2, false},
        {323, kAroundOne, 2, 12, 1, false},
        {323, kAroundZero, 2, 12, 2, false},
        {324, kAroundMinusOne, 2, 12, 1, false},
        {326, kAroundI, 2, 12, 1, false},
        {326, kAroundOne, 2, 12, 2, false},
        {327, kAroundMinusOne, 2, 12, 1, false},
        {325, kAroundZero, 1, 12, 1, true},
        {325, kAroundI, 1, 12, 1, false},
        {328, kAroundZero, 1, 12, 1, true},
        {328, kAroundOne, 1, 12, 1, false},
        {329, kInitialDomain, 2, 1, 2, false},
        {329, kAroundOne, 2, 1, 1, false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << " rect " << c.units.left << "," << c.units.top << ","
                     << c.units.right << "," << c.units.bottom);
        const DomainRegion region = DomainRegion::Rectangle(c.units);
        ExpectPlan(MappingPlan::For(EntryOf(c.code), defaults, region, 0), c);
    }
}

TEST(MappingPlan, InsideBitsNameWhichSpecialPointIsInside)
{
    const TransformEvaluator defaults;
    struct {
        long code;
        PlaneRect units;
        uint32 bits;
    } cases[] = {
        {325, kAroundI, 1},    {325, kAroundMinusI, 2},   {325, kAroundZero, 3},
        {328, kAroundOne, 1},  {328, kAroundMinusOne, 2}, {328, kInitialDomain, 0},
        {308, kZeroOnEdge, 1}, {308, kInitialDomain, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        EXPECT_EQ(MappingPlan::For(EntryOf(c.code), defaults, DomainRegion::Rectangle(c.units), 0)
                      .insideBits,
                  c.bits);
    }
}

TEST(MappingPlan, MobiusPolesFollowTheConstants)
{
    TransformEvaluator constants;
    const DomainRegion aroundZero = DomainRegion::Rectangle(kAroundZero);

    // With c = 0 the map is affine: no pole anywhere.
    constants.c = {0, 0};
    constants.d = {1, 0};
    EXPECT_FALSE(MappingPlan::For(EntryOf(318), constants, aroundZero, 0).poleFlag);
    constants.a = {1, 0};
    EXPECT_FALSE(MappingPlan::For(EntryOf(319), constants, aroundZero, 0).poleFlag);

    // A vanishing d (or a) puts the pole at 0.
    constants.c = {5, 0};
    constants.d = {1e-11, 0};
    EXPECT_TRUE(MappingPlan::For(EntryOf(318), constants, aroundZero, 0).poleFlag);
    constants.a = {1e-11, 0};
    EXPECT_TRUE(MappingPlan::For(EntryOf(319), constants, aroundZero, 0).poleFlag);

    // -d/c = -3 and a/c = 3 lie outside.
    constants.c = {1, 0};
    constants.d = {3, 0};
    constants.a = {3, 0};
    EXPECT_FALSE(MappingPlan::For(EntryOf(318), constants, aroundZero, 0).poleFlag);
    EXPECT_FALSE(MappingPlan::For(EntryOf(319), constants, aroundZero, 0).poleFlag);
}

TEST(MappingPlan, CirclesCountZeroNearTheirEdge)
{
    const TransformEvaluator defaults;
    // A circle whose edge passes 5e-6 from 0 (on the outside).
    const double radius = 1 - 5e-6;
    const PlaneRect units{0, 1, 2, -1};
    const DomainRegion circle = DomainRegion::Circle(units, {1, 0}, radius);
    EXPECT_EQ(MappingPlan::For(EntryOf(303), defaults, circle, 0).passes, 2);
    EXPECT_EQ(MappingPlan::For(EntryOf(304), defaults, circle, 0).passes, 3);
    EXPECT_EQ(MappingPlan::For(EntryOf(308), defaults, circle, 0).insideBits, 1u);

    // 5e-4 away: only the wider margin of the cube root and the logarithm still holds it.
    const DomainRegion wider = DomainRegion::Circle(units, {1, 0}, 1 - 5e-4);
    EXPECT_EQ(MappingPlan::For(EntryOf(303), defaults, wider, 0).passes, 1);
    EXPECT_EQ(MappingPlan::For(EntryOf(304), defaults, wider, 0).passes, 3);
    EXPECT_EQ(MappingPlan::For(EntryOf(308), defaults, wider, 0).insideBits, 1u);

    // A pole must lie strictly inside: 0 on the circle is not a pole of c/z.
    EXPECT_FALSE(MappingPlan::For(EntryOf(312), defaults, circle, 0).poleFlag);
    // A circle about 0 of radius 2 holds the first poles of tan and tanh.
    const DomainRegion big = DomainRegion::Circle(PlaneRect{-2, 2, 2, -2}, {0, 0}, 2);
    EXPECT_TRUE(MappingPlan::For(EntryOf(311), defaults, big, 0).poleFlag);
    EXPECT_TRUE(MappingPlan::For(EntryOf(322), defaults, big, 0).poleFlag);
}

TEST(MappingPlan, OutlinesDecideByWinding)
{
    const TransformEvaluator defaults;
    // A square around 0, and the same square walked twice, as the square of a region around
    // 0 winds.
    std::vector<PlanePoint> once = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    std::vector<PlanePoint> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    const OutlineRegion aroundOnce(once.data(), static_cast<long>(once.size()));
    const OutlineRegion aroundTwice(twice.data(), static_cast<long>(twice.size()));

    // The square root of an image that was not squared walks it twice; of a squared image
    // once, with two copies.
    MappingPlan plan = MappingPlan::For(EntryOf(303), defaults, aroundOnce, 308);
    EXPECT_EQ(plan.passes, 2);
    EXPECT_EQ(plan.copies, 1);
    plan = MappingPlan::For(EntryOf(303), defaults, aroundTwice, 301);
    EXPECT_EQ(plan.passes, 1);
    EXPECT_EQ(plan.copies, 2);
    plan = MappingPlan::For(EntryOf(304), defaults, aroundOnce, 302);
    EXPECT_EQ(plan.passes, 1);
    EXPECT_EQ(plan.copies, 3);
    plan = MappingPlan::For(EntryOf(304), defaults, aroundOnce, 301);
    EXPECT_EQ(plan.passes, 3);

    EXPECT_TRUE(MappingPlan::For(EntryOf(312), defaults, aroundTwice, 301).poleFlag);

    // Far from 0 the poles of tan along the whole axis are looked for: 5pi/2 = 7.85.
    std::vector<PlanePoint> far = {{7, -1}, {9, -1}, {9, 1}, {7, 1}};
    const OutlineRegion farOut(far.data(), static_cast<long>(far.size()));
    EXPECT_TRUE(MappingPlan::For(EntryOf(311), defaults, farOut, 307).poleFlag);
    EXPECT_FALSE(MappingPlan::For(EntryOf(322), defaults, farOut, 307).poleFlag);

    // However far out, the poles the outline winds around count, and those in a hole of
    // it do not: the square from 31 to 35 holds 21 pi / 2 = 32.99 and no other pole, and
    // a slit leads from its edge round a hole about that pole.
    const std::vector<PlanePoint> square = {{31, -1}, {35, -1}, {35, 1}, {31, 1}};
    const std::vector<PlanePoint> ring = {
        {31, -1},       {35, -1},      {35, 1},       {31, 1},        {31, -0.5f},
        {32.5f, -0.5f}, {32.5f, 0.5f}, {33.5f, 0.5f}, {33.5f, -0.5f}, {31, -0.5f}};
    const std::vector<PlanePoint> farther = {{3.1e6f, -1}, {3.2e6f, -1}, {3.2e6f, 1}, {3.1e6f, 1}};
    EXPECT_TRUE(
        MappingPlan::For(EntryOf(311), defaults, OutlineRegion(square.data(), 4), 0).poleFlag);
    EXPECT_FALSE(
        MappingPlan::For(EntryOf(311), defaults, OutlineRegion(ring.data(), 10), 0).poleFlag);
    EXPECT_TRUE(
        MappingPlan::For(EntryOf(311), defaults, OutlineRegion(farther.data(), 4), 0).poleFlag);

    // An outline of fewer than two points holds nothing.
    const OutlineRegion single(once.data(), 1);
    EXPECT_EQ(MappingPlan::For(EntryOf(303), defaults, single, 308).passes, 1);
}
