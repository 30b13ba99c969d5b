#pragma once

#include "Complex.h"
#include "Point.h"
#include "Rect.h"

// The domain of the domain window as the mapping and the drawing read it: where 0 lies, the
// domain in view pixels (a rectangle, or the circle inscribed in it), the scale and the shape.
// The domain rectangle is never reordered: one whose edges were dragged past each other stays
// reversed and contains no point.
struct DomainShape {
    BPoint origin;
    BRect domainRect;
    double pixelsPerUnit;
    bool isRectangle;

    // The domain a domain view starts with: a square of 3.2 units a side whose lower left
    // corner lies at 2.4 + 2.4i, at 25 pixels a unit with 0 at `origin`.
    static DomainShape Start(BPoint origin);

    bool operator==(const DomainShape& other) const = default;

    // Scales the plane about the origin by `factor`, the domain with it, as a zoom step does.
    void Zoom(double factor);
    // Puts 0 at another pixel, the domain moving with it, as a view resized about its centre
    // does.
    void MoveOrigin(BPoint to);

    // The four special points in pixels, in the order the walk visits them: a rectangle's
    // corners from the lower left counter-clockwise in the complex plane (lower left, lower
    // right, upper right, upper left), a circle's bottom, right, top and left points. The
    // domain view marks them, its handles sit at them, and the images show where they go.
    void SpecialPixels(BPoint points[4]) const;

    // The domain in units, top being the larger imaginary part, each edge rounded to floats.
    BRect Units() const;
    // A circle's centre and radius in units, in double precision.
    Complex Centre() const;
    double Radius() const;
    // The special points in units, in the same order as SpecialPixels: the corners of
    // Units(), or the circle's points on its axes through Centre().
    void SpecialPoints(Complex points[4]) const;
};
