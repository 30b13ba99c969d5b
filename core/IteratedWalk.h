#pragma once

#include "core/MappingPlan.h"
#include "core/OutlineRegion.h"
#include "core/TransformEvaluator.h"

class ImageRecord;
struct FormulaSheet;

// Maps the stored outline of an image once more: every stored sample in order, as it is,
// without resampling, once per pass; the first sample only once. The source's cut excursions
// are no samples of its boundary but marks of where it runs off to infinity: they are carried
// only by maps that keep them far out, and the new image draws the excursions of its own map.
// Branch points and poles are looked for inside the source outline. The corner images of the new
// image are the images of the source's corner images, one set per pass, taken from the same
// continuous walk.
class IteratedWalk {
public:
    IteratedWalk(const ImageRecord& source, const TransformEntry& entry,
                 const TransformEvaluator& constants);
    // A walk of the formula of `sheet` from its starting branches, with room for the sheet's
    // pass limit; the walk tells the sheet what it reached.
    IteratedWalk(const ImageRecord& source, FormulaSheet* sheet,
                 const TransformEvaluator& constants);

    const TransformRefusal& Refusal() const { return fRefusal; }
    const MappingPlan& Plan() const { return fPlan; }

    // The capacities a record of the new image starts with per pass: the source's samples
    // and corners. Each crossing of a cut adds two points, which no count of the source
    // foretells, so the record grows as the walk needs, up to ImageRecord::kMaxOutlinePoints.
    long OutlineLimit() const;
    long CornersPerPass() const;

    // The copies the new image draws by `plan`: the map's own factor times the source's.
    int32 Copies(const MappingPlan& plan) const;

    // Fills a freshly made record (OutlineLimit() samples and CornersPerPass() corners per
    // pass, Plan().passes passes) and sets its iteration, map and copies. `walked`, if given,
    // receives the plan as the walk carried it out: a root that closed after its first pass
    // walked one pass and draws its other roots as copies. Returns false when the record's
    // room ran out at its ceiling; it then holds the image as far as it was traced.
    bool Fill(ImageRecord* record, MappingPlan* walked = nullptr) const;

private:
    IteratedWalk(const ImageRecord& source, const TransformEntry* entry,
                 const TransformEvaluator& constants);

    const ImageRecord& fSource;
    // The map's entry; null for a formula's walk.
    const TransformEntry* fEntry;
    TransformEvaluator fConstants;
    TransformRefusal fRefusal;
    OutlineRegion fRegion;
    MappingPlan fPlan;
    FormulaSheet* fSheet = nullptr;
};
