#pragma once

#include "MappingRegion.h"
#include "Point.h"

// The outline of an image as a mapping region: its stored sample points in complex units,
// closed from the last back to the first. A point is inside when the outline winds around
// it, so a part that the outline encloses twice counts once.
class OutlineRegion : public MappingRegion {
public:
    OutlineRegion(const BPoint* points, long count);

    bool Holds(Complex point) const override;
    // An outline has no tolerance: only the points it winds around count.
    bool HoldsOrTouches(Complex point, double tolerance) const override;
    // Found from where the outline crosses the axis, so that an outline reaching however
    // far costs one pass over its points.
    bool HoldsAnyOf(const AxisPoles& poles) const override;

private:
    const BPoint* fPoints;
    long fCount;
};
