#pragma once

#include "complex/Complex.h"
#include "complex/PlainTypes.h"

// The domain of the domain window as the mapping and the drawing read it: where 0 lies, the
// scale, the shape, and the domain itself (a rectangle, or the circle inscribed in it). The
// domain is held in units, in double precision: zooming changes the scale only, so any number
// of zoom steps out and back gives the same domain, however small it grew in pixels meanwhile.
// The view pixels are worked out from the units when they are asked for.
// The domain rectangle is never reordered: one whose edges were dragged past each other stays
// reversed and contains no point.
struct DomainShape {
    // The domain's edges in units: left and right are real parts, top and bottom imaginary
    // parts, top the larger one (unless the rectangle was dragged inside out).
    struct Edges {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;

        bool operator==(const Edges& other) const = default;
    };

    PlanePoint origin;
    Edges edges;
    double pixelsPerUnit = 1;
    bool isRectangle = true;

    // The domain a domain view starts with: a square of 3.2 units a side whose lower left
    // corner lies at 2.4 + 2.4i, at 25 pixels a unit with 0 at `origin`.
    static DomainShape Start(PlanePoint origin);

    bool operator==(const DomainShape& other) const = default;

    // The domain in view pixels, each edge rounded to floats.
    PlaneRect Pixels() const;
    // Sets the domain to a rectangle of view pixels, at the scale and origin the shape has.
    void SetPixels(PlaneRect pixels);

    // Scales the plane about the origin by `factor`, the domain with it, as a zoom step does.
    void Zoom(double factor);
    // Puts 0 at another pixel, the domain moving with it, as a view resized about its centre
    // does.
    void MoveOrigin(PlanePoint to);
    // Moves the domain by a distance in pixels (dy down the screen) or in units.
    void MoveByPixels(double dx, double dy);
    void MoveByUnits(double re, double im);
    // Turns a rectangle into the square whose side is the mean of its width and height, its
    // upper left corner kept, for the circle inscribed in it.
    void MakeSquare();

    // The four special points in pixels, in the order the walk visits them: a rectangle's
    // corners from the lower left counter-clockwise in the complex plane (lower left, lower
    // right, upper right, upper left), a circle's bottom, right, top and left points. The
    // domain view marks them, its handles sit at them, and the images show where they go.
    void SpecialPixels(PlanePoint points[4]) const;

    // The domain in units, top being the larger imaginary part, each edge rounded to floats.
    PlaneRect Units() const;
    // A circle's centre and radius in units, in double precision.
    Complex Centre() const;
    double Radius() const;
    // The special points in units, in the same order as SpecialPixels: the corners of
    // Units(), or the circle's points on its axes through Centre().
    void SpecialPoints(Complex points[4]) const;
};
