#include "WalkFixture.h"
#include "complex/PointInRegion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>

using namespace walktest;

namespace {

using C = std::complex<double>;

C At(const ImageRecord& record, int32 i)
{
    return {record.outlinePoints[i].x, record.outlinePoints[i].y};
}

C Corner(const ImageRecord& record, int32 i)
{
    return {record.cornerPoints[i].x, record.cornerPoints[i].y};
}

bool InOutline(const ImageRecord& record, C w)
{
    return PointInPolygon(PlanePoint(static_cast<float>(w.real()), static_cast<float>(w.imag())),
                          record.outlinePoints, record.outlineCount) > 0;
}

// A circle about `centre` wound `turns` times counter-clockwise, in `count` points.
std::vector<Complex> Circle(C centre, double radius, int turns, int count)
{
    std::vector<Complex> points;
    for (int i = 0; i < count; i++) {
        const double angle = 0.3 + 2 * M_PI * turns * i / count;
        points.push_back(
            {centre.real() + radius * std::cos(angle), centre.imag() + radius * std::sin(angle)});
    }
    return points;
}

} // namespace

TEST(IteratedWalk, SquaringMapsEverySampleAndCorner)
{
    const Traced source = MapDomain(Domain(0.5, 0.2, 1.5, 1.1), 316); // z + 1
    const Traced squared = MapImage(*source.record, 301);
    const ImageRecord& image = *squared.record;
    EXPECT_TRUE(squared.complete);
    EXPECT_EQ(image.iteration, 2);
    ASSERT_EQ(image.outlineCount, source.record->outlineCount);
    for (int32 i = 0; i < image.outlineCount; i++) {
        const C z = At(*source.record, i);
        ASSERT_LT(std::abs(At(image, i) - z * z), 1e-5 * (1 + std::norm(z))) << i;
    }
    // The corner images are the images of the source's corner images, not points at 0.
    ASSERT_EQ(image.cornerCount, source.record->cornerCount);
    for (int32 k = 0; k < image.cornerCount; k++) {
        const C z = Corner(*source.record, k);
        EXPECT_LT(std::abs(Corner(image, k) - z * z), 1e-5 * (1 + std::norm(z))) << k;
    }
}

TEST(IteratedWalk, SquareRootOfAnOutlineAroundZero)
{
    // The image of a square about 0 under z + 1/2: it winds once around 0 and was not made
    // by squaring, so its root takes two passes.
    TransformEvaluator constants;
    constants.c = {0.5, 0};
    const Traced source = MapDomain(Domain(-1.2, -1.1, 0.7, 0.9), 316, constants);
    const int32 n = source.record->outlineCount;
    const Traced root = MapImage(*source.record, 303);
    const ImageRecord& image = *root.record;
    EXPECT_EQ(root.plan.passes, 2);
    EXPECT_EQ(image.copies, 1);
    EXPECT_EQ(image.outlineCount, 1 + 2 * (n - 1));
    EXPECT_LT(std::abs(At(image, image.outlineCount - 1) - At(image, 0)), 0.05);
    EXPECT_TRUE(InOutline(image, 0));

    // One set of corner images per pass; those of the second pass lie on the other sheet.
    ASSERT_EQ(image.cornerCount, 2 * source.record->cornerCount);
    for (int32 k = 1; k < 4; k++)
        EXPECT_LT(std::abs(Corner(image, k + 4) + Corner(image, k)), 1e-4) << k;
}

TEST(IteratedWalk, SquareRootOfASquaredImageIsWalkedOnce)
{
    const Traced squared = MapDomain(Domain(-1.2, -1.1, 0.7, 0.9), 301);
    ASSERT_TRUE(InOutline(*squared.record, 0));
    const Traced root = MapImage(*squared.record, 303);
    EXPECT_EQ(root.plan.passes, 1);
    EXPECT_EQ(root.record->copies, 2);
    EXPECT_EQ(root.record->outlineCount, squared.record->outlineCount);
    // One walk round an outline that winds twice comes back on the same root.
    EXPECT_LT(std::abs(At(*root.record, root.record->outlineCount - 1) - At(*root.record, 0)),
              0.05);
}

TEST(IteratedWalk, ReciprocalTogglesTheOutside)
{
    const std::vector<Complex> square = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    const std::vector<Complex> away = {{3, -1}, {5, -1}, {5, 1}, {3, 1}};
    struct Case {
        const std::vector<Complex>* outline;
        bool sourceOutside;
        bool outside;
    } cases[] = {
        {&square, true, false},
        {&square, false, true},
        {&away, true, true},
        {&away, false, false},
    };
    for (const Case& test : cases) {
        const auto source = RecordOf(*test.outline, 312, test.sourceOutside);
        EXPECT_EQ(MapImage(*source, 312).record->imageOutside, test.outside);
    }
}

TEST(IteratedWalk, InverseSineAddsTheSwitchPointAfterTheFirstPass)
{
    // exp of the initial domain: an annular sector far from 1 and -1.
    const Traced source = MapDomain(Domain(2.4, 2.4, 5.6, 5.6), 307);
    const int32 n = source.record->outlineCount;
    const Traced arcsine = MapImage(*source.record, 323);
    const ImageRecord& image = *arcsine.record;
    EXPECT_EQ(arcsine.plan.passes, 2);
    EXPECT_EQ(arcsine.plan.switchCount, 2);
    EXPECT_EQ(image.copies, 12);
    ASSERT_EQ(image.outlineCount, 1 + 2 * (n - 1) + 1);
    const C z0 = At(*source.record, 0);
    const C switchPoint = At(image, n);
    EXPECT_LT(std::abs(std::sin(switchPoint) - z0), 1e-3 * std::abs(z0));
    EXPECT_GT(std::abs(switchPoint - At(image, 0)), 0.1);
}

TEST(IteratedWalk, LogarithmGrowsItsRecordUpToTheCeiling)
{
    // Five turns round 0: each upward crossing stores two excursion points, more than the
    // source's count foretells; the record grows for them.
    const auto five = RecordOf(Circle(0, 1, 5, 200), 307);
    const Traced logarithm = MapImage(*five, 308);
    EXPECT_TRUE(logarithm.complete);
    EXPECT_EQ(logarithm.record->outlineCount, 200 + 5 * 2);
    EXPECT_EQ(static_cast<int32>(logarithm.record->outline->size()), 200 + 5 * 2);
    EXPECT_EQ(logarithm.record->excursions.size(), 5u * 2);

    // At the ceiling the walk stops, and the stored part is whole: no excursion is left
    // without its way back.
    const long ceiling = ImageRecord::kMaxOutlinePoints;
    const auto full = RecordOf(Circle(0, 1, 10, static_cast<int>(ceiling - 5)), 307);
    const Traced stopped = MapImage(*full, 308);
    const ImageRecord& image = *stopped.record;
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(image.OutlineCapacity(), ceiling);
    EXPECT_GT(image.outlineCount, ceiling - 3);
    EXPECT_LE(image.outlineCount, ceiling);
    EXPECT_EQ(static_cast<int32>(image.outline->size()), image.outlineCount);
    EXPECT_EQ(image.excursions.size() % 2, 0u);
    EXPECT_FALSE(IsExcursion(image.outlinePoints[image.outlineCount - 1]));
}

TEST(IteratedWalk, CopiesMultiplyWithoutOverflow)
{
    const auto periodic = RecordOf(Circle(3, 1, 1, 50), 308, false, 12);
    EXPECT_EQ(MapImage(*periodic, 303).record->copies, 24);
    EXPECT_EQ(MapImage(*periodic, 308).record->copies, 144);
    const auto huge = RecordOf(Circle(3, 1, 1, 50), 308, false, INT_MAX / 4);
    EXPECT_EQ(MapImage(*huge, 308).record->copies, INT_MAX);
}
