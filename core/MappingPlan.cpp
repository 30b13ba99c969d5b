/*
 * Lets an entry's own plan function fill in the default plan, which stands unchanged when there is
 * none.
 */
#include "core/MappingPlan.h"

#include "core/TransformEntry.h"

MappingPlan MappingPlan::For(const TransformEntry* entry, const TransformEvaluator& constants,
                             const MappingRegion& region, long sourceCode)
{
    MappingPlan plan;
    if (entry != nullptr && entry->plan != nullptr)
        entry->plan(constants, region, static_cast<int32>(sourceCode), &plan);
    return plan;
}
