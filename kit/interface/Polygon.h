#pragma once

#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <cstdint>
#include <vector>

// An ordered list of vertices, implicitly closed from the last back to the first.
class BPolygon {
public:
    BPolygon() = default;
    BPolygon(const BPoint* points, int32_t count);

    void AddPoints(const BPoint* points, int32_t count);
    int32_t CountPoints() const { return static_cast<int32_t>(fPoints.size()); }
    const BPoint* Points() const { return fPoints.data(); }

    // The smallest rectangle holding every vertex; an invalid rectangle when empty.
    BRect Frame() const;

    // Maps every vertex linearly so that it stands in destination as it stood in source.
    void MapTo(BRect source, BRect destination);

private:
    std::vector<BPoint> fPoints;
};
