/*
 * Keeps the domain in view pixels and converts it to complex units on request. Pixel y grows
 * downward and the imaginary part upward, so the vertical axis is flipped on the way. Zoom and
 * MoveOrigin change the rectangle together with the scale or the origin, so the domain keeps its
 * place in units apart from rounding.
 */
#include "DomainShape.h"

#include "UnitScale.h"

DomainShape DomainShape::Start(BPoint origin)
{
    DomainShape shape;
    shape.origin = origin;
    // At 25 pixels a unit, 60 / 25 = 2.4 and 140 / 25 = 5.6 bound both parts.
    shape.domainRect.Set(origin.x + 60, origin.y - 140, origin.x + 140, origin.y - 60);
    shape.pixelsPerUnit = 25.0;
    shape.isRectangle = true;
    return shape;
}

void DomainShape::Zoom(double factor)
{
    const double companion = 1 - factor;
    pixelsPerUnit *= factor;
    // Each edge's distance from the origin is multiplied by factor: with origin.x = 100 and factor
    // 2, a left edge at 160 goes to 320 - 100 = 220. Its offset doubles from 60 to 120 as the
    // scale does, so it stays at the same number of units.
    domainRect.left = float(domainRect.left * factor + origin.x * companion);
    domainRect.right = float(domainRect.right * factor + origin.x * companion);
    domainRect.top = float(domainRect.top * factor + origin.y * companion);
    domainRect.bottom = float(domainRect.bottom * factor + origin.y * companion);
}

void DomainShape::MoveOrigin(BPoint to)
{
    // The offset needs the old origin, so it must be applied before origin is overwritten.
    domainRect.OffsetBy(to.x - origin.x, to.y - origin.y);
    origin = to;
}

void DomainShape::SpecialPixels(BPoint points[4]) const
{
    const float l = domainRect.left;
    const float t = domainRect.top;
    const float r = domainRect.right;
    const float b = domainRect.bottom;
    if (isRectangle) {
        points[0] = BPoint(l, b);
        points[1] = BPoint(r, b);
        points[2] = BPoint(r, t);
        points[3] = BPoint(l, t);
        return;
    }
    const float mx = (l + r) * 0.5f;
    const float my = (t + b) * 0.5f;
    points[0] = BPoint(mx, b);
    points[1] = BPoint(r, my);
    points[2] = BPoint(mx, t);
    points[3] = BPoint(l, my);
}

BRect DomainShape::Units() const
{
    const UnitScale scale(origin, pixelsPerUnit);
    const BRect& r = domainRect;
    return BRect(scale.UnitsX(r.left), scale.UnitsY(r.top), scale.UnitsX(r.right),
                 scale.UnitsY(r.bottom));
}

Complex DomainShape::Centre() const
{
    // Worked out from the pixels rather than from Units(), whose edges are already rounded to
    // floats. The starting square gives 100 / 25 = 4 for both parts.
    const BRect& r = domainRect;
    return {((r.left + r.right) * 0.5 - origin.x) / pixelsPerUnit,
            (origin.y - (r.top + r.bottom) * 0.5) / pixelsPerUnit};
}

double DomainShape::Radius() const
{
    // The width alone decides it, 40 / 25 = 1.6 at the start; a rectangle reversed from left to
    // right gives a negative radius.
    return ((domainRect.right - domainRect.left) * 0.5) / pixelsPerUnit;
}

void DomainShape::SpecialPoints(Complex points[4]) const
{
    const BRect units = Units();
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
