// The powers and the roots: z^2, z^3, sqrt z, cbrt z, sqrt(z^2 + c) and sqrt((z - a)(z - b)).

#include "core/CatalogueEntries.h"
#include "core/MapSupport.h"
#include "core/MappingPlan.h"
#include "core/MappingRegion.h"
#include "core/TransformCatalogue.h"
#include "core/TransformEvaluator.h"

using namespace mapsupport;

namespace {

// The cube root of unity that the cube root's branch moves by on each crossing.
constexpr Complex kOmega = {-0.5, kHalfRootThree};

// The square has one value for each z, so the map ignores the cut tracks and branches, and its
// entry names no seed and no plan. For z = 1 + i it gives 2i.
int Square(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex out;
    ComplexMultiply(z, z, &out);
    return Finish(w, out.real, out.imag);
}

int Cube(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*, Complex*)
{
    Complex square;
    Complex out;
    ComplexMultiply(z, z, &square);
    ComplexMultiply(z, &square, &out);
    return Finish(w, out.real, out.imag);
}

// The operand under the root is z itself, so cutTrack has to start at z, which SeedOperand sees
// to. branch carries the current sheet from one point to the next, so the points must come in
// order along the curve.
int SquareRoot(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
               Complex* branch, Complex*)
{
    Complex out;
    FollowRootCut(z, cutTrack, branch, &out);
    return Finish(w, out.real, out.imag);
}

// Takes one cube root, turns it by the sheet reached so far, then corrects the sheet if the step
// from cutTrack to z crossed the positive real axis. It relies on cutTrack holding the previous
// point, which is why that is overwritten only after both tests.
int CubeRoot(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
             Complex* branch, Complex*)
{
    Complex out;
    ComplexCbrt(z, &out);
    ComplexMultiply(&out, branch, &out);
    Complex omega = kOmega;
    // Upward crossing, as on an anticlockwise walk around 0. With arguments counted from 0 to 2pi,
    // the plain cube root falls back from argument 2pi/3 to 0 here, and the factor omega makes up
    // for it. A point exactly on the axis counts as above, so a curve that touches it from above
    // does not switch sheets.
    if (z->real > 0 && cutTrack->imag < 0 && z->imag >= 0) {
        ComplexMultiply(&omega, branch, branch);
        // The value was already multiplied by the old branch, so it needs the same turn as the
        // branch. Without it this one point would be left on the previous sheet.
        ComplexMultiply(&omega, &out, &out);
    } else if (z->real > 0 && cutTrack->imag >= 0 && z->imag < 0) {
        // Downward crossing: dividing by omega undoes an upward one, so a curve that crosses and
        // comes back regains its old branch.
        ComplexDivide(branch, &omega, branch);
        ComplexDivide(&out, &omega, &out);
    }
    *cutTrack = *z;
    return Finish(w, out.real, out.imag);
}

// The cut is watched on r = z^2 + c, not on z, because the root changes sign where r crosses.
// SeedSquarePlusC must therefore compute the same r for the start. With c = -1 and z = 2, r is 3.
int RootOfSquarePlusC(const TransformEvaluator& e, Complex* z, Complex* w, Complex* cutTrack,
                      Complex*, Complex* branch, Complex*)
{
    Complex r;
    Complex out;
    Complex c = e.c;
    ComplexMultiply(z, z, &r);
    ComplexAdd(&r, &c, &r);
    FollowRootCut(&r, cutTrack, branch, &out);
    return Finish(w, out.real, out.imag);
}

// Takes a single root of the whole product instead of one root per factor, so one track and one
// branch are enough. With a = 1, b = -1 and z = 2 the operand is 1 * 3 = 3.
int RootOfProduct(const TransformEvaluator& e, Complex* z, Complex* w, Complex* cutTrack, Complex*,
                  Complex* branch, Complex*)
{
    Complex left;
    Complex right;
    Complex r;
    Complex out;
    Complex a = e.a;
    Complex b = e.b;
    ComplexSubtract(z, &a, &left);
    ComplexSubtract(z, &b, &right);
    ComplexMultiply(&left, &right, &r);
    FollowRootCut(&r, cutTrack, branch, &out);
    return Finish(w, out.real, out.imag);
}

// The roots watch their operand itself.
void SeedOperand(const TransformEvaluator&, const Complex& z, Complex* cutTrack, Complex*, Complex*,
                 Complex*)
{
    *cutTrack = z;
}

// Seeds only the track, with the same z^2 + c that the map compares against; the branch is left as
// the caller set it.
void SeedSquarePlusC(const TransformEvaluator& e, const Complex& z, Complex* cutTrack, Complex*,
                     Complex*, Complex*)
{
    Complex start = z;
    Complex c = e.c;
    ComplexMultiply(&start, &start, cutTrack);
    ComplexAdd(cutTrack, &c, cutTrack);
}

// Must form the product just as RootOfProduct does, or the first step could be taken for a
// crossing.
void SeedProduct(const TransformEvaluator& e, const Complex& z, Complex* cutTrack, Complex*,
                 Complex*, Complex*)
{
    Complex start = z;
    Complex a = e.a;
    Complex b = e.b;
    Complex left;
    Complex right;
    ComplexSubtract(&start, &a, &left);
    ComplexSubtract(&start, &b, &right);
    ComplexMultiply(&left, &right, cutTrack);
}

// A root of a region around 0 walks its boundary once per root to close; but the root of an
// image of the same power walks the outline once, since that outline already winds around 0
// once per root.
void PlanRoot(const MappingRegion& region, int32 sourceCode, int32 power, int32 roots,
              double tolerance, MappingPlan* plan)
{
    plan->copies = roots;
    if (region.HoldsOrTouches({0, 0}, tolerance)) {
        plan->insideBits = 1;
        // Without a source of the same power, a square root gets 2 passes and 1 copy. With one,
        // passes stays as it came in and copies stays at 2.
        if (sourceCode != power) {
            plan->passes = roots;
            plan->copies = 1;
        }
    }
}

void PlanSquareRoot(const TransformEvaluator&, const MappingRegion& region, int32 sourceCode,
                    MappingPlan* plan)
{
    PlanRoot(region, sourceCode, kSquareCode, 2, 1e-05, plan);
}

void PlanCubeRoot(const TransformEvaluator&, const MappingRegion& region, int32 sourceCode,
                  MappingPlan* plan)
{
    PlanRoot(region, sourceCode, kCubeCode, 3, 0.001, plan);
}

// A square root with two branch points: around exactly one of them the boundary is walked
// twice; otherwise the other branch is drawn as a copy.
void PlanTwoPointRoot(const MappingRegion& region, Complex first, Complex second, MappingPlan* plan)
{
    plan->insideBits = InsideBits(region.Holds(first), region.Holds(second));
    plan->copies = 2;
    // Around one branch point the operand turns once and its root only half a turn, so the first
    // pass ends at minus its starting value. Around both, the operand turns twice and the root
    // closes after one pass.
    if (ExactlyOne(plan->insideBits)) {
        plan->passes = 2;
        plan->copies = 1;
    }
}

void PlanSquarePlusC(const TransformEvaluator& e, const MappingRegion& region, int32,
                     MappingPlan* plan)
{
    // The branch points +-i sqrt(c).
    Complex c = e.c;
    Complex s;
    // Multiplying s by i gives (-s.imag, s.real). For c = 1 the points are i and -i; for c = -4,
    // where s is 2i, they are -2 and 2. The other sign of s would merely swap the two.
    ComplexSqrt(&c, &s);
    PlanTwoPointRoot(region, {-s.imag, s.real}, {s.imag, -s.real}, plan);
}

void PlanProduct(const TransformEvaluator& e, const MappingRegion& region, int32, MappingPlan* plan)
{
    // If a equals b, both points are inside or both outside, so there is a single pass, as fits a
    // root of (z - a)^2.
    PlanTwoPointRoot(region, e.a, e.b, plan);
}

} // namespace

constinit const TransformEntry kSquareEntry = {
    .code = kSquareCode,
    .name = "square",
    .domainLabel = "z --> z^2",
    .imageLabel = "w --> w^2",
    .domainTitle = "1: W = Z^2",
    .imageTitle = ": W-->W^2",
    .map = Square,
};

constinit const TransformEntry kCubeEntry = {
    .code = kCubeCode,
    .name = "cube",
    .domainLabel = "z --> z^3",
    .imageLabel = "w --> w^3",
    .domainTitle = "1: W = Z^3",
    .imageTitle = ": W-->W^3",
    .map = Cube,
};

constinit const TransformEntry kSqrtEntry = {
    .code = kSqrtCode,
    .name = "sqrt",
    .domainLabel = "z --> sqrt(z)",
    .imageLabel = "w --> sqrt(w)",
    .domainTitle = "1: W = sqrt(Z)",
    .imageTitle = ": W-->sqrt(W)",
    .map = SquareRoot,
    .seed = SeedOperand,
    .plan = PlanSquareRoot,
    .roots = 2,
    .copies = {.used = true, .rotation = {-1, 0}},
};

// The rotation is the same kOmega that CubeRoot moves its branch by, so the drawn copies coincide
// with the sheets the map can reach.
constinit const TransformEntry kCbrtEntry = {
    .code = kCbrtCode,
    .name = "cbrt",
    .domainLabel = "z --> cbrt(z)",
    .imageLabel = "w --> cbrt(w)",
    .domainTitle = "1: W = cbrt(Z)",
    .imageTitle = ": W-->cbrt(W)",
    .map = CubeRoot,
    .seed = SeedOperand,
    .plan = PlanCubeRoot,
    .roots = 3,
    .copies = {.used = true, .rotation = kOmega},
};

constinit const TransformEntry kSqrtSquarePlusCEntry = {
    .code = kSqrtSquarePlusCCode,
    .name = "sqrt-square-plus-c",
    .domainLabel = "z --> sqrt(z^2+c)",
    .imageLabel = "w --> sqrt(w^2+c)",
    .domainTitle = "1: W = sqrt(Z*Z+c)",
    .imageTitle = ": W-->sqrt(W*W+c)",
    .constants = kUsesC,
    .map = RootOfSquarePlusC,
    .seed = SeedSquarePlusC,
    .plan = PlanSquarePlusC,
    .roots = 2,
    .copies = {.used = true, .rotation = {-1, 0}},
};

constinit const TransformEntry kSqrtProductEntry = {
    .code = kSqrtProductCode,
    .name = "sqrt-product",
    .domainLabel = "z --> sqrt((z-a)(z-b))",
    .imageLabel = "w --> sqrt((w-a)(w-b))",
    .domainTitle = "1: W = sqrt((Z-A)(Z-B))",
    .imageTitle = ": W-->sqrt((W-A)(W-B))",
    .constants = kUsesA | kUsesB,
    .map = RootOfProduct,
    .seed = SeedProduct,
    .plan = PlanProduct,
    .roots = 2,
    .copies = {.used = true, .rotation = {-1, 0}},
};
