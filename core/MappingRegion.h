#pragma once

#include "complex/Complex.h"

// Poles spaced evenly along an axis on both sides of 0: +-(first + j spacing) for every whole
// j >= 0, on the real axis or on the imaginary one. Those of tan and tanh.
struct AxisPoles {
    bool imaginaryAxis;
    double first;
    double spacing;

    // The coordinate along the axis of pole j on the side of `sign` (+1 or -1).
    double Position(double j, double sign) const { return sign * (first + j * spacing); }
    Complex At(double position) const
    {
        return imaginaryAxis ? Complex{0, position} : Complex{position, 0};
    }
};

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

    // Whether the region strictly holds one of the poles, however far out along the axis it
    // lies. The poles are formed as floats where the region's geometry is of floats (a
    // rectangle, an outline), in double precision for a circle.
    virtual bool HoldsAnyOf(const AxisPoles& poles) const = 0;
};
