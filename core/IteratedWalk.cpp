/*
 * Maps a stored image again by walking its outline points as the new boundary. The constructors
 * settle the refusal and the plan, and the formula form then takes its pass count from the sheet.
 * Fill drives one MappingWalk over the source points pass by pass, carrying excursions separately
 * from samples and marking corners on the way. The coordinate lines are mapped last, from the walk
 * states that Reach kept.
 */
#include "core/IteratedWalk.h"

#include "core/FormulaSheet.h"
#include "core/GridLineWalk.h"
#include "core/ImageRecord.h"
#include "core/MappingWalk.h"

#include <algorithm>
#include <cstdint>
#include <vector>

IteratedWalk::IteratedWalk(const ImageRecord& source, const TransformEntry& entry,
                           const TransformEvaluator& constants)
    : IteratedWalk(source, &entry, constants)
{
}

// Members are initialised in the order of their declaration, so fConstants must be declared before
// fRefusal, and fRegion before fPlan.
IteratedWalk::IteratedWalk(const ImageRecord& source, const TransformEntry* entry,
                           const TransformEvaluator& constants)
    : fSource(source), fEntry(entry), fConstants(constants),
      fRefusal(fConstants.PrepareTransform(entry, MappingDriver::kImage)),
      fRegion(source.outlinePoints, source.outlineCount),
      fPlan(MappingPlan::For(entry, constants, fRegion, source.map.Code()))
{
}

// The cast selects the constructor that takes an entry pointer; a bare nullptr would fit the sheet
// overload equally well.
IteratedWalk::IteratedWalk(const ImageRecord& source, FormulaSheet* sheet,
                           const TransformEvaluator& constants)
    : IteratedWalk(source, static_cast<const TransformEntry*>(nullptr), constants)
{
    fSheet = sheet;
    fPlan.passes = sheet->passLimit;
}

int32 IteratedWalk::Copies(const MappingPlan& plan) const
{
    // Many steps of periodic maps multiply far past any count the view tells apart.
    const int64_t product = static_cast<int64_t>(plan.copies) * fSource.copies;
    // Each side's branches multiply: 3 copies of an image with 2 give 6, while 100000 times 100000
    // stops at INT32_MAX.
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

bool IteratedWalk::Fill(ImageRecord* record, MappingPlan* walked) const
{
    MappingPlan own;
    if (walked == nullptr)
        walked = &own;
    record->iteration = fSource.iteration + 1;
    record->map = fEntry != nullptr ? MapChoice(*fEntry) : MapChoice();
    *walked = fPlan;

    const PlanePoint* points = fSource.outlinePoints;
    const int32 count = fSource.outlineCount;
    // Bounded by the room as well, since cornerSamples is read up to this count.
    const int32 corners =
        std::min<int32>(fSource.cornerCount, static_cast<int32>(fSource.CornerCapacity()));
    auto unit = [points](int32 i) { return Complex{points[i].x, points[i].y}; };
    const TransformEntry* entry = fEntry;
    const std::vector<int32>& excursions = fSource.excursions;

    MappingWalk walk(fConstants, fEntry, fPlan, record, ImageRecord::kMaxOutlinePoints);
    walk.FollowFormula(fSheet);
    const Complex z0 = unit(0);
    walk.Start(z0);
    GridLineWalk lines(fConstants, fEntry, fPlan, GridLineWalk::AnchorsOf(fSource.lines), fSheet);

    bool complete = true;
    int32 switchCount = fPlan.switchCount;
    for (int32 pass = 0; pass < walked->passes && complete; pass++) {
        if (pass == 1 && walk.ClosedAfterFirstPass(walked))
            break;
        // The first corner of a later pass is where the walk stands as the pass begins: the
        // switch point, or the end of the pass before, which continues into it.
        if (pass > 0 && corners > 0)
            walk.MarkCorner();
        lines.Reach(0, walk);
        int32 corner = 1;
        size_t excursion = 0;
        for (int32 i = 1; i < count; i++) {
            // The excursion indexes increase, so one forward cursor serves the whole pass. With
            // excursions 4 and 9, point 4 is carried as an excursion, and at point 5 the cursor
            // moves on to 9.
            while (excursion < excursions.size() && excursions[excursion] < i)
                excursion++;
            if (excursion < excursions.size() && excursions[excursion] == i) {
                if (!walk.CarryExcursion(unit(i))) {
                    complete = false;
                    break;
                }
                continue;
            }
            walk.Map(unit(i));
            if (!walk.Store()) {
                complete = false;
                break;
            }
            lines.Reach(i, walk);
            // A corner is marked once its sample is reached or passed: corners sharing a sample
            // are marked together, and one whose sample was skipped as an excursion is marked at
            // the next stored point.
            while (corner < corners && fSource.cornerSamples[corner] <= i) {
                walk.MarkCorner();
                corner++;
            }
        }
        if (!complete)
            break;
        // A switch count of 3 ends the first two passes at a switch point and leaves the third
        // without one.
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

    record->copies = Copies(*walked);
    record->cornerCount = corners > 0 ? walk.CornerIndex() + 1 : 0;
    // The test is an exclusive or: a pole flag on an image that is already outside gives false, so
    // two such reversals cancel.
    walk.Finish(fPlan.poleFlag != fSource.imageOutside);
    // This has to follow the passes, because the lines resume from the states gathered during
    // them.
    lines.MapLines(fSource.lines, &record->lines);
    return complete;
}
