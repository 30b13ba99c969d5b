/*
 * Keeps the domain as double-precision edges in units and derives pixels, centre, radius and
 * special points from them on request. Pixel input passes through UnitScale with the current
 * origin and scale, so both must be set before SetPixels is called. Zooming and moving the origin
 * leave the edges alone, while moves by a distance and MakeSquare change them.
 */
#include "core/DomainShape.h"

#include "core/UnitScale.h"

DomainShape DomainShape::Start(PlanePoint origin)
{
    DomainShape shape;
    shape.origin = origin;
    shape.pixelsPerUnit = UnitScale::kStartScale;
    shape.isRectangle = true;
    // Pixel y grows downwards, so subtracting from origin.y puts the square above the real axis.
    // Its 80 pixels at 25 pixels a unit make the side of 3.2 units.
    shape.SetPixels(PlaneRect{origin.x + 60, origin.y - 140, origin.x + 140, origin.y - 60});
    return shape;
}

PlaneRect DomainShape::Pixels() const
{
    const UnitScale scale(origin, pixelsPerUnit);
    const PlanePoint leftTop = scale.ToPixel(edges.left, edges.top);
    const PlanePoint rightBottom = scale.ToPixel(edges.right, edges.bottom);
    return PlaneRect{leftTop.x, leftTop.y, rightBottom.x, rightBottom.y};
}

void DomainShape::SetPixels(PlaneRect pixels)
{
    const UnitScale scale(origin, pixelsPerUnit);
    scale.ToUnits(PlanePoint(pixels.left, pixels.top), &edges.left, &edges.top);
    scale.ToUnits(PlanePoint(pixels.right, pixels.bottom), &edges.right, &edges.bottom);
}

void DomainShape::Zoom(double factor)
{
    pixelsPerUnit *= factor;
}

void DomainShape::MoveOrigin(PlanePoint to)
{
    origin = to;
}

void DomainShape::MoveByPixels(double dx, double dy)
{
    // The sign of dy flips because the imaginary axis points up: at 25 pixels a unit, a move by
    // (50, 25) pixels adds 2 to the real parts and takes 1 from the imaginary ones.
    MoveByUnits(dx / pixelsPerUnit, -dy / pixelsPerUnit);
}

void DomainShape::MoveByUnits(double re, double im)
{
    edges.left += re;
    edges.right += re;
    edges.top += im;
    edges.bottom += im;
}

void DomainShape::MakeSquare()
{
    // A width of 4 and a height of 2 give a side of 3; only the right and bottom edges then move.
    const double side = ((edges.right - edges.left) + (edges.top - edges.bottom)) * 0.5;
    edges.right = edges.left + side;
    edges.bottom = edges.top - side;
}

void DomainShape::SpecialPixels(PlanePoint points[4]) const
{
    const PlaneRect rect = Pixels();
    const float l = rect.left;
    const float t = rect.top;
    const float r = rect.right;
    const float b = rect.bottom;
    if (isRectangle) {
        points[0] = PlanePoint(l, b);
        points[1] = PlanePoint(r, b);
        points[2] = PlanePoint(r, t);
        points[3] = PlanePoint(l, t);
        return;
    }
    const float mx = (l + r) * 0.5f;
    const float my = (t + b) * 0.5f;
    points[0] = PlanePoint(mx, b);
    points[1] = PlanePoint(r, my);
    points[2] = PlanePoint(mx, t);
    points[3] = PlanePoint(l, my);
}

PlaneRect DomainShape::Units() const
{
    return PlaneRect{static_cast<float>(edges.left), static_cast<float>(edges.top),
                     static_cast<float>(edges.right), static_cast<float>(edges.bottom)};
}

Complex DomainShape::Centre() const
{
    return {(edges.left + edges.right) * 0.5, (edges.top + edges.bottom) * 0.5};
}

double DomainShape::Radius() const
{
    // Only the width counts, which relies on the box being square, as MakeSquare leaves it. A box
    // reversed from left to right gives a negative radius.
    return (edges.right - edges.left) * 0.5;
}

void DomainShape::SpecialPoints(Complex points[4]) const
{
    // The corners use the same rounded edges that DomainWalk hands to its region, so the walked
    // boundary and the region's tests agree on where the sides lie.
    const PlaneRect units = Units();
    const double xmin = units.left;
    const double ymax = units.top;
    const double xmax = units.right;
    const double ymin = units.bottom;
    if (isRectangle) {
        points[0] = {xmin, ymin};
        points[1] = {xmax, ymin};
        points[2] = {xmax, ymax};
        points[3] = {xmin, ymax};
        return;
    }
    const Complex centre = Centre();
    points[0] = {centre.real, ymin};
    points[1] = {xmax, centre.imag};
    points[2] = {centre.real, ymax};
    points[3] = {xmin, centre.imag};
}
