#pragma once

#include "complex/PlainTypes.h"
#include "core/MappingRegion.h"

#include <vector>

// The outline of an image as a mapping region: its stored sample points in complex units,
// closed from the last back to the first. A point is inside when the outline winds around
// it, so a part that the outline encloses twice counts once.
class OutlineRegion : public MappingRegion {
public:
    OutlineRegion(const PlanePoint* points, long count);

    bool Holds(Complex point) const override;
    // An outline has no tolerance: only the points it winds around count.
    bool HoldsOrTouches(Complex point, double tolerance) const override;
    // Found from where the outline crosses the axis, so that an outline reaching however
    // far costs one pass over its points.
    bool HoldsAnyOf(const AxisPoles& poles) const override;

    // Which points of a grid the outline holds, the answers Holds gives point by point: the
    // point (columns[i], rows[j]) at held[j * columns.size() + i], 1 when held. Both lists
    // rise. Found in one pass over the outline's edges, each putting its crossings on the
    // rows it spans, so a large outline costs about one pass however many points are asked;
    // only a point within rounding of an edge, where the ray's direction could tell, or every
    // point of an outline with a point that is not finite, is asked of Holds itself.
    std::vector<uint8> HoldsGrid(const std::vector<float>& columns,
                                 const std::vector<float>& rows) const;

private:
    const PlanePoint* fPoints;
    long fCount;
};
