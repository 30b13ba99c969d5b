/*
 * Does the arithmetic for points, rectangles and polygons in float coordinates, where a
 * rectangle's width is simply right minus left. Rectangles are passed by value, and the Copy
 * variants change a local copy through the in-place methods. An invalid rectangle intersects
 * nothing and adds nothing to a union.
 */
#include "kit/interface/Point.h"
#include "kit/interface/Polygon.h"
#include "kit/interface/Rect.h"

#include <algorithm>
#include <cmath>

const BPoint B_ORIGIN(0, 0);

void BPoint::ConstrainTo(BRect rect)
{
    // The left and top edges are applied last, so they win if the rectangle is inverted.
    x = std::max(rect.left, std::min(x, rect.right));
    y = std::max(rect.top, std::min(y, rect.bottom));
}

int32_t BRect::IntegerWidth() const
{
    // Fractions round up: a width of 10.2 gives 11.
    return static_cast<int32_t>(std::ceil(right - left));
}

int32_t BRect::IntegerHeight() const
{
    return static_cast<int32_t>(std::ceil(bottom - top));
}

bool BRect::Intersects(BRect r) const
{
    if (!IsValid() || !r.IsValid())
        return false;
    // Edges count as inside, so rectangles that merely touch intersect.
    return !(r.left > right || r.right < left || r.top > bottom || r.bottom < top);
}

void BRect::OffsetBy(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void BRect::OffsetTo(float x, float y)
{
    // The far edges come first, as they need the old left and top.
    right = x + (right - left);
    bottom = y + (bottom - top);
    left = x;
    top = y;
}

void BRect::InsetBy(float dx, float dy)
{
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
    BRect copy = *this;
    copy.OffsetBy(dx, dy);
    return copy;
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
    BRect copy = *this;
    copy.InsetBy(dx, dy);
    return copy;
}

BRect BRect::operator&(BRect other) const
{
    // Disjoint inputs give an inverted result: spans 0 to 10 and 20 to 30 yield left 20, right 10.
    return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom));
}

BRect BRect::operator|(BRect other) const
{
    if (!IsValid())
        return other;
    if (!other.IsValid())
        return *this;
    return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                 std::max(bottom, other.bottom));
}

BPolygon::BPolygon(const BPoint* points, int32_t count)
{
    AddPoints(points, count);
}

void BPolygon::AddPoints(const BPoint* points, int32_t count)
{
    if (points == nullptr || count <= 0)
        return;
    fPoints.insert(fPoints.end(), points, points + count);
}

BRect BPolygon::Frame() const
{
    if (fPoints.empty())
        return BRect();
    // Starting from the first point, not from zero, keeps the origin out of the frame.
    BRect frame(fPoints[0].x, fPoints[0].y, fPoints[0].x, fPoints[0].y);
    for (const BPoint& p : fPoints) {
        frame.left = std::min(frame.left, p.x);
        frame.right = std::max(frame.right, p.x);
        frame.top = std::min(frame.top, p.y);
        frame.bottom = std::max(frame.bottom, p.y);
    }
    return frame;
}

void BPolygon::MapTo(BRect source, BRect destination)
{
    // A source without extent along an axis cannot be scaled along it: that axis only moves
    // with the offset between the two rectangles.
    const double sx = source.Width() != 0 ? double(destination.Width()) / source.Width() : 1.0;
    const double sy = source.Height() != 0 ? double(destination.Height()) / source.Height() : 1.0;
    for (BPoint& p : fPoints) {
        // For example, x = 5 in a source from 0 to 10, mapped onto 20 to 40, has scale 2 and lands
        // on 30.
        p.x = static_cast<float>(destination.left + (p.x - double(source.left)) * sx);
        p.y = static_cast<float>(destination.top + (p.y - double(source.top)) * sy);
    }
}
