#include "core/DomainRegion.h"

#include "complex/PointInRegion.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

PlanePoint FloatPoint(Complex point)
{
    return PlanePoint(static_cast<float>(point.real), static_cast<float>(point.imag));
}

double Distance(Complex from, Complex to)
{
    Complex difference;
    ComplexSubtract(&from, &to, &difference);
    return ComplexModulus(&difference);
}

} // namespace

DomainRegion::DomainRegion(PlaneRect units, bool isRectangle, Complex centre, double radius)
    : fUnits(units), fIsRectangle(isRectangle), fCentre(centre), fRadius(radius)
{
}

DomainRegion DomainRegion::Rectangle(PlaneRect units)
{
    return DomainRegion(units, true, {0, 0}, 0);
}

DomainRegion DomainRegion::Circle(PlaneRect units, Complex centre, double radius)
{
    return DomainRegion(units, false, centre, radius);
}

bool DomainRegion::Holds(Complex point) const
{
    if (fIsRectangle) {
        PlaneRect units = fUnits;
        return PointInRect(&units, FloatPoint(point)) > 0;
    }
    return Distance(fCentre, point) < fRadius;
}

bool DomainRegion::HoldsOrTouches(Complex point, double tolerance) const
{
    if (fIsRectangle) {
        PlaneRect units = fUnits;
        return PointInRect(&units, FloatPoint(point)) >= 0;
    }
    return Distance(fCentre, point) <= fRadius + tolerance;
}

bool DomainRegion::MayMeetAxis(bool imaginaryAxis) const
{
    return imaginaryAxis ? (fUnits.left > 0) != (fUnits.right > 0)
                         : (fUnits.top > 0) != (fUnits.bottom > 0);
}

bool DomainRegion::HoldsAnyOf(const AxisPoles& poles) const
{
    if (!MayMeetAxis(poles.imaginaryAxis))
        return false;
    // A rectangle or a circle meets the axis in one stretch about the middle of its box, so
    // if it holds any pole it holds the one nearest that middle. The nearest on each side of
    // 0 is found by rounding, and its neighbours are tried too against rounding.
    const double middle = poles.imaginaryAxis
                              ? 0.5 * (static_cast<double>(fUnits.top) + fUnits.bottom)
                              : 0.5 * (static_cast<double>(fUnits.left) + fUnits.right);
    for (const double sign : {1.0, -1.0}) {
        const double nearest =
            std::max(0.0, std::round((sign * middle - poles.first) / poles.spacing));
        for (const double j : {nearest - 1, nearest, nearest + 1}) {
            if (j < 0)
                continue;
            double position = poles.Position(j, sign);
            if (fIsRectangle)
                position = static_cast<float>(position);
            if (Holds(poles.At(position)))
                return true;
        }
    }
    return false;
}
