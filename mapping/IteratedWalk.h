#pragma once

#include "MappingPlan.h"
#include "OutlineRegion.h"

class TransformEvaluator;
class VordaneView;

// Maps the stored outline of an image once more: every stored sample in order, as it is,
// without resampling, once per pass; the first sample only once. Branch points and poles are
// looked for inside the source outline. The corner images of the new image are the images of
// the source's corner images, one set per pass, taken from the same continuous walk.
class IteratedWalk {
public:
    IteratedWalk(const VordaneView& source, long code, const TransformEvaluator& constants);

    const MappingPlan& Plan() const { return fPlan; }

    // The copies the new image draws: the code's own factor times the source's.
    int32 Copies() const;

    // Fills a freshly made record (the source's outlineCount samples and cornerCount corners
    // per pass, Plan().passes passes) whose iteration, code, copies and constants window the
    // caller has set. Returns false when the record's room ran out; it then holds the image
    // as far as it was traced.
    bool Fill(VordaneView* record) const;

private:
    const VordaneView& fSource;
    long fCode;
    const TransformEvaluator& fConstants;
    OutlineRegion fRegion;
    MappingPlan fPlan;
};
