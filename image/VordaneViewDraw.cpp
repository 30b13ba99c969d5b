#include "VordaneView.h"

#include "ImageCopies.h"
#include "PlaneMapping.h"
#include "PolarGrid.h"
#include "Polygon.h"
#include "VordaneApplication.h"

#include <vector>

namespace {

constexpr rgb_color kBackground = {222, 222, 200, 255};
constexpr rgb_color kImage = {220, 220, 0, 255};
constexpr rgb_color kBorder = {0, 0, 0, 255};
constexpr double kPi = 3.1415926535;

// The colour-table entries of the corner dots, the same as the domain's corner markers.
constexpr int32 kCornerEntries[4] = {1, 2, 3, 5};

// The pixels of the stored points under one copy's map.
void PlaceCopy(const BPoint* points, int32 count, const ImageCopies::Copy& copy, BPoint origin,
               double pixelsPerUnit, std::vector<BPoint>* pixels)
{
    pixels->resize(count);
    for (int32 i = 0; i < count; i++) {
        Complex w = {points[i].x, points[i].y};
        ImageCopies::Apply(copy, &w);
        (*pixels)[i] = UnitToPixel(origin, pixelsPerUnit, w.real, w.imag);
    }
}

} // namespace

void VordaneView::Draw(BRect)
{
    const rgb_color saved = HighColor();
    const BRect bounds = Bounds();
    SetHighColor(kBackground);
    FillRect(bounds);

    const ImageCopies extra(transformCode, copies);
    std::vector<BPoint> pixels;
    const int32 count = outline != nullptr ? outlineCount : 0;

    if (outline != nullptr && !imageOutside) {
        SetHighColor(kImage);
        FillPolygon(outline);
        SetHighColor(kBorder);
        StrokePolygon(outline, true);
        for (int32 i = 0; i < extra.Count(); i++) {
            const ImageCopies::Copy copy = extra.At(i);
            PlaceCopy(outlinePoints, count, copy, origin, pixelsPerUnit, &pixels);
            SetHighColor(copy.colour);
            FillPolygon(pixels.data(), count);
            SetHighColor(kBorder);
            StrokePolygon(pixels.data(), count, true);
        }
    } else if (outline != nullptr && (transformCode == 325 || transformCode == 328) &&
               copies > 1) {
        // The inverse tangents of a region holding both branch points: each branch is a strip
        // one period wide with the outline cut out of it.
        const BRect strip = transformCode == 325
                                ? BRect(UnitToPixel(origin, pixelsPerUnit, 0, 100),
                                        UnitToPixel(origin, pixelsPerUnit, kPi, -100))
                                : BRect(UnitToPixel(origin, pixelsPerUnit, -100, kPi),
                                        UnitToPixel(origin, pixelsPerUnit, 100, 0));
        SetHighColor(kImage);
        FillRect(strip);
        SetHighColor(kBackground);
        FillPolygon(outline);
        SetHighColor(kBorder);
        StrokePolygon(outline, true);
        StrokeRect(strip);
        for (int32 i = 0; i < extra.Count(); i++) {
            const ImageCopies::Copy copy = extra.At(i);
            BRect moved = strip;
            moved.OffsetBy(static_cast<float>(copy.shift.real * pixelsPerUnit),
                           static_cast<float>(-copy.shift.imag * pixelsPerUnit));
            PlaceCopy(outlinePoints, count, copy, origin, pixelsPerUnit, &pixels);
            SetHighColor(copy.colour);
            FillRect(moved);
            SetHighColor(kBackground);
            FillPolygon(pixels.data(), count);
            SetHighColor(kBorder);
            StrokePolygon(pixels.data(), count, true);
            StrokeRect(moved);
        }
    } else if (outline != nullptr) {
        // The outside of the outline: everything but the holes that the outline and its
        // branch copies cut.
        SetHighColor(kImage);
        FillRect(bounds);
        SetHighColor(kBackground);
        FillPolygon(outline);
        SetHighColor(kBorder);
        StrokePolygon(outline, true);
        for (int32 i = 0; i < extra.Count(); i++) {
            PlaceCopy(outlinePoints, count, extra.At(i), origin, pixelsPerUnit, &pixels);
            SetHighColor(kBackground);
            FillPolygon(pixels.data(), count);
            SetHighColor(kBorder);
            StrokePolygon(pixels.data(), count, true);
        }
    }

    // The corner dots, for the principal image and for every copy drawn.
    for (int32 c = -1; c < extra.Count(); c++) {
        const ImageCopies::Copy copy = c >= 0 ? extra.At(c) : ImageCopies::Copy{};
        for (int32 i = 0; i < cornerCount; i++) {
            Complex w = {cornerPoints[i].x, cornerPoints[i].y};
            if (c >= 0)
                ImageCopies::Apply(copy, &w);
            const BPoint p = UnitToPixel(origin, pixelsPerUnit, w.real, w.imag);
            SetHighColor(VordaneApplication::TableColour(kCornerEntries[i % 4]));
            FillRect(BRect(p.x - 1, p.y - 2, p.x + 2, p.y + 1));
        }
    }

    const PolarGrid grid(bounds, origin, pixelsPerUnit);
    grid.Draw(this);
    gridPixels = grid.GridPixels();

    SetHighColor(saved);
    ReportGrid();
}
