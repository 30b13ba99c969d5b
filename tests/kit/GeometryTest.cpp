/*
 * Checks rectangle arithmetic, where edges count as inside, and how BPolygon derives its frame and
 * maps its vertices from one rectangle to another.
 */
#include "kit/interface/Polygon.h"
#include "kit/interface/Rect.h"

#include <gtest/gtest.h>

TEST(Rect, InclusiveEdges)
{
    BRect r(0, 0, 3, 3);
    // Width is right minus left, so it is 3 although both 0 and 3 lie inside.
    EXPECT_EQ(r.Width(), 3);
    EXPECT_EQ(r.Height(), 3);
    EXPECT_TRUE(r.Contains(BPoint(0, 0)));
    EXPECT_TRUE(r.Contains(BPoint(3, 3)));
    EXPECT_FALSE(r.Contains(BPoint(3.01f, 3)));
    EXPECT_TRUE(r.Contains(r));
    EXPECT_FALSE(BRect().IsValid());

    r.OffsetBy(2, -1);
    EXPECT_EQ(r, BRect(2, -1, 5, 2));
    r.InsetBy(1, 1);
    EXPECT_EQ(r, BRect(3, 0, 4, 1));
    r.Set(-1, -2, 1, 2);
    EXPECT_EQ(r, BRect(-1, -2, 1, 2));
}

TEST(Polygon, FrameIsTheHullOfTheVertices)
{
    const BPoint points[] = {{3, 1}, {-2, 4}, {0, -5}, {1, 1}};
    BPolygon polygon(points, 4);
    EXPECT_EQ(polygon.CountPoints(), 4);
    // Smallest and largest x are -2 and 3, of y -5 and 4; the vertex (1,1) lies inside and has no
    // effect.
    EXPECT_EQ(polygon.Frame(), BRect(-2, -5, 3, 4));
    EXPECT_FALSE(BPolygon().Frame().IsValid());
}

TEST(Polygon, MapToCarriesCornersOntoCorners)
{
    // A triangle in (0,0)-(10,10) mapped onto (100,200)-(120,210): x doubles, y halves.
    const BPoint points[] = {{0, 0}, {10, 0}, {5, 10}};
    BPolygon polygon(points, 3);
    polygon.MapTo(BRect(0, 0, 10, 10), BRect(100, 200, 120, 205));
    const BPoint* mapped = polygon.Points();
    EXPECT_EQ(mapped[0], BPoint(100, 200));
    EXPECT_EQ(mapped[1], BPoint(120, 200));
    // 100 + 5 * 2 gives 110, and 200 + 10 * 0.5 gives 205.
    EXPECT_EQ(mapped[2], BPoint(110, 205));
    EXPECT_EQ(polygon.Frame(), BRect(100, 200, 120, 205));
}

TEST(Polygon, MapToFromAFlatSourceOnlyShiftsThatAxis)
{
    const BPoint points[] = {{1, 5}, {3, 5}};
    BPolygon polygon(points, 2);
    // The source has no height, so a y scale would divide by zero; y only moves from 5 to 20.
    // Width 2 becomes 4, taking x = 3 to 10 + 2 * 2 = 14.
    polygon.MapTo(BRect(1, 5, 3, 5), BRect(10, 20, 14, 30));
    EXPECT_EQ(polygon.Points()[0], BPoint(10, 20));
    EXPECT_EQ(polygon.Points()[1], BPoint(14, 20));
}
