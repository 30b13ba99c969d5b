#pragma once

#include "complex/Complex.h"
#include "core/TransformEntry.h"

// The constants a, b, c, d that parameterise the maps, and the evaluator that applies the map
// of one transform code to one point. The constants window derives from this class, so that
// the constants the user edits are the ones the evaluator reads.
//
// A walk along a boundary calls TransformZ once per sample, in order, with the same four
// branch records throughout. The evaluator carries the branch of every multi-valued map
// across the cut on the positive real axis through them, so the images stay continuous, and
// it answers with step advice: +1 when the image moved by less than 0.8 % of its modulus, -1
// when it moved by more than 5 %, 0 otherwise (and whenever the image is not finite). What
// each map does is its catalogue entry's.
class TransformEvaluator {
public:
    Complex a = {1, 0};
    Complex b = {3, 0};
    Complex c = {1, 0};
    Complex d = {0, 1};

    // Derived from a and b by DeriveRotation before a mapping by a rotation; read only by the
    // evaluator. They keep their last values between mappings.
    double rotationAngle = 0;
    double rotationCos = 1;
    double rotationSin = 0;

    // Maps z into w and updates the branch state as the entry's map requires. On entry w holds the
    // previous sample's image, from which the step advice is judged. The maps whose cut
    // excursions the walk draws report a move of their branch as +1 or -1 in innerTrack's
    // real part, for the caller to clear. No entry (a formula's walk) leaves w = z and advises
    // nothing.
    int TransformZ(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack, Complex* branch,
                   Complex* innerBranch, const TransformEntry* entry) const;

    // The check of the entry on the current constants; an entry without one, or none, passes.
    TransformRefusal CheckTransform(const TransformEntry* entry, MappingDriver driver) const;

    // rotationAngle = 2pi a.real / b.real with the ten-digit 2pi, and its cosine and sine.
    void DeriveRotation();

    // What every mapping does before it maps: the check, and for a rotation that passes it
    // the rotation values.
    TransformRefusal PrepareTransform(const TransformEntry* entry, MappingDriver driver);

    // Sets the branch state for a walk that starts at z0, so that the first sample sees no
    // crossing: the start values (0, 0, 1, 1), then the seeds of the entry. A walk that starts
    // at a moved point passes that point.
    void SeedBranchState(const TransformEntry* entry, Complex* z0, Complex* cutTrack,
                         Complex* innerTrack, Complex* branch, Complex* innerBranch) const;
};
