/*
 * Finds a transform code's catalogue entry and lets it fill the plan; without an entry or plan
 * function the defaults stand.
 */
#include "MappingPlan.h"

#include "TransformCatalogue.h"

MappingPlan MappingPlan::For(long code, const TransformEvaluator& constants,
                             const MappingRegion& region, long sourceCode)
{
    MappingPlan plan;
    const TransformEntry* entry = TransformCatalogue::Find(code);
    if (entry != nullptr && entry->plan != nullptr)
        entry->plan(constants, region, static_cast<int32>(sourceCode), &plan);
    return plan;
}
