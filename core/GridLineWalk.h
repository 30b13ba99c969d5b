#pragma once

#include "core/DomainLines.h"
#include "core/GridLines.h"
#include "core/MappingPlan.h"
#include "core/MappingWalk.h"
#include "core/TransformEvaluator.h"

#include <vector>

struct FormulaSheet;

// Maps the coordinate lines of the domain, or the line images of an earlier image, beside
// the walk of the outline, so that each line lies on the sheet the outline lies on. The walk
// of the outline reports every source point it stands on; where a line's path starts (the
// outline's first point, at the start of every pass), the branch state is kept, and each line
// is later walked from that state once per pass: a region that holds a branch point is walked
// once per sheet, and so are its lines.
//
// The domain's lines are walked by the outline's adaptive step, with one addition: a sample
// whose image moved too far is taken again with half the step, so that a line cannot stride
// over a pole in one step. A line breaks into pieces where its image is not finite, where it
// jumps a cut that the outline leaves by an excursion (the period comes off, as for the
// outline), and where it leaves the finite plane: the step can no longer be halved and the
// image still leaps. An earlier image's lines are mapped point by point, as its outline is,
// and also break where one step carries the image farther than both ends lie from 0.
class GridLineWalk {
public:
    // `anchors`: the source points the lines' paths start from. With a formula sheet (made
    // with no entry) the lines follow the formula's branches as the outline's walk of that sheet
    // does; the line walks only resume its state and map, so the sheet hears nothing from them.
    GridLineWalk(const TransformEvaluator& constants, const TransformEntry* entry,
                 const MappingPlan& plan, const std::vector<int32>& anchors,
                 FormulaSheet* formula = nullptr);

    // The anchors of an image's lines, for mapping them again.
    static std::vector<int32> AnchorsOf(const GridLines& lines);

    // The walk of the outline stands on source point `index` (0 at the start of every pass),
    // its sample just stored.
    void Reach(int32 index, const MappingWalk& walk);

    // Walks the domain's lines, their paths starting from the walk's first point z0.
    void WalkDomain(const std::vector<DomainLine>& lines, Complex z0, GridLines* out) const;
    // Maps the lines of an earlier image.
    void MapLines(const GridLines& source, GridLines* out) const;

    // The most points stored, and maps taken, for one line.
    static constexpr size_t kMostPoints = 8001;
    static constexpr int32 kMostMaps = 64000;

private:
    struct Start {
        MappingWalk::Sheet sheet;
        int32 sample; // where the new outline stood, the new line's anchor
    };

    const std::vector<Start>* StartsAt(int32 anchor) const;

    TransformEvaluator fConstants;
    const TransformEntry* fEntry;
    MappingPlan fPlan;
    FormulaSheet* fFormula;
    // For each source point, the slot of its starts in fStarts, or -1.
    std::vector<int32> fSlotOf;
    std::vector<std::vector<Start>> fStarts;
};
