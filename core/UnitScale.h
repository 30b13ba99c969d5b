#pragma once

#include "complex/PlainTypes.h"

// The one formula that lays the complex plane over a view's pixels, shared by the domain
// view, the image views, both mappings and the painters: the complex number x + iy lies at
// pixel (origin.x + x pixelsPerUnit, origin.y - y pixelsPerUnit), so the imaginary axis points
// up the screen.
class UnitScale {
public:
    UnitScale(PlanePoint origin, double pixelsPerUnit)
        : fOrigin(origin), fPixelsPerUnit(pixelsPerUnit)
    {
    }

    // The zoom step of both kinds of view: each multiplies or divides the scale by this.
    static constexpr double kZoomFactor = 1.25;
    // The scale every plane view starts at, the domain's and each new image's: 25 pixels a
    // unit.
    static constexpr double kStartScale = 25.0;

    PlanePoint Origin() const { return fOrigin; }
    double PixelsPerUnit() const { return fPixelsPerUnit; }

    // The pixel of the complex number re + i im; the products and sums are formed in double
    // precision and the result is rounded to floats.
    PlanePoint ToPixel(double re, double im) const
    {
        return PlanePoint(static_cast<float>(fOrigin.x + re * fPixelsPerUnit),
                          static_cast<float>(fOrigin.y - im * fPixelsPerUnit));
    }

    // The complex number at a pixel, in double precision.
    void ToUnits(PlanePoint pixel, double* re, double* im) const
    {
        *re = (pixel.x - double(fOrigin.x)) / fPixelsPerUnit;
        *im = (double(fOrigin.y) - pixel.y) / fPixelsPerUnit;
    }

    // A pixel coordinate in units, rounded to floats as the domain's corners are.
    float UnitsX(float pixel) const
    {
        return static_cast<float>((pixel - static_cast<double>(fOrigin.x)) / fPixelsPerUnit);
    }
    float UnitsY(float pixel) const
    {
        return static_cast<float>((static_cast<double>(fOrigin.y) - pixel) / fPixelsPerUnit);
    }

private:
    PlanePoint fOrigin;
    double fPixelsPerUnit;
};
