#include "paint/PlanePainter.h"

#include "common/ColourTable.h"
#include "common/KitGeometry.h"
#include "common/PolarGrid.h"
#include "core/DomainLines.h"
#include "core/DomainShape.h"
#include "core/ImageCopies.h"
#include "core/ImageRecord.h"
#include "core/TransformEntry.h"
#include "core/UnitScale.h"
#include "paint/PlaneAxes.h"
#include "paint/PlaneColours.h"
#include "paint/PlanePalette.h"

#include "kit/interface/View.h"

#include <vector>

namespace {

// The pixels of the stored points under one copy's map.
void PlaceCopy(const PlanePoint* points, int32 count, const ImageCopies::Copy& copy,
               const UnitScale& scale, std::vector<BPoint>* pixels)
{
    pixels->resize(count);
    for (int32 i = 0; i < count; i++) {
        Complex w = {points[i].x, points[i].y};
        ImageCopies::Apply(copy, &w);
        (*pixels)[i] = ToKit(scale.ToPixel(w.real, w.imag));
    }
}

// The hue of a family's lines in one copy of the image: the principal hue, drawn towards the
// copy's fill for a branch copy.
rgb_color LineColour(int32 family, const ImageCopies::Copy* copy, const PlanePalette& palette)
{
    const rgb_color base = palette.lines[family & 1];
    if (copy == nullptr)
        return base;
    const rgb_color fill = palette.CopyColour(*copy);
    auto mix = [](uint8 from, uint8 to) {
        return static_cast<uint8>(from + (to - from) * kCopyLineTint + 0.5f);
    };
    return make_color(mix(base.red, fill.red), mix(base.green, fill.green),
                      mix(base.blue, fill.blue));
}

// Lines under one copy's map (the principal image's when `copy` is null), each piece an open
// path, in the copy's hue.
void StrokeLines(const GridLines& lines, const ImageCopies::Copy* copy, const UnitScale& scale,
                 const PlanePalette& palette, BView* target, std::vector<BPoint>* pixels)
{
    for (const GridLine& line : lines.lines) {
        target->SetHighColor(LineColour(line.family, copy, palette));
        for (const std::vector<PlanePoint>& piece : line.pieces) {
            const int32 count = static_cast<int32>(piece.size());
            if (copy != nullptr) {
                PlaceCopy(piece.data(), count, *copy, scale, pixels);
            } else {
                pixels->resize(piece.size());
                for (int32 i = 0; i < count; i++)
                    (*pixels)[i] = ToKit(scale.ToPixel(piece[i].x, piece[i].y));
            }
            target->StrokePolygon(pixels->data(), count, false);
        }
    }
}

// The lines of one copy of the image (the principal one when `copy` is null), over the copy's
// fill and under its outline.
void PaintLines(const ImageRecord& image, const ImageCopies::Copy* copy, const UnitScale& scale,
                const PlanePalette& palette, BView* target, std::vector<BPoint>* pixels)
{
    if (image.lines.shown)
        StrokeLines(image.lines, copy, scale, palette, target, pixels);
}

// The further sheets of an image mapped by a formula, each in the colour of its copy number
// with its own lines over it, tinted as that copy's are; the sheets of an outside cut their
// holes as the copies do. The image's own flag shows or hides every sheet's lines.
void PaintSheets(const ImageRecord& image, const UnitScale& scale, const PlanePalette& palette,
                 BView* target, std::vector<BPoint>* outline, std::vector<BPoint>* pixels)
{
    for (size_t i = 0; i < image.sheets.size(); i++) {
        const ImageRecord& sheet = *image.sheets[i];
        if (!sheet.outline)
            continue;
        const int32 k = static_cast<int32>(i) + 2;
        const ImageCopies::Copy tint = {k, false, {1, 0}, {0, 0}, ImageCopies::Colour(k, false)};
        ToKit(sheet.outline->data(), static_cast<int32>(sheet.outline->size()), outline);
        const int32 count = static_cast<int32>(outline->size());
        target->SetHighColor(sheet.imageOutside ? palette.background : palette.CopyColour(tint));
        target->FillPolygon(outline->data(), count);
        if (image.lines.shown)
            StrokeLines(sheet.lines, &tint, scale, palette, target, pixels);
        target->SetHighColor(palette.outline);
        target->StrokePolygon(outline->data(), count, true);
    }
}

void PaintCorners(const ImageRecord& image, const UnitScale& scale, BView* target)
{
    for (int32 i = 0; i < image.cornerCount; i++) {
        const PlanePoint p = scale.ToPixel(image.cornerPoints[i].x, image.cornerPoints[i].y);
        target->SetHighColor(ColourTable::Entry(ColourTable::kCornerEntries[i % 4]));
        target->FillRect(BRect(p.x - 1, p.y - 2, p.x + 2, p.y + 1));
    }
}

float PaintGrid(BRect bounds, PlanePoint origin, double pixelsPerUnit, BView* target)
{
    const PolarGrid grid(bounds, ToKit(origin), pixelsPerUnit);
    grid.Draw(target);
    return grid.GridPixels();
}

} // namespace

BRect PlanePainter::CornerMarker(int32 index, BPoint p)
{
    // The marker's left top, relative to the point, keeps it inside the domain's corner.
    static constexpr float kOffsets[4][2] = {{-1, -2}, {-2, -2}, {-2, -1}, {-1, -1}};
    const float dx = kOffsets[index & 3][0];
    const float dy = kOffsets[index & 3][1];
    return BRect(p.x + dx, p.y + dy, p.x + dx + 3, p.y + dy + 3);
}

float PlanePainter::PaintDomain(const DomainShape& domain, BRect bounds, BView* target, int32 lines,
                                const PictureStyle& style)
{
    const PlanePalette& palette = PlanePalette::Of(style.palette);
    const rgb_color saved = target->HighColor();
    target->SetHighColor(palette.background);
    target->FillRect(bounds);

    const BRect rect = ToKit(domain.Pixels());
    target->SetHighColor(palette.region);
    if (domain.isRectangle)
        target->FillRect(rect);
    else
        target->FillEllipse(rect);
    const UnitScale scale(domain.origin, domain.pixelsPerUnit);
    for (const DomainLine& line : DomainLines::Of(domain, lines)) {
        target->SetHighColor(palette.lines[line.family & 1]);
        if (line.circle) {
            const float r = static_cast<float>(line.radius * domain.pixelsPerUnit);
            target->StrokeEllipse(ToKit(scale.ToPixel(line.centre.real, line.centre.imag)), r, r);
        } else {
            target->StrokeLine(ToKit(scale.ToPixel(line.from.real, line.from.imag)),
                               ToKit(scale.ToPixel(line.to.real, line.to.imag)));
        }
    }
    target->SetHighColor(palette.outline);
    if (domain.isRectangle)
        target->StrokeRect(rect);
    else
        target->StrokeEllipse(rect);

    // The image views mark the images of the same four points in the same entries, so the
    // user sees where each corner goes.
    PlanePoint special[4];
    domain.SpecialPixels(special);
    for (int32 i = 0; i < 4; i++) {
        target->SetHighColor(ColourTable::Entry(ColourTable::kCornerEntries[i]));
        target->FillRect(CornerMarker(i, ToKit(special[i])));
    }

    const float gridPixels = PaintGrid(bounds, domain.origin, domain.pixelsPerUnit, target);
    PlaneAxes::Paint(bounds, scale, gridPixels, style, palette, target);
    target->SetHighColor(saved);
    return gridPixels;
}

float PlanePainter::PaintImage(const ImageRecord& image, BRect bounds, BView* target,
                               const PictureStyle& style)
{
    const PlanePalette& palette = PlanePalette::Of(style.palette);
    const rgb_color saved = target->HighColor();
    target->SetHighColor(palette.background);
    target->FillRect(bounds);

    const UnitScale scale(image.origin, image.pixelsPerUnit);
    const TransformEntry* entry = image.map.Entry();
    const ImageCopies extra(entry, image.copies);
    const bool strips = entry != nullptr && entry->strip.used && image.copies > 1;
    // The polygons handed to the view: the principal outline, then each copy in turn, in the
    // same room.
    std::vector<BPoint> pixels;
    std::vector<BPoint> linePixels;
    const bool outline = image.outline.has_value();
    const int32 count = outline ? image.outlineCount : 0;
    int32 principal = 0;
    if (outline) {
        principal = static_cast<int32>(image.outline->size());
        ToKit(image.outline->data(), principal, &pixels);
    }
    // One piece of the picture: the principal outline (copy nullptr) or a branch copy filled
    // in `fill`, its grid lines over the fill, and its outline over both.
    auto paintPiece = [&](const BPoint* points, int32 n, rgb_color fill,
                          const ImageCopies::Copy* copy) {
        target->SetHighColor(fill);
        target->FillPolygon(points, n);
        PaintLines(image, copy, scale, palette, target, &linePixels);
        target->SetHighColor(palette.outline);
        target->StrokePolygon(points, n, true);
    };

    if (outline && !image.imageOutside) {
        paintPiece(pixels.data(), principal, palette.region, nullptr);
        for (int32 i = 0; i < extra.Count(); i++) {
            const ImageCopies::Copy copy = extra.At(i);
            PlaceCopy(image.outlinePoints, count, copy, scale, &pixels);
            paintPiece(pixels.data(), count, palette.CopyColour(copy), &copy);
        }
    } else if (outline && strips) {
        // The inverse tangents of a region holding both branch points: each branch is a strip
        // one period wide with the outline cut out of it.
        const OutsideStrip& s = entry->strip;
        const BRect strip(ToKit(scale.ToPixel(s.from.real, s.from.imag)),
                          ToKit(scale.ToPixel(s.to.real, s.to.imag)));
        target->SetHighColor(palette.region);
        target->FillRect(strip);
        paintPiece(pixels.data(), principal, palette.background, nullptr);
        target->StrokeRect(strip);
        for (int32 i = 0; i < extra.Count(); i++) {
            const ImageCopies::Copy copy = extra.At(i);
            BRect moved = strip;
            moved.OffsetBy(static_cast<float>(copy.shift.real * image.pixelsPerUnit),
                           static_cast<float>(-copy.shift.imag * image.pixelsPerUnit));
            PlaceCopy(image.outlinePoints, count, copy, scale, &pixels);
            target->SetHighColor(palette.CopyColour(copy));
            target->FillRect(moved);
            paintPiece(pixels.data(), count, palette.background, &copy);
            target->StrokeRect(moved);
        }
    } else if (outline) {
        // The outside of the outline: everything but the holes that the outline and its
        // branch copies cut.
        target->SetHighColor(palette.region);
        target->FillRect(bounds);
        paintPiece(pixels.data(), principal, palette.background, nullptr);
        for (int32 i = 0; i < extra.Count(); i++) {
            const ImageCopies::Copy copy = extra.At(i);
            PlaceCopy(image.outlinePoints, count, copy, scale, &pixels);
            paintPiece(pixels.data(), count, palette.background, &copy);
        }
    }

    PaintSheets(image, scale, palette, target, &pixels, &linePixels);
    for (const std::unique_ptr<ImageRecord>& sheet : image.sheets)
        PaintCorners(*sheet, scale, target);

    // The corner dots, for the principal image and for every copy drawn.
    for (int32 c = -1; c < extra.Count(); c++) {
        const ImageCopies::Copy copy = c >= 0 ? extra.At(c) : ImageCopies::Copy{};
        for (int32 i = 0; i < image.cornerCount; i++) {
            Complex w = {image.cornerPoints[i].x, image.cornerPoints[i].y};
            if (c >= 0)
                ImageCopies::Apply(copy, &w);
            const PlanePoint p = scale.ToPixel(w.real, w.imag);
            target->SetHighColor(ColourTable::Entry(ColourTable::kCornerEntries[i % 4]));
            target->FillRect(BRect(p.x - 1, p.y - 2, p.x + 2, p.y + 1));
        }
    }

    const float gridPixels = PaintGrid(bounds, image.origin, image.pixelsPerUnit, target);
    PlaneAxes::Paint(bounds, scale, gridPixels, style, palette, target);
    target->SetHighColor(saved);
    return gridPixels;
}
