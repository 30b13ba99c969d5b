// The trigonometric and hyperbolic functions.

#include "core/CatalogueEntries.h"
#include "core/MapSupport.h"
#include "core/MappingPlan.h"
#include "core/MappingRegion.h"
#include "core/TransformEvaluator.h"

using namespace mapsupport;

namespace {

// Evaluates sin, cos, tan, sinh, cosh and tanh for one sample of a walk and describes each to the
// catalogue through an entry. Control arrives through the entry's function pointers: the plan,
// where there is one, looks at the whole region before the walk, and the map then runs once per
// sample. These functions are single-valued, so the four branch records go unnamed and unchanged,
// and the entries need no seed. Each map ends in Finish, whose return value is passed on as the
// step advice.
int Sine(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*, Complex*)
{
    // The result goes into a local because w still holds the previous sample's image, from which
    // the step advice is judged; writing sin(z) straight into w would lose it before Finish runs.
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

// The poles of tan lie on the real axis at +-(pi/2 + j pi), those of tanh on the imaginary
// axis; a region holding one has an image that is the outside of its outline.
void PlanTangent(const TransformEvaluator&, const MappingRegion& region, int32, MappingPlan* plan)
{
    // The braces give the axis (false for the real one), the first pole and the spacing. An
    // outline around the stretch from 1 to 2 sets the flag, as pi/2 = 1.571 lies in it; one around
    // 2 to 4 does not, since the next pole is at 4.712.
    plan->poleFlag = region.HoldsAnyOf({false, kHalfPi, kPi});
}

void PlanHyperbolicTangent(const TransformEvaluator&, const MappingRegion& region, int32,
                           MappingPlan* plan)
{
    // Since tanh(z) = -i tan(iz), the poles keep their distances and only the axis changes, so
    // true is the one difference from tan.
    plan->poleFlag = region.HoldsAnyOf({true, kHalfPi, kPi});
}

} // namespace

// There is no plan because sin is finite at every finite z, as are cos, sinh and cosh. The image
// title opens with a colon because the iteration number is put before it.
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

// The map sees one sample at a time and cannot tell that the outline encloses a pole, so the plan
// has to find that out from the region.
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
