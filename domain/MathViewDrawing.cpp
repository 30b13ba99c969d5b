// Drawing the z-plane: background, domain and outline, the corner markers, and the polar grid.

#include "MathView.h"

#include "DataWindow.h"
#include "PolarGrid.h"
#include "VordaneApplication.h"

#include "Window.h"

namespace {

const rgb_color kOutlineColour = {0, 0, 0, 255};

} // namespace

void MathView::Draw(BRect)
{
    rgb_color savedColour = HighColor();
    BRect bounds = Bounds();
    SetHighColor(kBackgroundColour);
    FillRect(bounds);

    SetHighColor(kDomainColour);
    if (isRectangle)
        FillRect(domainRect);
    else
        FillEllipse(domainRect);
    SetHighColor(kOutlineColour);
    if (isRectangle)
        StrokeRect(domainRect);
    else
        StrokeEllipse(domainRect);

    // The image views mark the images of the same four points in the same entries, so the
    // user sees where each corner goes.
    float l = domainRect.left;
    float t = domainRect.top;
    float r = domainRect.right;
    float b = domainRect.bottom;
    float mx = (l + r) * 0.5f;
    float my = (t + b) * 0.5f;
    struct Marker {
        int32 entry;
        BRect area;
    };
    const Marker rectangleMarkers[] = {
        {1, BRect(l - 1, b - 2, l + 2, b + 1)},
        {2, BRect(r - 2, b - 2, r + 1, b + 1)},
        {3, BRect(r - 2, t - 1, r + 1, t + 2)},
        {5, BRect(l - 1, t - 1, l + 2, t + 2)},
    };
    const Marker circleMarkers[] = {
        {1, BRect(mx - 1, b - 2, mx + 2, b + 1)},
        {2, BRect(r - 2, my - 2, r + 1, my + 1)},
        {3, BRect(mx - 2, t - 1, mx + 1, t + 2)},
        {5, BRect(l - 1, my - 1, l + 2, my + 2)},
    };
    for (const Marker& marker : isRectangle ? rectangleMarkers : circleMarkers) {
        SetHighColor(VordaneApplication::TableColour(marker.entry));
        FillRect(marker.area);
    }

    PolarGrid grid(bounds, origin, pixelsPerUnit);
    grid.Draw(this);
    gridPixels = grid.GridPixels();
    SetHighColor(savedColour);

    if (Window() && Window()->IsActive() && dataWindow && dataWindow->LockLooper()) {
        dataWindow->DrawPixels(float(gridPixels));
        dataWindow->DrawGridSize(float(gridPixels / pixelsPerUnit));
        dataWindow->UnlockLooper();
    }
}
