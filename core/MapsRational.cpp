// The reciprocals, the conjugates, the translations, the rotation and the Moebius maps.

#include "core/CatalogueEntries.h"
#include "core/MapSupport.h"
#include "core/MappingPlan.h"
#include "core/MappingRegion.h"
#include "core/TransformEvaluator.h"

using namespace mapsupport;

namespace {

// The pole at z = 0 is handled in the plan, through PlanPoleAtZero, and not here.
int COverZ(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex out;
    Complex c = e.c;
    ComplexDivide(&c, z, &out);
    return Finish(w, out.real, out.imag);
}

int Conjugate(const TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
              Complex*)
{
    Complex out;
    ComplexConjugate(z, &out);
    return Finish(w, out.real, out.imag);
}

// Conjugation leaves 0 where it is, so the pole is the same as that of c/z and both entries share
// one plan. With c = 4 and z = 2i the result is 4 / (-2i) = 2i.
int COverConjugate(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*,
                   Complex*, Complex*)
{
    Complex mirror;
    Complex out;
    Complex c = e.c;
    ComplexConjugate(z, &mirror);
    ComplexDivide(&c, &mirror, &out);
    return Finish(w, out.real, out.imag);
}

// Scales by the modulus of c and turns by its argument: c = 2i sends 1 to 2i.
int TimesC(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex out;
    Complex c = e.c;
    ComplexMultiply(z, &c, &out);
    return Finish(w, out.real, out.imag);
}

int PlusC(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
          Complex*)
{
    Complex out;
    Complex c = e.c;
    ComplexAdd(z, &c, &out);
    return Finish(w, out.real, out.imag);
}

// Reads the stored cosine and sine, not a and b, so these must already match the current a/b;
// derivesRotation in the entry marks that need. For a/b = 1/4 the factor is i.
int Rotation(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
             Complex*)
{
    Complex turn = {e.rotationCos, e.rotationSin};
    Complex out;
    ComplexMultiply(z, &turn, &out);
    return Finish(w, out.real, out.imag);
}

// With a = c = d = 1 and b = 0, z = 1 gives 1/2. The divisor cz + d vanishes at the pole that
// PlanMobius looks for.
int Mobius(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex top;
    Complex bottom;
    Complex out;
    Complex a = e.a;
    Complex b = e.b;
    Complex c = e.c;
    Complex d = e.d;
    ComplexMultiply(z, &a, &top);
    ComplexAdd(&top, &b, &top);
    ComplexMultiply(z, &c, &bottom);
    ComplexAdd(&bottom, &d, &bottom);
    ComplexDivide(&top, &bottom, &out);
    return Finish(w, out.real, out.imag);
}

// Solving w = (az + b)/(cz + d) for z gives -(dw - b)/(cw - a), so the same four constants undo
// Mobius without being rearranged by the user. With a = c = d = 1 and b = 0, the input 1/2 gives
// 0.5 / -0.5 = -1, and the sign change returns 1.
int MobiusInverse(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                  Complex*)
{
    Complex top;
    Complex bottom;
    Complex out;
    Complex a = e.a;
    Complex b = e.b;
    Complex c = e.c;
    Complex d = e.d;
    ComplexMultiply(z, &d, &top);
    ComplexSubtract(&top, &b, &top);
    ComplexMultiply(z, &c, &bottom);
    ComplexSubtract(&bottom, &a, &bottom);
    ComplexDivide(&top, &bottom, &out);
    ComplexScale(&out, &out, -1);
    return Finish(w, out.real, out.imag);
}

// The quotient has to be formed first, since the sum then overwrites it in out. z and c/z share an
// image: with c = 1, both 2 and 0.5 give 2.5.
int ZPlusCOverZ(const TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                Complex*)
{
    Complex out;
    Complex c = e.c;
    ComplexDivide(&c, z, &out);
    ComplexAdd(z, &out, &out);
    return Finish(w, out.real, out.imag);
}

// Takes its argument by value so that constants of a const evaluator can be passed on by address.
double Modulus(Complex z)
{
    return ComplexModulus(&z);
}

// Only a real ratio is a rotation. The comparisons are exact: a and b are what the user typed.
TransformRefusal CheckRotation(const TransformEvaluator& e, MappingDriver)
{
    // a = 0 is accepted and means no turn. Because the whole condition is negated, an imaginary
    // part that is not a number is refused too.
    if (!(e.a.imag == 0 && e.b.imag == 0 && e.b.real != 0))
        return {true, "a/b", "a and b must be real, and b non-zero"};
    return {false, nullptr, nullptr};
}

TransformRefusal CheckMobius(const TransformEvaluator& e, MappingDriver)
{
    // Only both being almost 0 makes the divisor vanish everywhere. c = 0 with d = 1 passes, since
    // the map is then affine.
    if (Modulus(e.c) < 1e-10 && Modulus(e.d) < 1e-10)
        return {true, "0-divide", "C = D = 0, can't divide"};
    return {false, nullptr, nullptr};
}

TransformRefusal CheckMobiusInverse(const TransformEvaluator& e, MappingDriver driver)
{
    // The divisor here is cz - a, so a takes the place that d has in CheckMobius. The driver
    // changes only the order of the letters in the message.
    if (Modulus(e.c) < 1e-10 && Modulus(e.a) < 1e-10) {
        return {true, "0-divide",
                driver == MappingDriver::kDomain ? "C = A = 0, can't divide"
                                                 : "A = C = 0, can't divide"};
    }
    return {false, nullptr, nullptr};
}

// A region holding the pole at 0 has an image that is the outside of its outline.
void PlanPoleAtZero(const TransformEvaluator&, const MappingRegion& region, int32,
                    MappingPlan* plan)
{
    // Uses the strict Holds, without the tolerance that the roots apply around 0.
    plan->poleFlag = region.Holds({0, 0});
    plan->insideBits = plan->poleFlag ? 1 : 0;
}

// The pole of a Moebius map, -d/c or a/c; with c = 0 the map is affine and has no pole at
// all, and a numerator of almost 0 puts the pole at 0.
void PlanMobiusPole(const MappingRegion& region, const Complex& c, const Complex& numerator,
                    bool negated, MappingPlan* plan)
{
    // The test for c = 0 is exact, so a tiny c still gives a pole, usually far out. On return the
    // plan keeps the values it came in with.
    if (c.real == 0 && c.imag == 0)
        return;
    Complex pole = {0, 0};
    if (!(Modulus(numerator) < 1e-10)) {
        // For the Moebius map c = 2 and d = -4 give the pole 4/2 = 2; for the inverse c = 2 and a
        // = 6 give 6/2 = 3 with no sign change.
        Complex top = negated ? Complex{-numerator.real, -numerator.imag} : numerator;
        Complex bottom = c;
        ComplexDivide(&top, &bottom, &pole);
    }
    plan->poleFlag = region.Holds(pole);
    plan->insideBits = plan->poleFlag ? 1 : 0;
}

void PlanMobius(const TransformEvaluator& e, const MappingRegion& region, int32, MappingPlan* plan)
{
    PlanMobiusPole(region, e.c, e.d, true, plan);
}

void PlanMobiusInverse(const TransformEvaluator& e, const MappingRegion& region, int32,
                       MappingPlan* plan)
{
    PlanMobiusPole(region, e.c, e.a, false, plan);
}

} // namespace

constinit const TransformEntry kCOverZEntry = {
    .code = kCOverZCode,
    .name = "c-over-z",
    .domainLabel = "z --> c/z",
    .imageLabel = "w --> c/w",
    .domainTitle = "1: W = c/Z",
    .imageTitle = ": W-->c/W",
    .constants = kUsesC,
    .map = COverZ,
    .plan = PlanPoleAtZero,
};

constinit const TransformEntry kConjugateEntry = {
    .code = kConjugateCode,
    .name = "conjugate",
    .domainLabel = "z --> z*",
    .imageLabel = "w --> w*",
    .domainTitle = "1: W = Z*",
    .imageTitle = ": W-->W*",
    .map = Conjugate,
};

constinit const TransformEntry kCOverConjugateEntry = {
    .code = kCOverConjugateCode,
    .name = "c-over-conjugate",
    .domainLabel = "z --> c/z*",
    .imageLabel = "w --> c/w*",
    .domainTitle = "1: W = c/Z*",
    .imageTitle = ": W-->c/W*",
    .constants = kUsesC,
    .map = COverConjugate,
    .plan = PlanPoleAtZero,
};

constinit const TransformEntry kTimesCEntry = {
    .code = kTimesCCode,
    .name = "times-c",
    .domainLabel = "z --> cz",
    .imageLabel = "w --> cw",
    .domainTitle = "1: W = cZ",
    .imageTitle = ": W-->cW",
    .constants = kUsesC,
    .map = TimesC,
};

constinit const TransformEntry kPlusCEntry = {
    .code = kPlusCCode,
    .name = "plus-c",
    .domainLabel = "z --> z+c",
    .imageLabel = "w --> w+c",
    .domainTitle = "1: W = Z+c",
    .imageTitle = ": W-->W+c",
    .constants = kUsesC,
    .map = PlusC,
};

// The check refuses unsuitable a and b, such as b = 0, for which the angle 2pi a/b has no value.
constinit const TransformEntry kRotateEntry = {
    .code = kRotateCode,
    .name = "rotate",
    .domainLabel = "z --> z*exp(2pi*i*a/b)",
    .imageLabel = "w --> w*exp(2pi*i*a/b)",
    .domainTitle = "1: W = Z*exp(2pi*i*a/b)",
    .imageTitle = ": W-->W*exp(2pi*i*a/b)",
    .constants = kUsesA | kUsesB,
    .map = Rotation,
    .check = CheckRotation,
    .derivesRotation = true,
};

constinit const TransformEntry kMobiusEntry = {
    .code = kMobiusCode,
    .name = "mobius",
    .domainLabel = "z --> (az+b)/(cz+d)",
    .imageLabel = "w --> (aw+b)/(cw+d)",
    .domainTitle = "1: W = (aZ+b)/(cZ+d)",
    .imageTitle = ": W-->(aW+b)/(cW+d)",
    .constants = kUsesA | kUsesB | kUsesC | kUsesD,
    .map = Mobius,
    .check = CheckMobius,
    .plan = PlanMobius,
};

constinit const TransformEntry kMobiusInverseEntry = {
    .code = kMobiusInverseCode,
    .name = "mobius-inverse",
    .domainLabel = "z --> -(dz-b)/(cz-a)",
    .imageLabel = "w --> -(dw-b)/(cw-a)",
    .domainTitle = "1: W = -(dZ-b)/(cZ-a)",
    .imageTitle = ": W-->-(dW-b)/(cW-a)",
    .constants = kUsesA | kUsesB | kUsesC | kUsesD,
    .map = MobiusInverse,
    .check = CheckMobiusInverse,
    .plan = PlanMobiusInverse,
};

// The added z stays finite at 0, so the pole is that of c/z and the same plan serves.
constinit const TransformEntry kZPlusCOverZEntry = {
    .code = kZPlusCOverZCode,
    .name = "z-plus-c-over-z",
    .domainLabel = "z --> z + c/z",
    .imageLabel = "w --> w+c/w",
    .domainTitle = "1: W = Z+c/Z",
    .imageTitle = ": W-->W+c/W",
    .constants = kUsesC,
    .map = ZPlusCOverZ,
    .plan = PlanPoleAtZero,
};
