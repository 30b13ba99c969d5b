#pragma once

#include "../support/CatalogueEntry.h"
#include "complex/Complex.h"
#include "core/DomainWalk.h"
#include "core/ImageRecord.h"
#include "core/IteratedWalk.h"
#include "core/MappingPlan.h"
#include "core/TransformEvaluator.h"

#include <memory>
#include <vector>

// Records filled by the mapping walks the way the drivers fill them, without windows: a
// 450 x 450 image view (the size of the default image window below its menu bar) and a domain
// view of the same size, both with 0 at pixel (225, 225).
namespace walktest {

constexpr double kScale = 25;
const PlanePoint kOrigin(225, 225);

struct Traced {
    std::unique_ptr<ImageRecord> record;
    MappingPlan plan;
    bool complete = false;
};

// The domain rectangle in units (left, top = larger imaginary part, right, bottom) as the
// domain view holds it, in pixels.
inline DomainShape Domain(double xmin, double ymin, double xmax, double ymax, bool rectangle = true,
                          double scale = kScale)
{
    DomainShape shape;
    shape.origin = kOrigin;
    shape.pixelsPerUnit = scale;
    shape.isRectangle = rectangle;
    shape.SetPixels(PlaneRect(static_cast<float>(kOrigin.x + xmin * scale),
                              static_cast<float>(kOrigin.y - ymax * scale),
                              static_cast<float>(kOrigin.x + xmax * scale),
                              static_cast<float>(kOrigin.y - ymin * scale)));
    return shape;
}

inline std::unique_ptr<ImageRecord> NewRecord(long limit, long corners, long passes)
{
    return std::make_unique<ImageRecord>(limit, corners, passes, kOrigin, kScale);
}

inline Traced MapDomain(const DomainShape& shape, long code,
                        const TransformEvaluator& constants = TransformEvaluator())
{
    Traced traced;
    const DomainWalk walk(shape, *EntryOf(code), constants);
    traced.plan = walk.Plan();
    traced.record = NewRecord(DomainWalk::kSampleLimit - 1, 4, traced.plan.passes);
    traced.record->iteration = 1;
    traced.record->map = MapChoice::ForCode(code);
    traced.complete = walk.Fill(traced.record.get(), &traced.plan);
    return traced;
}

inline Traced MapImage(const ImageRecord& source, long code,
                       const TransformEvaluator& constants = TransformEvaluator())
{
    Traced traced;
    const IteratedWalk walk(source, *EntryOf(code), constants);
    traced.plan = walk.Plan();
    traced.record = NewRecord(source.outlineCount, source.cornerCount, traced.plan.passes);
    traced.record->iteration = source.iteration + 1;
    traced.record->map = MapChoice::ForCode(code);
    traced.complete = walk.Fill(traced.record.get(), &traced.plan);
    return traced;
}

// A record holding an outline of the given points, as if a mapping had made it.
inline std::unique_ptr<ImageRecord> RecordOf(const std::vector<Complex>& points, int32 code,
                                             bool outside = false, int32 copies = 1)
{
    auto record = NewRecord(static_cast<long>(points.size()), 1, 1);
    record->iteration = 1;
    record->map = MapChoice::ForCode(code);
    record->copies = copies;
    record->imageOutside = outside;
    for (size_t i = 0; i < points.size(); i++) {
        record->outlinePoints[i] =
            PlanePoint(static_cast<float>(points[i].real), static_cast<float>(points[i].imag));
    }
    record->outlineCount = static_cast<int32>(points.size());
    record->cornerPoints[0] = record->outlinePoints[0];
    record->cornerCount = 1;
    return record;
}

inline Complex Stored(const ImageRecord& record, int32 i)
{
    return {record.outlinePoints[i].x, record.outlinePoints[i].y};
}

// Whether a stored point is a branch-cut excursion, far outside any view.
inline bool IsExcursion(PlanePoint p)
{
    return p.x == 1000 || p.x == -1000 || p.y == 1000 || p.y == -1000;
}

} // namespace walktest
