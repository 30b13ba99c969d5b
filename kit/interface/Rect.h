/*
 * A plain value of four public float edges. Since the edges belong to the rectangle, a count of
 * pixels is Width() or Height() plus one. The inline methods take the edges as they are, without
 * ordering or checking them, so callers that may hold a reversed rectangle ask IsValid() first.
 */
#pragma once

#include "kit/interface/Point.h"

#include <cstdint>

// A rectangle with inclusive edges: (0, 0, 3, 3) covers a 4 x 4 block of pixels and has a
// Width() of 3. A rectangle is valid when left <= right and top <= bottom; nothing checks it.
class BRect {
public:
    float left;
    float top;
    float right;
    float bottom;

    // Empty and invalid: right is less than left, and Width() is -1.
    constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
    {
    }
    // The side counts pixels: BRect(4) is (0, 0, 3, 3), and BRect(0) equals the default rectangle.
    explicit constexpr BRect(float side) : left(0), top(0), right(side - 1), bottom(side - 1) {}

    void Set(float l, float t, float r, float b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    int32_t IntegerWidth() const;
    int32_t IntegerHeight() const;
    // A single pixel, left equal to right, is valid; an edge that is not a number makes this
    // false.
    bool IsValid() const { return left <= right && top <= bottom; }

    bool Contains(BPoint p) const
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // Validity of r is not checked: (0, 0, -1, -1) counts as inside (0, 0, 3, 3).
    bool Contains(BRect r) const
    {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    bool Intersects(BRect r) const;

    void OffsetBy(float dx, float dy);
    void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
    void OffsetTo(float x, float y);
    void OffsetTo(BPoint p) { OffsetTo(p.x, p.y); }
    void InsetBy(float dx, float dy);
    void InsetBy(BPoint delta) { InsetBy(delta.x, delta.y); }
    BRect OffsetByCopy(float dx, float dy) const;
    BRect InsetByCopy(float dx, float dy) const;

    // Intersection and union of two rectangles.
    BRect operator&(BRect other) const;
    BRect operator|(BRect other) const;
    // Compares exactly, without tolerance, so computed edges may differ by rounding.
    bool operator==(const BRect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const BRect& r) const { return !(*this == r); }
};
