// The inverse trigonometric and hyperbolic functions, and z +- sqrt(z^2 - 1), the operand of
// the inverse cosine's logarithm.

#include "core/CatalogueEntries.h"
#include "core/MapSupport.h"
#include "core/MappingPlan.h"
#include "core/MappingRegion.h"
#include "core/TransformEvaluator.h"

using namespace mapsupport;

namespace {

// (i - z) / (i + z), the operand of the arc tangent's logarithm.
void ArcTanOperand(const Complex& z, Complex* t)
{
    Complex top = {-z.real, 1 - z.imag};
    Complex bottom = {z.real, 1 + z.imag};
    ComplexDivide(&top, &bottom, t);
}

// (1 + z) / (1 - z), the operand of the hyperbolic arc tangent's logarithm.
void ArtanhOperand(const Complex& z, Complex* t)
{
    Complex top = {1 + z.real, z.imag};
    Complex bottom = {1 - z.real, -z.imag};
    ComplexDivide(&top, &bottom, t);
}

// t = z + sqrt(z^2 - 1) with both roots followed; then -i log t plus the branch offset, and
// for the arc sine pi/2 more. The offset moves in the real part, by 2pi.
int ArcCosineOffset(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack, Complex* branch,
                    Complex* innerBranch, double shift)
{
    Complex s;
    Complex t;
    Complex log;
    SquarePlus(z, -1, &s);
    InnerSum(z, &s, innerTrack, innerBranch, &t);
    FollowLogCut(t, cutTrack, &branch->real, kTwoPi);
    ComplexLog(&t, &log);
    Complex out = {shift + log.imag, -log.real};
    ComplexAdd(&out, branch, &out);
    return Finish(w, out.real, out.imag);
}

int ArcSine(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
            Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return ArcCosineOffset(z, w, cutTrack, innerTrack, branch, innerBranch, kHalfPi);
}

int ArcCosine(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
              Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return ArcCosineOffset(z, w, cutTrack, innerTrack, branch, innerBranch, 0);
}

int ArcTangent(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
               Complex* innerTrack, Complex* branch, Complex*)
{
    Complex t;
    Complex log;
    ArcTanOperand(*z, &t);
    Report(FollowLogCut(t, cutTrack, &branch->real, kPi), innerTrack);
    ComplexLog(&t, &log);
    Complex out = {0.5 * log.imag, -0.5 * log.real};
    ComplexAdd(&out, branch, &out);
    return Finish(w, out.real, out.imag);
}

// log(z + sqrt(z^2 + k)) with both roots followed, the offset moving in the imaginary part.
int AreaOffset(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack, Complex* branch,
               Complex* innerBranch, double k)
{
    Complex s;
    Complex t;
    Complex out;
    SquarePlus(z, k, &s);
    InnerSum(z, &s, innerTrack, innerBranch, &t);
    FollowLogCut(t, cutTrack, &branch->imag, kTwoPi);
    ComplexLog(&t, &out);
    ComplexAdd(&out, branch, &out);
    return Finish(w, out.real, out.imag);
}

int AreaSine(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
             Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return AreaOffset(z, w, cutTrack, innerTrack, branch, innerBranch, 1);
}

int AreaCosine(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
               Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return AreaOffset(z, w, cutTrack, innerTrack, branch, innerBranch, -1);
}

int AreaTangent(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
                Complex* innerTrack, Complex* branch, Complex*)
{
    Complex t;
    Complex out;
    ArtanhOperand(*z, &t);
    Report(FollowLogCut(t, cutTrack, &branch->imag, kPi), innerTrack);
    ComplexLog(&t, &out);
    ComplexScale(&out, &out, 0.5);
    ComplexAdd(&out, branch, &out);
    return Finish(w, out.real, out.imag);
}

int ZPlusRoot(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
              Complex*, Complex* innerBranch)
{
    Complex s;
    Complex out;
    SquarePlus(z, -1, &s);
    FollowRootCut(&s, cutTrack, innerBranch, &out);
    ComplexAdd(z, &out, &out);
    return Finish(w, out.real, out.imag);
}

int ZMinusRoot(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
               Complex*, Complex* innerBranch)
{
    Complex s;
    Complex out;
    SquarePlus(z, -1, &s);
    FollowRootCut(&s, cutTrack, innerBranch, &out);
    ComplexSubtract(z, &out, &out);
    return Finish(w, out.real, out.imag);
}

// The branch offset starts at 0, the inner root watches z^2 + k and the logarithm its
// operand z + sqrt(z^2 + k).
void SeedInnerSum(const Complex& z, double k, Complex* cutTrack, Complex* innerTrack,
                  Complex* branch)
{
    Complex start = z;
    *branch = {0, 0};
    SquarePlus(&start, k, innerTrack);
    ComplexSqrt(innerTrack, cutTrack);
    ComplexAdd(&start, cutTrack, cutTrack);
}

void SeedSquareMinusOneSum(const TransformEvaluator&, const Complex& z, Complex* cutTrack,
                           Complex* innerTrack, Complex* branch, Complex*)
{
    SeedInnerSum(z, -1, cutTrack, innerTrack, branch);
}

void SeedSquarePlusOneSum(const TransformEvaluator&, const Complex& z, Complex* cutTrack,
                          Complex* innerTrack, Complex* branch, Complex*)
{
    SeedInnerSum(z, 1, cutTrack, innerTrack, branch);
}

void SeedArcTangent(const TransformEvaluator&, const Complex& z, Complex* cutTrack, Complex*,
                    Complex* branch, Complex* innerBranch)
{
    *branch = {0, 0};
    *innerBranch = {0, 0};
    ArcTanOperand(z, cutTrack);
}

void SeedAreaTangent(const TransformEvaluator&, const Complex& z, Complex* cutTrack, Complex*,
                     Complex* branch, Complex* innerBranch)
{
    *branch = {0, 0};
    *innerBranch = {0, 0};
    ArtanhOperand(z, cutTrack);
}

void SeedSquareMinusOne(const TransformEvaluator&, const Complex& z, Complex* cutTrack, Complex*,
                        Complex*, Complex*)
{
    Complex start = z;
    SquarePlus(&start, -1, cutTrack);
}

// The maps with an inner square root of two branch points walk the boundary twice, the second
// time with the inner root on its other sheet; around exactly one branch point the first pass
// already ends there, otherwise a branch switch point leads over.
void PlanTwoSheets(const MappingRegion& region, Complex first, Complex second, int32 copies,
                   MappingPlan* plan)
{
    plan->insideBits = InsideBits(region.Holds(first), region.Holds(second));
    plan->copies = copies;
    plan->passes = 2;
    plan->switchCount = ExactlyOne(plan->insideBits) ? 1 : 2;
}

void PlanBranchPointsOne(const TransformEvaluator&, const MappingRegion& region, int32,
                         MappingPlan* plan)
{
    PlanTwoSheets(region, {1, 0}, {-1, 0}, 12, plan);
}

void PlanBranchPointsI(const TransformEvaluator&, const MappingRegion& region, int32,
                       MappingPlan* plan)
{
    PlanTwoSheets(region, {0, 1}, {0, -1}, 12, plan);
}

void PlanZPlusRoot(const TransformEvaluator&, const MappingRegion& region, int32, MappingPlan* plan)
{
    PlanTwoSheets(region, {1, 0}, {-1, 0}, 1, plan);
}

// The inverse tangents: a region holding both branch points has the outside of its outline as
// image, one strip a branch.
void PlanTangentPoints(const MappingRegion& region, Complex first, Complex second,
                       MappingPlan* plan)
{
    plan->insideBits = InsideBits(region.Holds(first), region.Holds(second));
    plan->copies = 12;
    plan->poleFlag = plan->insideBits == 3;
}

void PlanArcTangent(const TransformEvaluator&, const MappingRegion& region, int32,
                    MappingPlan* plan)
{
    PlanTangentPoints(region, {0, 1}, {0, -1}, plan);
}

void PlanAreaTangent(const TransformEvaluator&, const MappingRegion& region, int32,
                     MappingPlan* plan)
{
    PlanTangentPoints(region, {1, 0}, {-1, 0}, plan);
}

// The switch points: the start's image with the inner root on its other sheet, from which the
// second pass walks.
void SwitchLogOfInnerDifference(const Complex& z0, double k, Complex* cutTrack, Complex* innerTrack,
                                Complex* log)
{
    Complex z = z0;
    Complex t;
    ComplexMultiply(&z, &z, innerTrack);
    innerTrack->real += k;
    ComplexSqrt(innerTrack, &t);
    ComplexSubtract(&z, &t, cutTrack);
    ComplexLog(cutTrack, log);
}

void SwitchArcCosineOffset(const Complex& z0, double shift, Complex* w, Complex* cutTrack,
                           Complex* innerTrack, Complex* branch)
{
    Complex log;
    SwitchLogOfInnerDifference(z0, -1, cutTrack, innerTrack, &log);
    *w = {shift + log.imag, -log.real};
    ComplexAdd(w, branch, w);
}

void SwitchArcSine(const Complex& z0, Complex* w, Complex* cutTrack, Complex* innerTrack,
                   Complex* branch, Complex* innerBranch)
{
    innerBranch->real = -1;
    innerBranch->imag = 0;
    SwitchArcCosineOffset(z0, kHalfPi, w, cutTrack, innerTrack, branch);
}

void SwitchArcCosine(const Complex& z0, Complex* w, Complex* cutTrack, Complex* innerTrack,
                     Complex* branch, Complex* innerBranch)
{
    innerBranch->real = -1;
    SwitchArcCosineOffset(z0, 0, w, cutTrack, innerTrack, branch);
}

void SwitchAreaOffset(const Complex& z0, double k, Complex* w, Complex* cutTrack,
                      Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    innerBranch->real = -1;
    SwitchLogOfInnerDifference(z0, k, cutTrack, innerTrack, w);
    ComplexAdd(w, branch, w);
}

void SwitchAreaSine(const Complex& z0, Complex* w, Complex* cutTrack, Complex* innerTrack,
                    Complex* branch, Complex* innerBranch)
{
    SwitchAreaOffset(z0, 1, w, cutTrack, innerTrack, branch, innerBranch);
}

void SwitchAreaCosine(const Complex& z0, Complex* w, Complex* cutTrack, Complex* innerTrack,
                      Complex* branch, Complex* innerBranch)
{
    SwitchAreaOffset(z0, -1, w, cutTrack, innerTrack, branch, innerBranch);
}

void SwitchZPlusRoot(const Complex& z0, Complex* w, Complex* cutTrack, Complex*, Complex*,
                     Complex* innerBranch)
{
    Complex z = z0;
    Complex t;
    innerBranch->real = -1;
    ComplexMultiply(&z, &z, cutTrack);
    cutTrack->real -= 1;
    ComplexSqrt(cutTrack, &t);
    ComplexMultiply(&t, innerBranch, &t);
    ComplexAdd(&z, &t, w);
}

// The strips of a region holding both branch points: the arc tangent's run up and down the
// imaginary axis, one period wide from 0; the area tangent's along the real axis.
constexpr OutsideStrip kArcTangentStrip = {.used = true, .from = {0, 100}, .to = {kPi, -100}};
constexpr OutsideStrip kAreaTangentStrip = {.used = true, .from = {-100, kPi}, .to = {100, 0}};

} // namespace

constinit const TransformEntry kAsinEntry = {
    .code = kAsinCode,
    .name = "asin",
    .domainLabel = "z --> arc sin(z)",
    .imageLabel = "w --> arc sin(w)",
    .domainTitle = "1: W = arc sin(Z)",
    .imageTitle = ": W-->arc sin(W)",
    .map = ArcSine,
    .seed = SeedSquareMinusOneSum,
    .plan = PlanBranchPointsOne,
    .switchPoint = SwitchArcSine,
    .turnsInnerBranch = true,
    .copies = {.used = true, .shift = {kTwoPi, 0}},
};

constinit const TransformEntry kAcosEntry = {
    .code = kAcosCode,
    .name = "acos",
    .domainLabel = "z --> arc cos(z)",
    .imageLabel = "w --> arc cos(w)",
    .domainTitle = "1: W = arc cos(Z)",
    .imageTitle = ": W-->arc cos(W)",
    .map = ArcCosine,
    .seed = SeedSquareMinusOneSum,
    .plan = PlanBranchPointsOne,
    .switchPoint = SwitchArcCosine,
    .turnsInnerBranch = true,
    .copies = {.used = true, .shift = {kTwoPi, 0}},
};

constinit const TransformEntry kAtanEntry = {
    .code = kAtanCode,
    .name = "atan",
    .domainLabel = "z --> arc tan(z)",
    .imageLabel = "w --> arc tan(w)",
    .domainTitle = "1: W = arc tan(Z)",
    .imageTitle = ": W-->arc tan(W)",
    .map = ArcTangent,
    .seed = SeedArcTangent,
    .plan = PlanArcTangent,
    // The lower right corner (the right point of a circle) is off the cut.
    .startsAtSecondCorner = true,
    // The arc tangent sends i up and -i down the imaginary axis.
    .excursion = {.used = true,
                  .onlyWithoutPole = true,
                  .upBits = 1,
                  .downBits = 2,
                  .period = kPi,
                  .periodAlongReal = true,
                  .farUp = kFarOut,
                  .farDown = -kFarOut},
    .copies = {.used = true, .shift = {kPi, 0}},
    .strip = kArcTangentStrip,
};

constinit const TransformEntry kAsinhEntry = {
    .code = kAsinhCode,
    .name = "asinh",
    .domainLabel = "z --> arc sinh(z)",
    .imageLabel = "w --> arc sinh(w)",
    .domainTitle = "1: W = arc sinh(Z)",
    .imageTitle = ": W-->arc sinh(W)",
    .map = AreaSine,
    .seed = SeedSquarePlusOneSum,
    .plan = PlanBranchPointsI,
    .switchPoint = SwitchAreaSine,
    .turnsInnerBranch = true,
    .copies = {.used = true, .shift = {0, kTwoPi}},
};

constinit const TransformEntry kAcoshEntry = {
    .code = kAcoshCode,
    .name = "acosh",
    .domainLabel = "z --> arc cosh(z)",
    .imageLabel = "w --> arc cosh(w)",
    .domainTitle = "1: W = arc cosh(Z)",
    .imageTitle = ": W-->arc cosh(W)",
    .map = AreaCosine,
    .seed = SeedSquareMinusOneSum,
    .plan = PlanBranchPointsOne,
    .switchPoint = SwitchAreaCosine,
    .turnsInnerBranch = true,
    .copies = {.used = true, .shift = {0, kTwoPi}},
};

constinit const TransformEntry kAtanhEntry = {
    .code = kAtanhCode,
    .name = "atanh",
    .domainLabel = "z --> arc tanh(z)",
    .imageLabel = "w --> arc tanh(w)",
    .domainTitle = "1: W = arc tanh(Z)",
    .imageTitle = ": W-->arc tanh(W)",
    .map = AreaTangent,
    .seed = SeedAreaTangent,
    .plan = PlanAreaTangent,
    // The area hyperbolic tangent sends -1 (an upward crossing) to real part -infinity and 1
    // to +infinity.
    .excursion = {.used = true,
                  .onlyWithoutPole = true,
                  .upBits = 2,
                  .downBits = 1,
                  .period = kPi,
                  .periodAlongReal = false,
                  .farUp = -kFarOut,
                  .farDown = kFarOut},
    .copies = {.used = true, .shift = {0, kPi}},
    .strip = kAreaTangentStrip,
};

constinit const TransformEntry kZPlusRootEntry = {
    .code = kZPlusRootCode,
    .name = "z-plus-root",
    .domainLabel = "z --> z+sqrt(z^2-1)",
    .imageLabel = "w --> w+sqrt(w^2-1)",
    .domainTitle = "1: W = Z + sqrt(Z^2-1)",
    .imageTitle = ": W --> W + sqrt(W^2-1)",
    .map = ZPlusRoot,
    .seed = SeedSquareMinusOne,
    .plan = PlanZPlusRoot,
    .switchPoint = SwitchZPlusRoot,
};

// The other branch of z + sqrt(z^2 - 1): the evaluator maps it, but no menu offers it.
constinit const TransformEntry kZMinusRootEntry = {
    .code = kZMinusRootCode,
    .name = "z-minus-root",
    .domainLabel = nullptr,
    .imageLabel = nullptr,
    .domainTitle = nullptr,
    .imageTitle = nullptr,
    .map = ZMinusRoot,
    .seed = SeedSquareMinusOne,
};
