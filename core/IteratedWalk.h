#pragma once

#include "MappingPlan.h"
#include "OutlineRegion.h"
#include "TransformEvaluator.h"

class ImageRecord;
struct FormulaSheet;

// Maps the stored outline of an image once more: every stored sample in order, as it is,
// without resampling, once per pass; the first sample only once. Branch points and poles are
// looked for inside the source outline. The corner images of the new image are the images of
// the source's corner images, one set per pass, taken from the same continuous walk.
class IteratedWalk {
public:
    IteratedWalk(const ImageRecord& source, long code, const TransformEvaluator& constants);
    // A walk of the formula of `sheet` from its starting branches, with room for the sheet's
    // pass limit; the walk tells the sheet what it reached.
    IteratedWalk(const ImageRecord& source, FormulaSheet* sheet,
                 const TransformEvaluator& constants);

    const TransformRefusal& Refusal() const { return fRefusal; }
    const MappingPlan& Plan() const { return fPlan; }

    // The capacities a record of the new image needs per pass: the source's samples and
    // corners.
    long OutlineLimit() const;
    long CornersPerPass() const;

    // The copies the new image draws: the code's own factor times the source's.
    int32 Copies() const;

    // Fills a freshly made record (OutlineLimit() samples and CornersPerPass() corners per
    // pass, Plan().passes passes) and sets its iteration, code and copies. Returns false when
    // the record's room ran out; it then holds the image as far as it was traced.
    bool Fill(ImageRecord* record) const;

private:
    const ImageRecord& fSource;
    long fCode;
    TransformEvaluator fConstants;
    TransformRefusal fRefusal;
    OutlineRegion fRegion;
    MappingPlan fPlan;
    FormulaSheet* fSheet = nullptr;
};
