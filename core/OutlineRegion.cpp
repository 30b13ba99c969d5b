#include "OutlineRegion.h"

#include "PointInRegion.h"

OutlineRegion::OutlineRegion(const BPoint* points, long count) : fPoints(points), fCount(count) {}

bool OutlineRegion::Holds(Complex point) const
{
    const BPoint p(static_cast<float>(point.real), static_cast<float>(point.imag));
    return PointInPolygon(p, const_cast<BPoint*>(fPoints), fCount) > 0;
}

bool OutlineRegion::HoldsOrTouches(Complex point, double) const
{
    return Holds(point);
}
