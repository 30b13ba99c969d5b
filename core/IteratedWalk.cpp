#include "IteratedWalk.h"

#include "FormulaSheet.h"
#include "ImageRecord.h"
#include "MappingWalk.h"
#include "TransformCatalogue.h"

#include <algorithm>
#include <cstdint>

IteratedWalk::IteratedWalk(const ImageRecord& source, long code,
                           const TransformEvaluator& constants)
    : fSource(source), fCode(code), fConstants(constants),
      fRefusal(fConstants.PrepareTransform(code, MappingDriver::kImage)),
      fRegion(source.outlinePoints, source.outlineCount),
      fPlan(MappingPlan::For(code, constants, fRegion, source.transformCode))
{
}

IteratedWalk::IteratedWalk(const ImageRecord& source, FormulaSheet* sheet,
                           const TransformEvaluator& constants)
    : IteratedWalk(source, 0L, constants)
{
    fSheet = sheet;
    fPlan.passes = sheet->passLimit;
}

int32 IteratedWalk::Copies() const
{
    // Many steps of periodic maps multiply far past any count the view tells apart.
    const int64_t product = static_cast<int64_t>(fPlan.copies) * fSource.copies;
    return static_cast<int32>(std::clamp<int64_t>(product, 1, INT32_MAX));
}

long IteratedWalk::OutlineLimit() const
{
    return fSource.outlineCount;
}

long IteratedWalk::CornersPerPass() const
{
    return fSource.cornerCount;
}

bool IteratedWalk::Fill(ImageRecord* record) const
{
    record->iteration = fSource.iteration + 1;
    record->transformCode = static_cast<int32>(fCode);
    record->copies = Copies();

    const BPoint* points = fSource.outlinePoints;
    const int32 count = fSource.outlineCount;
    const int32 corners =
        std::min<int32>(fSource.cornerCount, static_cast<int32>(fSource.CornerCapacity()));
    auto unit = [points](int32 i) { return Complex{points[i].x, points[i].y}; };
    const TransformEntry* entry = TransformCatalogue::Find(fCode);

    MappingWalk walk(fConstants, fCode, fPlan, record, record->OutlineCapacity());
    walk.FollowFormula(fSheet);
    const Complex z0 = unit(0);
    walk.Start(z0);

    bool complete = true;
    int32 switchCount = fPlan.switchCount;
    for (int32 pass = 0; pass < fPlan.passes && complete; pass++) {
        // The first corner of a later pass is where the walk stands as the pass begins: the
        // switch point, or the end of the pass before, which continues into it.
        if (pass > 0 && corners > 0)
            walk.MarkCorner();
        int32 corner = 1;
        for (int32 i = 1; i < count; i++) {
            walk.Map(unit(i));
            if (!walk.Store()) {
                complete = false;
                break;
            }
            while (corner < corners && fSource.cornerSamples[corner] <= i) {
                walk.MarkCorner();
                corner++;
            }
        }
        if (!complete)
            break;
        if (switchCount > 1) {
            if (!walk.StoreSwitchPoint(z0))
                complete = false;
            switchCount--;
        } else if (fPlan.passes > 1 && entry != nullptr && entry->turnsInnerBranch) {
            walk.TurnInnerBranch();
        }
        if (walk.EndPass())
            break;
    }

    record->cornerCount = corners > 0 ? walk.CornerIndex() + 1 : 0;
    walk.Finish(fPlan.poleFlag != fSource.imageOutside);
    return complete;
}
