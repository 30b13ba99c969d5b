/*
 * Picks the walk that fits the source and the chosen map, then runs it through one common
 * sequence. Both entry points turn away a choice that their kind of driver does not offer before
 * they look at the map itself. Trace asks the walk for a refusal, sizes a record from its limits
 * and planned passes, and lets it fill that record.
 */
#include "core/ImageMapping.h"

#include "core/DomainWalk.h"
#include "core/FormulaWalk.h"
#include "core/IteratedWalk.h"

namespace {

// Checks, plans, makes the record the walk asks for and fills it.
template <typename Walk, typename Fill>
MappedImage Trace(const Walk& walk, long outlineLimit, long cornersPerPass, PlanePoint origin,
                  double pixelsPerUnit, Fill fill)
{
    MappedImage mapped;
    mapped.refusal = walk.Refusal();
    // Leaving here keeps the record null, which is how Mapped() tells a refusal from an image that
    // was only partly traced.
    if (mapped.refusal.refused)
        return mapped;
    mapped.record = std::make_unique<ImageRecord>(outlineLimit, cornersPerPass, walk.Plan().passes,
                                                  origin, pixelsPerUnit);
    // A false result still hands back the record with the part that was traced, and the plan
    // returned is the one the fill wrote, not the one used for sizing.
    mapped.complete = fill(mapped.record.get(), &mapped.plan);
    return mapped;
}

MappedImage TraceFormula(const FormulaWalk& walk, PlanePoint origin, double pixelsPerUnit,
                         int32 lines)
{
    MappedImage mapped = Trace(
        walk, walk.OutlineLimit(), walk.CornersPerPass(), origin, pixelsPerUnit,
        [&](ImageRecord* record, MappingPlan* plan) { return walk.Fill(record, plan, lines); });
    // A refused formula has no record, so its copies can be read only after this test.
    if (mapped.record != nullptr)
        mapped.sheetsCapped = walk.Capped(mapped.record->copies);
    return mapped;
}

MappedImage Unmapped()
{
    MappedImage mapped;
    mapped.badCode = true;
    return mapped;
}

} // namespace

MappedImage MapDomain(const DomainShape& domain, const TransformEvaluator& constants,
                      const MapChoice& map, PlanePoint origin, double pixelsPerUnit, int32 lines)
{
    if (!map.OfferedBy(MappingDriver::kDomain))
        return Unmapped();
    if (map.IsFormula())
        return TraceFormula(FormulaWalk(domain, map.SharedFormula(), constants), origin,
                            pixelsPerUnit, lines);
    const DomainWalk walk(domain, *map.Entry(), constants);
    return Trace(
        walk, DomainWalk::kSampleLimit - 1, DomainWalk::kCornersPerPass, origin, pixelsPerUnit,
        [&](ImageRecord* record, MappingPlan* plan) { return walk.Fill(record, plan, lines); });
}

MappedImage MapImage(const ImageRecord& source, const TransformEvaluator& constants,
                     const MapChoice& map, PlanePoint origin, double pixelsPerUnit)
{
    if (!map.OfferedBy(MappingDriver::kImage))
        return Unmapped();
    if (map.IsFormula())
        return TraceFormula(FormulaWalk(source, map.SharedFormula(), constants), origin,
                            pixelsPerUnit, 0);
    const IteratedWalk walk(source, *map.Entry(), constants);
    // The room follows from the source's own counts: 500 outline points and two planned passes
    // give 2 * 500 + 2 = 1002 entries.
    return Trace(walk, walk.OutlineLimit(), walk.CornersPerPass(), origin, pixelsPerUnit,
                 [&](ImageRecord* record, MappingPlan* plan) { return walk.Fill(record, plan); });
}
