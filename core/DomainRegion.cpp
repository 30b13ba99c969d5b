#include "DomainRegion.h"

#include "PointInRegion.h"

namespace {

BPoint FloatPoint(Complex point)
{
    return BPoint(static_cast<float>(point.real), static_cast<float>(point.imag));
}

double Distance(Complex from, Complex to)
{
    Complex difference;
    ComplexSubtract(&from, &to, &difference);
    return ComplexModulus(&difference);
}

} // namespace

DomainRegion::DomainRegion(BRect units, bool isRectangle, Complex centre, double radius)
    : fUnits(units), fIsRectangle(isRectangle), fCentre(centre), fRadius(radius)
{
}

DomainRegion DomainRegion::Rectangle(BRect units)
{
    return DomainRegion(units, true, {0, 0}, 0);
}

DomainRegion DomainRegion::Circle(BRect units, Complex centre, double radius)
{
    return DomainRegion(units, false, centre, radius);
}

bool DomainRegion::Holds(Complex point) const
{
    if (fIsRectangle) {
        BRect units = fUnits;
        return PointInRect(&units, FloatPoint(point)) > 0;
    }
    return Distance(fCentre, point) < fRadius;
}

bool DomainRegion::HoldsOrTouches(Complex point, double tolerance) const
{
    if (fIsRectangle) {
        BRect units = fUnits;
        return PointInRect(&units, FloatPoint(point)) >= 0;
    }
    return Distance(fCentre, point) <= fRadius + tolerance;
}

bool DomainRegion::MayMeetRealAxis() const
{
    return (fUnits.top > 0) != (fUnits.bottom > 0);
}

bool DomainRegion::MayMeetImaginaryAxis() const
{
    return (fUnits.left > 0) != (fUnits.right > 0);
}
