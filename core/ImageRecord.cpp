#include "ImageRecord.h"

#include "Polygon.h"
#include "UnitScale.h"

#include <algorithm>

long ImageRecord::Capacity(long perPass, long passes, long extra, long ceiling)
{
    const long long wanted =
        static_cast<long long>(std::max(perPass, 0L)) * std::max(passes, 1L) + extra;
    return static_cast<long>(std::min<long long>(wanted, ceiling));
}

ImageRecord::ImageRecord(long outlineLimit, long cornersPerPass, long passes, BPoint origin,
                         double pixelsPerUnit)
    : origin(origin), outline(nullptr), pixelsPerUnit(pixelsPerUnit), transformCode(0), copies(1),
      outlineCount(0), iteration(0), cornerCount(0), imageOutside(false),
      fOutlineCapacity(Capacity(outlineLimit, passes, 2, kMaxOutlinePoints)),
      fCornerCapacity(Capacity(cornersPerPass, passes, 1, kMaxOutlinePoints))
{
    outlinePoints = new BPoint[fOutlineCapacity];
    cornerPoints = new BPoint[fCornerCapacity];
    cornerSamples = new int32[fCornerCapacity]();
    cornerCount = static_cast<int32>(fCornerCapacity);
}

ImageRecord::~ImageRecord()
{
    delete outline;
    delete[] outlinePoints;
    delete[] cornerPoints;
    delete[] cornerSamples;
}

void ImageRecord::PlaceOutline()
{
    if (outline == nullptr)
        return;
    const UnitScale scale(origin, pixelsPerUnit);
    BPolygon* placed = new BPolygon();
    for (int32 i = 0; i < outlineCount; i++) {
        const BPoint pixel = scale.ToPixel(outlinePoints[i].x, outlinePoints[i].y);
        placed->AddPoints(&pixel, 1);
    }
    delete outline;
    outline = placed;
}

void ImageRecord::ScaleBy(double factor)
{
    pixelsPerUnit *= factor;
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->ScaleBy(factor);
}

void ImageRecord::MoveOrigin(BPoint to)
{
    origin = to;
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->MoveOrigin(to);
}

void ImageRecord::MoveImage(double d)
{
    const float shift = static_cast<float>(d);
    for (int32 i = 0; i < outlineCount; i++)
        outlinePoints[i].x += shift;
    for (int32 i = 0; i < cornerCount; i++)
        cornerPoints[i].x += shift;
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->MoveImage(d);
}

void ImageRecord::MoveImage_i(double d)
{
    const float shift = static_cast<float>(d);
    for (int32 i = 0; i < outlineCount; i++)
        outlinePoints[i].y -= shift;
    for (int32 i = 0; i < cornerCount; i++)
        cornerPoints[i].y -= shift;
    PlaceOutline();
    for (const std::unique_ptr<ImageRecord>& sheet : sheets)
        sheet->MoveImage_i(d);
}
