// The image record of an image view, and its view commands, on views that belong to no window:
// capacities, the one unit/pixel formula, zoom, translation and the copy table.

#include "../support/CatalogueEntry.h"
#include "common/KitGeometry.h"
#include "core/ImageCopies.h"
#include "core/MappingPlan.h"
#include "core/MappingWalk.h"
#include "core/TransformEvaluator.h"
#include "core/UnitScale.h"
#include "image/VordaneView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A record filled with the given samples as a driver fills it (through the walk), with the
// evaluator's translation by c = 0, so that the samples are stored as they are.
std::unique_ptr<VordaneView> Filled(BRect frame, const std::vector<Complex>& samples)
{
    // Four corners with a last argument of 1 give room for 4 * 1 + 1 = 5 corners, enough for the
    // four-sample lists used below, since each sample becomes a corner.
    auto view = std::make_unique<VordaneView>(frame, static_cast<long>(samples.size()), 4, 1);
    TransformEvaluator constants;
    constants.c = {0, 0};
    MappingWalk walk(constants, EntryOf(316), MappingPlan(), &view->Image(),
                     view->Image().OutlineCapacity());
    // The first sample goes in through Start, which also records it as corner 0, so the list must
    // not be empty and the loop begins at 1.
    walk.Start(samples[0]);
    for (size_t i = 1; i < samples.size(); i++) {
        walk.Map(samples[i]);
        walk.Store();
        walk.MarkCorner();
    }
    // CornerIndex is the index of the last corner marked, so four samples give 3 + 1 = 4. A new
    // view's cornerCount equals its full capacity, and without this line the unused corner entries
    // would count as real ones.
    view->Image().cornerCount = walk.CornerIndex() + 1;
    walk.Finish(false);
    return view;
}

// Every vertex lies at the pixel of its stored point.
void ExpectPlaced(const VordaneView& view)
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(view.Image().outline.has_value());
    // The outline holds just the points in use, not the record's whole capacity, so outlineCount
    // is a valid bound for both arrays in the loop.
    ASSERT_EQ(static_cast<int32>(view.Image().outline->size()), view.Image().outlineCount);
    for (int32 i = 0; i < view.Image().outlineCount; i++) {
        // The expected pixel is worked out afresh from the stored units, so a vertex that zooming
        // or moving has let drift away from its point is caught.
        const PlanePoint expected =
            UnitScale(view.Image().origin, view.Image().pixelsPerUnit)
                .ToPixel(view.Image().outlinePoints[i].x, view.Image().outlinePoints[i].y);
        // A pixel that is not finite has no meaningful distance to compare, so such a point is
        // passed over.
        if (!std::isfinite(expected.x) || !std::isfinite(expected.y))
            continue;
        EXPECT_NEAR((*view.Image().outline)[i].x, expected.x, 1e-3) << i;
        EXPECT_NEAR((*view.Image().outline)[i].y, expected.y, 1e-3) << i;
    }
}

const BRect kFrame(0, 20, 400, 320); // 400 by 300 pixels
// The points lie on both sides of both axes, so a wrong sign or a swapped axis shows in at least
// one vertex.
const std::vector<Complex> kSamples = {{1, 2}, {-1.5, 0.25}, {0.5, -3}, {3, 1}};

} // namespace

TEST(ImageRecord, ConstructionSetsCapacitiesAndStartValues)
{
    VordaneView view(BRect(0, 20, 450, 470), 8000, 4, 2);
    // The room is the point count times the last argument plus 2, here 8000 * 2 + 2; the corners
    // get 4 * 2 + 1 = 9.
    EXPECT_EQ(view.Image().OutlineCapacity(), 16002);
    EXPECT_EQ(view.Image().CornerCapacity(), 9);
    EXPECT_EQ(view.Image().cornerCount, 9);
    // The origin is the middle in the view's own coordinates: 450 / 2 across and (470 - 20) / 2
    // down.
    EXPECT_EQ(view.Image().origin, PlanePoint(225, 225));
    EXPECT_EQ(view.Image().pixelsPerUnit, 25.0);
    EXPECT_EQ(view.zoomLevel, 0);
    EXPECT_EQ(view.gridPixels, 40.0);
    // The last constructor argument, 2 here, enlarges the capacities but leaves the number of
    // copies at 1.
    EXPECT_EQ(view.Image().copies, 1);
    EXPECT_FALSE(view.Image().outline.has_value());
    // Index 16001 is the last of the 16002 points, so the array is zeroed right to its end.
    EXPECT_EQ(view.Image().outlinePoints[16001], PlanePoint(0, 0));
    EXPECT_STREQ(view.Name(), "VordaneView");
    EXPECT_EQ(view.ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
    // The mask keeps only the three flags that matter here, so the view may carry others.
    EXPECT_EQ(view.Flags() & (B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
              uint32(B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE));

    EXPECT_EQ(VordaneView(kFrame, 10, 1, 1).Image().origin, PlanePoint(200, 150));

    // However many points a chain of mappings asks for, a record stays within its ceiling.
    VordaneView huge(kFrame, 1L << 30, 4, 3);
    // The request comes to 3 * 2^30, about 3.2 billion points, more than a signed 32-bit count can
    // hold.
    EXPECT_EQ(huge.Image().OutlineCapacity(), ImageRecord::kMaxOutlinePoints);
}

TEST(ImageRecord, GrowingKeepsThePointsUpToTheCeiling)
{
    // The capacity is 3 * 1 + 2 = 5, so the loop below fills every point there is.
    VordaneView view(kFrame, 3, 1, 1);
    for (int32 i = 0; i < 5; i++)
        view.Image().outlinePoints[i] = PlanePoint(static_cast<float>(i), -1);
    // Asking for the room already there succeeds and changes nothing.
    EXPECT_TRUE(view.Image().GrowOutline(5));
    EXPECT_EQ(view.Image().OutlineCapacity(), 5);
    // At least twice the room, so that growing point by point copies little.
    EXPECT_TRUE(view.Image().GrowOutline(6));
    // The room doubles from 5 to 10, though only 6 were asked for.
    EXPECT_EQ(view.Image().OutlineCapacity(), 10);
    for (int32 i = 0; i < 5; i++)
        EXPECT_EQ(view.Image().outlinePoints[i], PlanePoint(static_cast<float>(i), -1)) << i;

    EXPECT_TRUE(view.Image().GrowOutline(ImageRecord::kMaxOutlinePoints));
    EXPECT_EQ(view.Image().OutlineCapacity(), ImageRecord::kMaxOutlinePoints);
    // One point past the ceiling is refused, and the refusal leaves both the capacity and the
    // stored points as they were.
    EXPECT_FALSE(view.Image().GrowOutline(ImageRecord::kMaxOutlinePoints + 1));
    EXPECT_EQ(view.Image().OutlineCapacity(), ImageRecord::kMaxOutlinePoints);
    EXPECT_EQ(view.Image().outlinePoints[4], PlanePoint(4, -1));
}

TEST(ImageRecord, SamplesAreStoredInUnitsAndPlacedInPixels)
{
    auto view = Filled(kFrame, kSamples);
    EXPECT_EQ(view->Image().outlinePoints[0], PlanePoint(1, 2));
    // With the origin at (200, 150) and 25 pixels per unit, 1 + 2i lands at 200 + 25 = 225 and 150
    // - 50 = 100, because pixels count downwards while imaginary parts count upwards.
    EXPECT_EQ((*view->Image().outline)[0], PlanePoint(225, 100));
    EXPECT_EQ(view->Image().cornerPoints[0], PlanePoint(1, 2));
    ExpectPlaced(*view);
}

TEST(ImageRecord, ZoomStepsScaleAboutTheOriginAndReturn)
{
    auto view = Filled(kFrame, kSamples);
    // A copy is needed because the keys below change the view's own outline.
    const std::vector<PlanePoint> before(view->Image().outline->begin(),
                                         view->Image().outline->begin() +
                                             view->Image().outlineCount);
    for (int i = 0; i < 3; i++)
        view->KeyDown("=", 1);
    EXPECT_EQ(view->zoomLevel, 3);
    EXPECT_NEAR(view->Image().pixelsPerUnit, 25 * 1.25 * 1.25 * 1.25, 1e-9);
    // Scaled about the origin: each vertex three steps further out.
    for (int32 i = 0; i < view->Image().outlineCount; i++) {
        // Three steps multiply the distance by 1.25^3 = 1.953125, so the first vertex moves from x
        // = 225 to about 248.83.
        EXPECT_NEAR((*view->Image().outline)[i].x, 200 + (before[i].x - 200) * 1.953125, 1e-3);
        EXPECT_NEAR((*view->Image().outline)[i].y, 150 + (before[i].y - 150) * 1.953125, 1e-3);
    }
    // Each step back multiplies by 0.8, the inverse of 1.25.
    for (int i = 0; i < 3; i++)
        view->KeyDown("-", 1);
    EXPECT_EQ(view->zoomLevel, 0);
    EXPECT_NEAR(view->Image().pixelsPerUnit, 25, 1e-9);
    ExpectPlaced(*view);
    for (int32 i = 0; i < view->Image().outlineCount; i++) {
        EXPECT_NEAR((*view->Image().outline)[i].x, before[i].x, 1e-3);
        EXPECT_NEAR((*view->Image().outline)[i].y, before[i].y, 1e-3);
    }

    // Other keys do nothing.
    for (const char* key : {"x", "0", " "})
        view->KeyDown(key, 1);
    EXPECT_EQ(view->zoomLevel, 0);
    // Exact equality is meant: the product repeats the six zoom steps in order, rounding included,
    // so the other keys may not touch the scale even in its last bit.
    EXPECT_EQ(view->Image().pixelsPerUnit, 25 * 1.25 * 1.25 * 1.25 * 0.8 * 0.8 * 0.8);
}

TEST(ImageRecord, TranslationsMovePointsCornersAndOutline)
{
    auto view = Filled(kFrame, kSamples);
    const std::vector<PlanePoint> points(view->Image().outlinePoints,
                                         view->Image().outlinePoints + view->Image().outlineCount);
    const std::vector<PlanePoint> corners(view->Image().cornerPoints,
                                          view->Image().cornerPoints + view->Image().cornerCount);
    // The checks below read corners[3], so all four corners must be there.
    ASSERT_EQ(view->Image().cornerCount, 4);

    view->Translate(6.283185307);
    EXPECT_NEAR(view->Image().outlinePoints[0].x, 1 + 6.283185307, 1e-6);
    EXPECT_NEAR(view->Image().cornerPoints[3].x, corners[3].x + 6.283185307, 1e-6);
    // A move along the real axis shifts the pixels by units times scale, here about 157 to the
    // right.
    EXPECT_NEAR((*view->Image().outline)[0].x, 225 + 6.283185307 * 25, 1e-3);
    ExpectPlaced(*view);

    // Translate_i moves down the screen: the imaginary parts fall.
    view->Translate_i(1.5707963267);
    EXPECT_NEAR(view->Image().outlinePoints[0].y, 2 - 1.5707963267, 1e-6);
    // The imaginary part falls from 2 to about 0.43 while the pixel's y grows from 100 to about
    // 139.
    EXPECT_NEAR((*view->Image().outline)[0].y, 100 + 1.5707963267 * 25, 1e-3);
    ExpectPlaced(*view);

    view->Translate_i(-1.5707963267);
    view->Translate(-6.283185307);
    // Going there and back adds and subtracts rounded numbers, so the points return within a
    // tolerance, not exactly.
    for (size_t i = 0; i < points.size(); i++) {
        EXPECT_NEAR(view->Image().outlinePoints[i].x, points[i].x, 1e-5);
        EXPECT_NEAR(view->Image().outlinePoints[i].y, points[i].y, 1e-5);
    }
    for (size_t i = 0; i < corners.size(); i++) {
        EXPECT_NEAR(view->Image().cornerPoints[i].x, corners[i].x, 1e-5);
        EXPECT_NEAR(view->Image().cornerPoints[i].y, corners[i].y, 1e-5);
    }
    ExpectPlaced(*view);
}

// A pole on the boundary leaves a sample that is not finite. Zooming and moving the image
// must not spread it to the other vertices.
TEST(ImageRecord, ANonFiniteSampleSpoilsOnlyItsOwnVertex)
{
    auto view = Filled(kFrame, {{1, 1}, {INFINITY, 0}, {NAN, NAN}, {2, -1}});
    view->KeyDown("=", 1);
    view->Translate(1);
    // The view belongs to no window that would report a new size, so the test calls the hook
    // itself.
    view->FrameResized(500, 400);
    const double scale = 25 * 1.25;
    // The origin is read from the view, so only the vertex's offset is tested: 1 + i moved by 1 is
    // 2 + i, which lies 2 * 31.25 pixels right and 31.25 up.
    EXPECT_NEAR((*view->Image().outline)[0].x, view->Image().origin.x + 2 * scale, 1e-3);
    EXPECT_NEAR((*view->Image().outline)[0].y, view->Image().origin.y - 1 * scale, 1e-3);
    EXPECT_NEAR((*view->Image().outline)[3].x, view->Image().origin.x + 3 * scale, 1e-3);
    EXPECT_NEAR((*view->Image().outline)[3].y, view->Image().origin.y + 1 * scale, 1e-3);
}

TEST(ImageRecord, UnfilledRecordsZoomAndMoveWithoutAnOutline)
{
    VordaneView view(kFrame, 10, 4, 1);
    view.KeyDown("=", 1);
    view.Translate(1);
    view.Translate_i(1);
    EXPECT_FALSE(view.Image().outline.has_value());
    // The zoom level counts even with nothing to scale.
    EXPECT_EQ(view.zoomLevel, 1);
}

TEST(ImageCopies, TableOfRotationsShiftsAndColours)
{
    // Each row gives the step that leads from one copy to the next: a turn for the roots, a shift
    // by the period for the periodic images.
    struct Row {
        int32 code;
        Complex rotation;
        Complex shift;
    } rows[] = {
        {303, {-1, 0}, {0, 0}},           {305, {-1, 0}, {0, 0}},
        {306, {-1, 0}, {0, 0}},           {304, {-0.5, 0.866025404}, {0, 0}},
        {308, {1, 0}, {0, 6.283185307}},  {323, {1, 0}, {6.283185307, 0}},
        {324, {1, 0}, {6.283185307, 0}},  {325, {1, 0}, {3.1415926535, 0}},
        {326, {1, 0}, {0, 6.283185307}},  {327, {1, 0}, {0, 6.283185307}},
        {328, {1, 0}, {0, 3.1415926535}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        Complex rotation, shift;
        ASSERT_TRUE(ImageCopies::StepOf(EntryOf(row.code), &rotation, &shift));
        // The comparison is exact, so the table must hold constants equal to these decimals, not
        // more precise ones.
        EXPECT_EQ(rotation.real, row.rotation.real);
        EXPECT_EQ(rotation.imag, row.rotation.imag);
        EXPECT_EQ(shift.real, row.shift.real);
        EXPECT_EQ(shift.imag, row.shift.imag);
    }
    for (int32 code : {301, 302, 307, 309, 312, 318, 329, 331}) {
        Complex rotation, shift;
        EXPECT_FALSE(ImageCopies::StepOf(EntryOf(code), &rotation, &shift)) << code;
        // A mapping without a step has no copies, even when two images are asked for.
        EXPECT_EQ(ImageCopies(EntryOf(code), 2).Count(), 0) << code;
    }

    // Numbering starts at 2, as the principal image counts as the first. Each further copy adds
    // (8, -10, 45) to the colour, and the negative side swaps red and green.
    EXPECT_EQ(ToKit(ImageCopies::Colour(2, false)), make_color(236, 200, 90));
    EXPECT_EQ(ToKit(ImageCopies::Colour(3, false)), make_color(244, 190, 135));
    EXPECT_EQ(ToKit(ImageCopies::Colour(4, false)), make_color(252, 180, 180));
    EXPECT_EQ(ToKit(ImageCopies::Colour(2, true)), make_color(200, 236, 90));
    EXPECT_EQ(ToKit(ImageCopies::Colour(3, true)), make_color(190, 244, 135));
    EXPECT_EQ(ToKit(ImageCopies::Colour(4, true)), make_color(180, 252, 180));
}

TEST(ImageCopies, CountsAndOrderOfTheCopiesDrawn)
{
    // For the roots the second argument counts the principal image too, so n images mean n - 1
    // copies.
    EXPECT_EQ(ImageCopies(EntryOf(303), 1).Count(), 0);
    EXPECT_EQ(ImageCopies(EntryOf(303), 2).Count(), 1);
    EXPECT_EQ(ImageCopies(EntryOf(304), 3).Count(), 2);
    EXPECT_EQ(ImageCopies(EntryOf(303), 10).Count(), 9);

    // The cube root's copies turn by omega and omega squared.
    const ImageCopies cube(EntryOf(304), 3);
    Complex w = {8, 0};
    // At(1) is the second copy, turned twice: omega squared is -0.5 - 0.866i, which takes 8 to -4
    // - 6.93i.
    ImageCopies::Apply(cube.At(1), &w);
    EXPECT_NEAR(w.real, -4, 1e-6);
    EXPECT_NEAR(w.imag, -8 * 0.866025404, 1e-6);

    // Periodic images: three copies one way, then three the other, seven images in all.
    const ImageCopies periodic(EntryOf(308), 12);
    ASSERT_EQ(periodic.Count(), 6);
    const double expected[6] = {1, 2, 3, -1, -2, -3};
    for (int32 i = 0; i < 6; i++) {
        const ImageCopies::Copy copy = periodic.At(i);
        Complex z = {0.5, 0.25};
        ImageCopies::Apply(copy, &z);
        EXPECT_NEAR(z.real, 0.5, 1e-12);
        EXPECT_NEAR(z.imag, 0.25 + expected[i] * 6.283185307, 1e-9);
        // The number starts again at 2 on the other side. For i = 4 the shift is -2 periods, so k
        // is 4 % 3 + 2 = 3 and negative is set.
        EXPECT_EQ(copy.k, i % 3 + 2);
        EXPECT_EQ(copy.negative, i >= 3);
        EXPECT_EQ(copy.colour, ImageCopies::Colour(copy.k, copy.negative));
    }
    // A periodic image stays at six copies however large the count, as with 12 above.
    EXPECT_EQ(ImageCopies(EntryOf(325), 144).Count(), 6);
}
