#pragma once

#include "Complex.h"

// The region whose branch points and poles a mapping looks for before it walks: the domain of
// the domain window, or the outline of an earlier image. The answers decide how often the
// boundary is walked, how many branch copies are drawn and whether the image is an outside.
class MappingRegion {
public:
    virtual ~MappingRegion() = default;

    // Whether the point lies strictly inside.
    virtual bool Holds(Complex point) const = 0;

    // Whether the point lies inside or on the edge; a circle also counts points within
    // `tolerance` of its edge. Asked only for 0, the branch point of the roots and the
    // logarithm, where an edge through the point must still count.
    virtual bool HoldsOrTouches(Complex point, double tolerance) const = 0;

    // Whether the region can reach the real (the imaginary) axis at all; when it cannot, the
    // poles of tan (of tanh), which all lie on that axis, need not be looked for.
    virtual bool MayMeetRealAxis() const { return true; }
    virtual bool MayMeetImaginaryAxis() const { return true; }

    // Whether the poles of tan and tanh are formed as floats, as the float geometry of a
    // rectangle or an outline is, or in double precision as for a circle.
    virtual bool SinglePrecisionPoles() const { return true; }
};
