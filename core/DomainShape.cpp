#include "DomainShape.h"

#include "UnitScale.h"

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
    const BRect& r = domainRect;
    return {((r.left + r.right) * 0.5 - origin.x) / pixelsPerUnit,
            (origin.y - (r.top + r.bottom) * 0.5) / pixelsPerUnit};
}

double DomainShape::Radius() const
{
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
