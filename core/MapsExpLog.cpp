// The exponential and the logarithm.

#include "core/CatalogueEntries.h"
#include "core/MapSupport.h"
#include "core/MappingPlan.h"
#include "core/MappingRegion.h"
#include "core/TransformEvaluator.h"

using namespace mapsupport;

namespace {

int Exponential(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                Complex*)
{
    Complex out;
    ComplexExp(z, &out);
    return Finish(w, out.real, out.imag);
}

int Logarithm(const TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
              Complex* innerTrack, Complex* branch, Complex*)
{
    Complex out;
    ComplexLog(z, &out);
    Report(FollowLogCut(*z, cutTrack, &branch->imag, kTwoPi), innerTrack);
    ComplexAdd(&out, branch, &out);
    return Finish(w, out.real, out.imag);
}

void SeedLogarithm(const TransformEvaluator&, const Complex& z, Complex* cutTrack, Complex*,
                   Complex* branch, Complex* innerBranch)
{
    *cutTrack = z;
    *branch = {0, 0};
    *innerBranch = {0, 0};
}

// The branches of the logarithm lie 2pi i apart; twelve are drawn. A region holding 0 has an
// image that runs out to real part -infinity at every crossing of the cut.
void PlanLogarithm(const TransformEvaluator&, const MappingRegion& region, int32, MappingPlan* plan)
{
    plan->copies = 12;
    if (region.HoldsOrTouches({0, 0}, 0.001)) {
        plan->insideBits = 1;
        plan->marginal = !region.Holds({0, 0});
    }
}

} // namespace

constinit const TransformEntry kExpEntry = {
    .code = kExpCode,
    .name = "exp",
    .domainLabel = "z --> exp(z)",
    .imageLabel = "w --> exp(w)",
    .domainTitle = "1: W = exp(Z)",
    .imageTitle = ": W-->exp(W)",
    .map = Exponential,
};

constinit const TransformEntry kLogEntry = {
    .code = kLogCode,
    .name = "log",
    .domainLabel = "z --> log(z)",
    .imageLabel = "w --> log(w)",
    .domainTitle = "1: W = log(Z)",
    .imageTitle = ": W-->log(W)",
    .map = Logarithm,
    .seed = SeedLogarithm,
    .plan = PlanLogarithm,
    // The logarithm sends 0 to real part -infinity.
    .excursion = {.used = true,
                  .upBits = 3,
                  .downBits = 3,
                  .period = kTwoPi,
                  .periodAlongReal = false,
                  .farUp = -kFarOut,
                  .farDown = -kFarOut},
    .copies = {.used = true, .shift = {0, kTwoPi}},
};
