/*
 * Keeps an image's points in complex units and derives its pixel polygon from them. Moves change
 * the points, zooms and origin changes alter only the placement, and PlaceOutline then rebuilds
 * the polygon. These operations recurse into the further sheets, so they stay aligned with the
 * principal one. The record owns its three raw arrays: the constructor allocates them, GrowOutline
 * may replace the outline array, and the destructor frees them.
 */
#include "core/ImageRecord.h"

#include "core/UnitScale.h"

#include <algorithm>
#include <utility>

long ImageRecord::Capacity(long perPass, long passes, long extra, long ceiling)
{
    // The product is formed in 64 bits so that it cannot overflow a 32-bit long before the ceiling
    // cuts it down. A negative perPass counts as 0 and passes below 1 count as 1, so the extra
    // entries remain.
    const long long wanted =
        static_cast<long long>(std::max(perPass, 0L)) * std::max(passes, 1L) + extra;
    return static_cast<long>(std::min<long long>(wanted, ceiling));
}

ImageRecord::ImageRecord(long outlineLimit, long cornersPerPass, long passes, PlanePoint origin,
                         double pixelsPerUnit)
    : origin(origin), pixelsPerUnit(pixelsPerUnit), copies(1), outlineCount(0), iteration(0),
      cornerCount(0), imageOutside(false),
      fOutlineCapacity(Capacity(outlineLimit, passes, 2, kMaxOutlinePoints)),
      fCornerCapacity(Capacity(cornersPerPass, passes, 1, kMaxOutlinePoints))
{
    outlinePoints = new PlanePoint[fOutlineCapacity];
    cornerPoints = new PlanePoint[fCornerCapacity];
    cornerSamples = new int32[fCornerCapacity]();
    // Until a mapping writes the real number, the count stands at the full room.
    cornerCount = static_cast<int32>(fCornerCapacity);
}

ImageRecord::~ImageRecord()
{
    delete[] outlinePoints;
    delete[] cornerPoints;
    delete[] cornerSamples;
}

void ImageRecord::Swap(ImageRecord& other)
{
    // The arrays must change hands together with their capacities, or GrowOutline would copy with
    // the wrong length. A field added to the class has to be exchanged here and carried over in
    // Copy as well.
    std::swap(origin, other.origin);
    std::swap(outline, other.outline);
    std::swap(outlinePoints, other.outlinePoints);
    std::swap(cornerPoints, other.cornerPoints);
    std::swap(pixelsPerUnit, other.pixelsPerUnit);
    std::swap(map, other.map);
    std::swap(copies, other.copies);
    std::swap(outlineCount, other.outlineCount);
    std::swap(iteration, other.iteration);
    std::swap(cornerCount, other.cornerCount);
    std::swap(imageOutside, other.imageOutside);
    std::swap(cornerSamples, other.cornerSamples);
    std::swap(fOutlineCapacity, other.fOutlineCapacity);
    std::swap(fCornerCapacity, other.fCornerCapacity);
    std::swap(lines, other.lines);
    std::swap(excursions, other.excursions);
    std::swap(sheets, other.sheets);
}

std::unique_ptr<ImageRecord> ImageRecord::Copy() const
{
    // One pass with the extra room taken off gives back exactly this record's room.
    auto copy = std::make_unique<ImageRecord>(fOutlineCapacity - 2, fCornerCapacity - 1, 1, origin,
                                              pixelsPerUnit);
    std::copy_n(outlinePoints, fOutlineCapacity, copy->outlinePoints);
    std::copy_n(cornerPoints, fCornerCapacity, copy->cornerPoints);
    std::copy_n(cornerSamples, fCornerCapacity, copy->cornerSamples);
    copy->map = map;
    copy->copies = copies;
    copy->outlineCount = outlineCount;
    copy->iteration = iteration;
    copy->cornerCount = cornerCount;
    copy->imageOutside = imageOutside;
    copy->lines = lines;
    copy->excursions = excursions;
    // Sheets are held by unique pointers, so each is copied in depth and the two records share no
    // storage.
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        copy->sheets.push_back(sheet->Copy());
    copy->outline = outline;
    return copy;
}

bool ImageRecord::GrowOutline(long points)
{
    if (points <= fOutlineCapacity)
        return true;
    if (points > kMaxOutlinePoints)
        return false;
    // With room for 1002, asking for 1003 gives 2004; with room for 600000, doubling is cut to
    // 1048576.
    const long capacity = std::min(std::max(points, 2 * fOutlineCapacity), kMaxOutlinePoints);
    // The new array is allocated before the old one is freed, so a failed allocation leaves the
    // record intact. Pointers taken from `outlinePoints` earlier are stale once this returns with
    // a larger room.
    PlanePoint* grown = new PlanePoint[capacity];
    std::copy(outlinePoints, outlinePoints + fOutlineCapacity, grown);
    delete[] outlinePoints;
    outlinePoints = grown;
    fOutlineCapacity = capacity;
    return true;
}

void ImageRecord::PlaceOutline()
{
    // A record not yet filled has no polygon; moves and zooms then change just the stored values.
    if (!outline)
        return;
    const UnitScale scale(origin, pixelsPerUnit);
    outline->resize(std::max<int32>(outlineCount, 0));
    for (int32 i = 0; i < outlineCount; i++)
        (*outline)[i] = scale.ToPixel(outlinePoints[i].x, outlinePoints[i].y);
}

void ImageRecord::ScaleBy(double factor)
{
    pixelsPerUnit *= factor;
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->ScaleBy(factor);
}

void ImageRecord::MoveOrigin(PlanePoint to)
{
    origin = to;
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->MoveOrigin(to);
}

void ImageRecord::MoveImage(double d)
{
    // The stored coordinates are floats, so outline, corners and lines all take the same rounded
    // shift and cannot drift apart.
    const float shift = static_cast<float>(d);
    for (int32 i = 0; i < outlineCount; i++)
        outlinePoints[i].x += shift;
    for (int32 i = 0; i < cornerCount; i++)
        cornerPoints[i].x += shift;
    lines.Move(shift, 0);
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->MoveImage(d);
}

void ImageRecord::MoveImage_i(double d)
{
    // The sign is reversed for the points and the lines alike: d = 2 takes a point at y = 3 to y =
    // 1.
    const float shift = static_cast<float>(d);
    for (int32 i = 0; i < outlineCount; i++)
        outlinePoints[i].y -= shift;
    for (int32 i = 0; i < cornerCount; i++)
        cornerPoints[i].y -= shift;
    lines.Move(0, -shift);
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->MoveImage_i(d);
}
