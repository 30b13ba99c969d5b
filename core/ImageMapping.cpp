/*
 * Runs one mapping step from a domain or a stored image, by a catalogue code or a formula, and
 * returns the result as values. Each entry point builds the matching walk, and Trace drives it:
 * refusal first, then the record sized from the walk's plan, then the fill. The code versions
 * first look the code up and return badCode when it has no entry or no title for that kind of
 * window; the formula versions have no such lookup.
 */
#include "ImageMapping.h"

#include "DomainWalk.h"
#include "FormulaWalk.h"
#include "IteratedWalk.h"
#include "TransformCatalogue.h"

namespace {

// Checks, plans, makes the record the walk asks for and fills it.
template <typename Walk, typename Fill>
MappedImage Trace(const Walk& walk, long outlineLimit, long cornersPerPass, BPoint origin,
                  double pixelsPerUnit, Fill fill)
{
    MappedImage mapped;
    mapped.refusal = walk.Refusal();
    // A refusal returns before anything is allocated, so record stays null and Mapped() is false.
    if (mapped.refusal.refused)
        return mapped;
    mapped.record = std::make_unique<ImageRecord>(outlineLimit, cornersPerPass, walk.Plan().passes,
                                                  origin, pixelsPerUnit);
    // A fill that runs out of room still leaves its record in place, so callers must test complete
    // as well as Mapped().
    mapped.complete = fill(mapped.record.get(), &mapped.plan);
    return mapped;
}

MappedImage TraceFormula(const FormulaWalk& walk, BPoint origin, double pixelsPerUnit, int32 lines)
{
    // The lambda captures by reference, which holds because Trace calls it before returning, while
    // the caller's temporary walk is still alive.
    return Trace(
        walk, walk.OutlineLimit(), walk.CornersPerPass(), origin, pixelsPerUnit,
        [&](ImageRecord* record, MappingPlan* plan) { return walk.Fill(record, plan, lines); });
}

} // namespace

MappedImage MapDomain(const DomainShape& domain, const TransformEvaluator& constants, long code,
                      BPoint origin, double pixelsPerUnit, int32 lines)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    if (entry == nullptr || entry->domainTitle == nullptr) {
        MappedImage mapped;
        mapped.badCode = true;
        return mapped;
    }
    const DomainWalk walk(domain, code, constants);
    return Trace(
        walk, DomainWalk::kSampleLimit - 1, DomainWalk::kCornersPerPass, origin, pixelsPerUnit,
        [&](ImageRecord* record, MappingPlan* plan) { return walk.Fill(record, plan, lines); });
}

MappedImage MapImage(const ImageRecord& source, const TransformEvaluator& constants, long code,
                     BPoint origin, double pixelsPerUnit)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    if (entry == nullptr || entry->imageTitle == nullptr) {
        MappedImage mapped;
        mapped.badCode = true;
        return mapped;
    }
    const IteratedWalk walk(source, code, constants);
    return Trace(walk, walk.OutlineLimit(), walk.CornersPerPass(), origin, pixelsPerUnit,
                 [&](ImageRecord* record, MappingPlan* plan) { return walk.Fill(record, plan); });
}

MappedImage MapDomain(const DomainShape& domain, const TransformEvaluator& constants,
                      const Formula& formula, BPoint origin, double pixelsPerUnit, int32 lines)
{
    return TraceFormula(FormulaWalk(domain, formula, constants), origin, pixelsPerUnit, lines);
}

MappedImage MapImage(const ImageRecord& source, const TransformEvaluator& constants,
                     const Formula& formula, BPoint origin, double pixelsPerUnit)
{
    return TraceFormula(FormulaWalk(source, formula, constants), origin, pixelsPerUnit, 0);
}
