#pragma once

#include "Point.h"

// The one formula that lays the complex plane over a view's pixels, shared by the domain
// view, the image views and both mapping drivers. `origin` is the pixel of 0 and the
// imaginary axis points up the screen.

// The pixel of the complex number re + i im; the products and sums are formed in double
// precision and the result is rounded to floats.
inline BPoint UnitToPixel(BPoint origin, double pixelsPerUnit, double re, double im)
{
    return BPoint(static_cast<float>(origin.x + re * pixelsPerUnit),
                  static_cast<float>(origin.y - im * pixelsPerUnit));
}

// The complex number at a pixel, in double precision.
inline void PixelToUnit(BPoint origin, double pixelsPerUnit, BPoint pixel, double* re,
                        double* im)
{
    *re = (pixel.x - double(origin.x)) / pixelsPerUnit;
    *im = (double(origin.y) - pixel.y) / pixelsPerUnit;
}
