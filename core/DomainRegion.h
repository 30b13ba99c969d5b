#pragma once

#include "complex/PlainTypes.h"
#include "core/MappingRegion.h"

// The domain of the domain window as a mapping region, in complex units: a rectangle (whose
// top is its larger imaginary part) or the circle inscribed in it.
class DomainRegion : public MappingRegion {
public:
    static DomainRegion Rectangle(PlaneRect units);
    static DomainRegion Circle(PlaneRect units, Complex centre, double radius);

    bool Holds(Complex point) const override;
    bool HoldsOrTouches(Complex point, double tolerance) const override;
    bool HoldsAnyOf(const AxisPoles& poles) const override;

private:
    DomainRegion(PlaneRect units, bool isRectangle, Complex centre, double radius);

    // Whether the region's box reaches across the real (the imaginary) axis at all.
    bool MayMeetAxis(bool imaginaryAxis) const;

    PlaneRect fUnits;
    bool fIsRectangle;
    Complex fCentre;
    double fRadius;
};
