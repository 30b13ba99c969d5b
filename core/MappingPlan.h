#pragma once

#include "complex/PlainTypes.h"

class MappingRegion;
class TransformEvaluator;
struct TransformEntry;

// What a mapping decides from the branch points and poles that its region holds, before it
// walks: how often the boundary is walked, how many branch copies the image view draws,
// whether a branch switch point follows the first pass, which special points lie inside and
// whether the image is the outside of its outline.
struct MappingPlan {
    // The plan of an entry's map for a region (one pass and one copy without an entry).
    // `sourceCode` is the transform code of the image being mapped again, or 0 for the domain: the
    // root of an image of the same power walks its outline once, since that outline already winds
    // around 0 once per root.
    static MappingPlan For(const TransformEntry* entry, const TransformEvaluator& constants,
                           const MappingRegion& region, long sourceCode);

    int32 passes = 1;
    int32 copies = 1;
    int32 switchCount = 1;
    // Bit 1: the code's first special point lies inside; bit 2: its second one.
    uint32 insideBits = 0;
    // The region holds a pole (or, for 325 and 328, both branch points).
    bool poleFlag = false;
    // The branch point counts as inside only by the margin around the region's edge: the
    // walk passes so near it that it may pass on either side, and it decides by its own
    // path whether the image needs the cut excursions that the inside bits ask for.
    bool marginal = false;
};
