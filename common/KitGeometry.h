#pragma once

#include "complex/PlainTypes.h"

#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <vector>

// The core's plain values as the toolkit's and back, where the windows, the painter and the
// renderer hand them over: a field for a field, nothing rounded.

inline BPoint ToKit(PlanePoint p)
{
    return BPoint(p.x, p.y);
}

inline PlanePoint FromKit(BPoint p)
{
    return PlanePoint(p.x, p.y);
}

inline BRect ToKit(const PlaneRect& r)
{
    return BRect(r.left, r.top, r.right, r.bottom);
}

inline PlaneRect FromKit(const BRect& r)
{
    return PlaneRect{r.left, r.top, r.right, r.bottom};
}

inline rgb_color ToKit(RgbaColour c)
{
    return rgb_color{c.red, c.green, c.blue, c.alpha};
}

// `count` points into `kit`, whose room is kept from call to call.
inline void ToKit(const PlanePoint* points, int32 count, std::vector<BPoint>* kit)
{
    kit->resize(count);
    for (int32 i = 0; i < count; i++)
        (*kit)[i] = BPoint(points[i].x, points[i].y);
}

inline std::vector<BPoint> ToKit(const std::vector<PlanePoint>& points)
{
    std::vector<BPoint> kit;
    ToKit(points.data(), static_cast<int32>(points.size()), &kit);
    return kit;
}

inline std::vector<PlanePoint> FromKit(const std::vector<BPoint>& points)
{
    std::vector<PlanePoint> plain;
    plain.reserve(points.size());
    for (const BPoint& p : points)
        plain.push_back(FromKit(p));
    return plain;
}
