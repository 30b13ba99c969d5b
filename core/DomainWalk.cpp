/*
 * Traces the closed boundary of a domain through a map or a formula and records the image, then
 * the images of the coordinate lines. Construction prepares the constants, orders the four corners
 * and makes the plan; Fill then runs Walk once, or twice when a marginal plan did not close at
 * first. Within Walk the stepper supplies points on the boundary, MappingWalk maps and stores
 * them, and GridLineWalk is told at each pass where the boundary walk stands. Fill leaves the
 * object itself unchanged, though a formula's sheet is shared with the caller.
 */
#include "core/DomainWalk.h"

#include "complex/MathConstants.h"
#include "core/FormulaSheet.h"
#include "core/GridLineWalk.h"
#include "core/ImageRecord.h"
#include "core/MappingWalk.h"
#include "core/WalkStepper.h"

#include <cmath>

namespace {

DomainRegion RegionOf(const DomainShape& shape, PlaneRect units, Complex centre, double radius)
{
    return shape.isRectangle ? DomainRegion::Rectangle(units)
                             : DomainRegion::Circle(units, centre, radius);
}

} // namespace

DomainWalk::DomainWalk(const DomainShape& shape, const TransformEntry& entry,
                       const TransformEvaluator& constants)
    : DomainWalk(shape, &entry, constants)
{
}

// Members are initialised in declaration order, which matters here: preparing fConstants yields
// fRefusal, and fRegion needs fUnits. The region starts as a rectangle only because DomainRegion
// has no default constructor, and the body replaces it.
DomainWalk::DomainWalk(const DomainShape& shape, const TransformEntry* entry,
                       const TransformEvaluator& constants)
    : fShape(shape), fEntry(entry), fConstants(constants),
      fRefusal(fConstants.PrepareTransform(entry, MappingDriver::kDomain)),
      fUnits(shape.Units()), fCentre{0, 0}, fRadius(0), fRegion(DomainRegion::Rectangle(fUnits))
{
    if (!shape.isRectangle) {
        fCentre = shape.Centre();
        fRadius = shape.Radius();
    }
    shape.SpecialPoints(fCorners);
    // Moves each corner one place forward, so 0, 1, 2, 3 becomes 1, 2, 3, 0: the walk starts
    // elsewhere but keeps its direction.
    if (entry != nullptr && entry->startsAtSecondCorner) {
        const Complex first = fCorners[0];
        for (int i = 0; i < 3; i++)
            fCorners[i] = fCorners[i + 1];
        fCorners[3] = first;
    }
    fRegion = RegionOf(shape, fUnits, fCentre, fRadius);
    fPlan = MappingPlan::For(entry, fConstants, fRegion, 0);
}

DomainWalk::DomainWalk(const DomainShape& shape, FormulaSheet* sheet,
                       const TransformEvaluator& constants)
    : DomainWalk(shape, static_cast<const TransformEntry*>(nullptr), constants)
{
    // The sheet is not owned and must outlive every Fill. Its pass limit replaces the number of
    // passes planned for the null entry.
    fSheet = sheet;
    fPlan.passes = sheet->passLimit;
}

bool DomainWalk::Fill(ImageRecord* record, MappingPlan* walked, int32 lines) const
{
    MappingPlan own;
    if (walked == nullptr)
        walked = &own;
    record->iteration = 1;
    record->map = fEntry != nullptr ? MapChoice(*fEntry) : MapChoice();
    *walked = fPlan;
    bool closed = false;
    bool complete = true;
    if (fPlan.marginal) {
        // The branch point is held only by the margin: walked first as if it lay outside,
        // the image needs no excursion unless the walk passed around it after all, and is
        // then walked again with them.
        walked->insideBits = 0;
        complete = Walk(record, walked, lines, &closed);
        // The first walk may have revised the plan, so the second starts from the untouched one,
        // insideBits included.
        if (!closed)
            *walked = fPlan;
    }
    if (!closed)
        complete = Walk(record, walked, lines, &closed);
    record->copies = walked->copies;
    return complete;
}

bool DomainWalk::Walk(ImageRecord* record, MappingPlan* plan, int32 lines, bool* closed) const
{
    const Complex z0 = fCorners[0];
    WalkStepper stepper =
        fShape.isRectangle
            ? WalkStepper::Straight(z0, fCorners[1])
            : WalkStepper::Arc(fCentre, z0,
                               0.01 * std::fabs(static_cast<double>(fUnits.right) - fUnits.left));

    MappingWalk walk(fConstants, fEntry, *plan, record, kSampleLimit);
    walk.FollowFormula(fSheet);
    walk.Start(z0);
    GridLineWalk lineWalk(fConstants, fEntry, *plan, {0}, fSheet);

    bool complete = true;
    // Counted down in a local copy so that the plan keeps its number. A count of 3 stores a switch
    // point after each of the first two passes.
    int32 switchCount = plan->switchCount;
    for (int32 pass = 0; pass < plan->passes && complete; pass++) {
        if (pass == 1 && walk.ClosedAfterFirstPass(plan))
            break;
        lineWalk.Reach(0, walk);
        int next = 1;
        // The target corner runs 1, 2, 3, 0, so the fourth side ends where the pass began.
        for (int segment = 0; segment < 4 && complete; segment++) {
            // The corner is tested after the step, so each side takes at least one step. A refused
            // Store ends all the loops through `complete`.
            do {
                stepper.Advance();
                stepper.Adapt(walk.Map(stepper.Z()));
                if (!walk.Store()) {
                    complete = false;
                    break;
                }
            } while (!stepper.Reached(fCorners[next]));
            if (!complete)
                break;

            walk.MarkCorner();
            const int corner = next;
            next = (next + 1) % 4;
            // After the fourth side this already aims from corner 0 to corner 1, ready for another
            // pass.
            stepper.Turn(fCorners[corner], fCorners[next]);
        }
        if (complete && switchCount > 1) {
            if (!walk.StoreSwitchPoint(z0))
                complete = false;
            switchCount--;
        }
        if (complete && walk.EndPass())
            break;
    }

    record->cornerCount = walk.CornerIndex();
    walk.Finish(plan->poleFlag);
    *closed = complete && walk.OnFirstSheet();
    // Fill may walk the same record twice, so lines left by the first walk are dropped before new
    // ones are added.
    record->lines.lines.clear();
    lineWalk.WalkDomain(DomainLines::Of(fShape, lines), z0, &record->lines);
    record->lines.perFamily = lines;
    return complete;
}
