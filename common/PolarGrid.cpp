#include "PolarGrid.h"

#include "View.h"

#include <algorithm>
#include <cmath>

namespace {

// No two stroked circles lie closer together than this many pixels.
constexpr double kMinSpacing = 1.0;

// Larger than the number of circles any view can hold, so a counter clamped to it behaves
// as the exact one would over the circles that are drawn.
constexpr double kCounterLimit = 1e12;

// A ring count rounded half away from zero; counts below 3 switch the level off.
int64_t RingCount(float quotient)
{
    double rounded = std::round(double(quotient));
    if (!(rounded >= 3))
        return 0;
    return int64_t(std::min(rounded, kCounterLimit));
}

} // namespace

PolarGrid::PolarGrid(BRect bounds, BPoint origin, double pixelsPerUnit)
    : fBounds(bounds), fOrigin(origin),
      fMaxRadius(1.4f * std::max({bounds.right - origin.x, bounds.bottom - origin.y,
                                  origin.x - bounds.left, origin.y - bounds.top})),
      fCount1(0), fCount2(0)
{
    float s0 = float(pixelsPerUnit * 40 / 25);
    fStep = s0;
    fCount1 = RingCount(s0 / 35);
    if (fCount1 != 0) {
        float s1 = s0 / 4;
        fStep = s1;
        fCount2 = RingCount(s1 / 30);
        if (fCount2 != 0)
            fStep = s1 / 4;
    }

    fSpacing = fStep;
    if (std::isfinite(fStep) && !(fStep >= kMinSpacing)) {
        if (fStep > 0)
            fSpacing = float(fStep * std::ceil(kMinSpacing / fStep));
        else
            fSpacing = float(kMinSpacing);
    }
}

void PolarGrid::Draw(BView* view) const
{
    view->SetHighColor(kLineColour);
    view->StrokeLine(BPoint(fOrigin.x, fBounds.top), BPoint(fOrigin.x, fBounds.bottom));
    view->StrokeLine(BPoint(fBounds.left, fOrigin.y), BPoint(fBounds.right, fOrigin.y));
    // The diagonals through z = 0 at +-30 and +-60 degrees, from the left edge to the right.
    // The origin usually stands at the view's centre, where both ends lie as far from it;
    // a picture framed elsewhere (vordane-render --view) keeps them through 0 all the same.
    const float left = fOrigin.x - fBounds.left;
    const float right = fBounds.right - fOrigin.x;
    for (float t : {0.57735027f, 1.732050808f}) {
        view->StrokeLine(BPoint(fBounds.left, fOrigin.y + left * t),
                         BPoint(fBounds.right, fOrigin.y - right * t));
        view->StrokeLine(BPoint(fBounds.left, fOrigin.y - left * t),
                         BPoint(fBounds.right, fOrigin.y + right * t));
    }

    ForEachCircle([&](float r, rgb_color colour) {
        view->SetHighColor(colour);
        view->StrokeEllipse(BRect(fOrigin.x - r, fOrigin.y - r, fOrigin.x + r, fOrigin.y + r));
    });
}
