// The trigonometric and hyperbolic functions.

#include "CatalogueEntries.h"
#include "MapSupport.h"
#include "MappingPlan.h"
#include "MappingRegion.h"
#include "TransformEvaluator.h"

#include <initializer_list>

using namespace mapsupport;

namespace {

int Sine(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*, Complex*)
{
    Complex out;
    ComplexSin(z, &out);
    return Finish(w, out.real, out.imag);
}

int Cosine(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex out;
    ComplexCos(z, &out);
    return Finish(w, out.real, out.imag);
}

int Tangent(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
            Complex*)
{
    Complex out;
    ComplexTan(z, &out);
    return Finish(w, out.real, out.imag);
}

int HyperbolicSine(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                   Complex*)
{
    Complex out;
    ComplexSinh(z, &out);
    return Finish(w, out.real, out.imag);
}

int HyperbolicCosine(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*,
                     Complex*, Complex*)
{
    Complex out;
    ComplexCosh(z, &out);
    return Finish(w, out.real, out.imag);
}

int HyperbolicTangent(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*,
                      Complex*, Complex*)
{
    Complex out;
    ComplexTanh(z, &out);
    return Finish(w, out.real, out.imag);
}

// Whether the region holds one of the twenty poles of tan (along the real axis) or of tanh
// (along the imaginary axis): +-(pi/2 + j pi) for j = 0 to 9.
bool HoldsAxisPole(const MappingRegion& region, bool imaginaryAxis)
{
    const bool floats = region.SinglePrecisionPoles();
    for (double sign : {1.0, -1.0}) {
        double position =
            floats ? static_cast<double>(static_cast<float>(sign * kHalfPi)) : sign * kHalfPi;
        for (int j = 0; j < 10; j++) {
            const Complex pole = imaginaryAxis ? Complex{0, position} : Complex{position, 0};
            if (region.Holds(pole))
                return true;
            position += sign * kPi;
            if (floats)
                position = static_cast<float>(position);
        }
    }
    return false;
}

// A region holding a pole has an image that is the outside of its outline.
void PlanTangent(const TransformEvaluator&, const MappingRegion& region, int32, MappingPlan* plan)
{
    if (region.MayMeetRealAxis())
        plan->poleFlag = HoldsAxisPole(region, false);
}

void PlanHyperbolicTangent(const TransformEvaluator&, const MappingRegion& region, int32,
                           MappingPlan* plan)
{
    if (region.MayMeetImaginaryAxis())
        plan->poleFlag = HoldsAxisPole(region, true);
}

} // namespace

constinit const TransformEntry kSinEntry = {
    .code = kSinCode,
    .name = "sin",
    .domainLabel = "z --> sin(z)",
    .imageLabel = "w --> sin(w)",
    .domainTitle = "1: W = sin(Z)",
    .imageTitle = ": W-->sin(W)",
    .map = Sine,
};

constinit const TransformEntry kCosEntry = {
    .code = kCosCode,
    .name = "cos",
    .domainLabel = "z --> cos(z)",
    .imageLabel = "w --> cos(w)",
    .domainTitle = "1: W = cos(Z)",
    .imageTitle = ": W-->cos(W)",
    .map = Cosine,
};

constinit const TransformEntry kTanEntry = {
    .code = kTanCode,
    .name = "tan",
    .domainLabel = "z --> tan(z)",
    .imageLabel = "w --> tan(w)",
    .domainTitle = "1: W = tan(Z)",
    .imageTitle = ": W-->tan(W)",
    .map = Tangent,
    .plan = PlanTangent,
};

constinit const TransformEntry kSinhEntry = {
    .code = kSinhCode,
    .name = "sinh",
    .domainLabel = "z --> sinh(z)",
    .imageLabel = "w --> sinh(w)",
    .domainTitle = "1: W = sinh(Z)",
    .imageTitle = ": W-->sinh(W)",
    .map = HyperbolicSine,
};

constinit const TransformEntry kCoshEntry = {
    .code = kCoshCode,
    .name = "cosh",
    .domainLabel = "z --> cosh(z)",
    .imageLabel = "w --> cosh(w)",
    .domainTitle = "1: W = cosh(Z)",
    .imageTitle = ": W-->cosh(W)",
    .map = HyperbolicCosine,
};

constinit const TransformEntry kTanhEntry = {
    .code = kTanhCode,
    .name = "tanh",
    .domainLabel = "z --> tanh(z)",
    .imageLabel = "w --> tanh(w)",
    .domainTitle = "1: W = tanh(Z)",
    .imageTitle = ": W-->tanh(W)",
    .map = HyperbolicTangent,
    .plan = PlanHyperbolicTangent,
};
