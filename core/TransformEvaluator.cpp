/*
 * Runs a catalogue entry's functions with the current constants. A mapping calls PrepareTransform,
 * then SeedBranchState, then TransformZ for each sample. The branch records belong to the caller,
 * so TransformZ can stay const, and a null entry is accepted at each of these steps.
 */
#include "core/TransformEvaluator.h"

#include "complex/MathConstants.h"

#include <cmath>

int TransformEvaluator::TransformZ(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack,
                                   Complex* branch, Complex* innerBranch,
                                   const TransformEntry* entry) const
{
    if (entry == nullptr) {
        // No map. The image is the point itself and the caller's step is left
        // alone, so a walk that meets such a code stays finite and ends as planned.
        *w = *z;
        return 0;
    }
    return entry->map(*this, z, w, cutTrack, innerTrack, branch, innerBranch);
}

TransformRefusal TransformEvaluator::CheckTransform(const TransformEntry* entry,
                                                    MappingDriver driver) const
{
    // Title and text are null here, so callers must read them only when refused is set.
    if (entry == nullptr || entry->check == nullptr)
        return {false, nullptr, nullptr};
    return entry->check(*this, driver);
}

void TransformEvaluator::DeriveRotation()
{
    // Only the real parts count: a = 1 and b = 3 give 2pi/3, cosine -0.5 and sine about 0.866.
    rotationAngle = kTwoPi * a.real / b.real;
    rotationCos = std::cos(rotationAngle);
    rotationSin = std::sin(rotationAngle);
}

TransformRefusal TransformEvaluator::PrepareTransform(const TransformEntry* entry,
                                                      MappingDriver driver)
{
    const TransformRefusal refusal = CheckTransform(entry, driver);
    // A refused mapping leaves the earlier rotation values in place.
    if (!refusal.refused && entry != nullptr && entry->derivesRotation)
        DeriveRotation();
    return refusal;
}

void TransformEvaluator::SeedBranchState(const TransformEntry* entry, Complex* z0,
                                         Complex* cutTrack, Complex* innerTrack, Complex* branch,
                                         Complex* innerBranch) const
{
    *cutTrack = {0, 0};
    *innerTrack = {0, 0};
    *branch = {1, 0};
    *innerBranch = {1, 0};
    // The seed runs after the resets, so it need only set the records its map starts differently.
    if (entry != nullptr && entry->seed != nullptr)
        entry->seed(*this, *z0, cutTrack, innerTrack, branch, innerBranch);
}
