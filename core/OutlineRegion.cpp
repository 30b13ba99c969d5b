#include "OutlineRegion.h"

#include "PointInRegion.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Where an edge of the outline crosses the axis, and which way: +1 from the negative side
// of the axis to the other, -1 back.
struct Crossing {
    double at;
    int direction;
};

// Whether a pole lies strictly between `from` and `to` (from < to) on the side of `sign`.
bool PoleBetween(const AxisPoles& poles, double sign, double from, double to)
{
    // The poles on this side run outwards from `first`; the first beyond the near end of the
    // stretch is found by rounding, its neighbours tried against rounding.
    const double nearEnd = sign > 0 ? from : -to;
    const double first = std::max(0.0, std::ceil((nearEnd - poles.first) / poles.spacing));
    for (const double j : {first - 1, first, first + 1}) {
        if (j < 0)
            continue;
        const double position = static_cast<float>(poles.Position(j, sign));
        if (position > from && position < to)
            return true;
    }
    return false;
}

} // namespace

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

bool OutlineRegion::HoldsAnyOf(const AxisPoles& poles) const
{
    if (fCount < 2)
        return false;
    // A point of the axis is inside when the crossings beyond it along the axis do not cancel
    // out: the winding number counted along a ray that runs on the axis. A vertex on the axis
    // counts as lying on its positive side, so that each crossing is counted once.
    std::vector<Crossing> crossings;
    for (long i = 0; i < fCount; i++) {
        const BPoint a = fPoints[i];
        const BPoint b = fPoints[(i + 1) % fCount];
        const double acrossA = poles.imaginaryAxis ? a.x : a.y;
        const double acrossB = poles.imaginaryAxis ? b.x : b.y;
        if ((acrossA >= 0) == (acrossB >= 0))
            continue;
        const double alongA = poles.imaginaryAxis ? a.y : a.x;
        const double alongB = poles.imaginaryAxis ? b.y : b.x;
        const double at = alongA + (alongB - alongA) * (acrossA / (acrossA - acrossB));
        if (std::isfinite(at))
            crossings.push_back({at, acrossB >= 0 ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& x, const Crossing& y) { return x.at < y.at; });

    int winding = 0;
    for (size_t k = crossings.size(); k-- > 1;) {
        winding += crossings[k].direction;
        const double from = crossings[k - 1].at;
        const double to = crossings[k].at;
        if (winding != 0 && from < to &&
            (PoleBetween(poles, 1, from, to) || PoleBetween(poles, -1, from, to)))
            return true;
    }
    return false;
}
