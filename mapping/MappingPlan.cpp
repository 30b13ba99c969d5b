/*
 * Decides, before an image is traced, how often the boundary must be walked and how many copies of
 * the result are drawn. For each transform code it asks the region whether the map's branch points
 * or poles lie inside, and records the answer as bits, a pole flag, passes, copies and switches.
 * Whatever a case does not set keeps the default of a fresh MappingPlan, which is also the whole
 * answer for codes not listed.
 */
#include "MappingPlan.h"

#include "Complex.h"
#include "MappingRegion.h"
#include "TransformEvaluator.h"

#include <initializer_list>

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kHalfPi = 1.5707963267;
constexpr Complex kZero = {0, 0};

// The inside bits of a code with two special points.
uint32 InsideBits(const MappingRegion& region, Complex first, Complex second)
{
    // The first point sets bit 1 and the second bit 2, so 3 means both are inside and 0 neither.
    return (region.Holds(first) ? 1u : 0u) | (region.Holds(second) ? 2u : 0u);
}

bool ExactlyOne(uint32 bits)
{
    return bits == 1 || bits == 2;
}

// Whether the region holds one of the twenty poles of tan (along the real axis) or of tanh
// (along the imaginary axis): +-(pi/2 + j pi) for j = 0 to 9.
bool HoldsAxisPole(const MappingRegion& region, bool imaginaryAxis)
{
    // With single precision the position is rounded at the start and again after every step, so
    // the rounding adds up along the axis as it would in a float loop. Each sign walks outward
    // from zero: 1.5708, 4.7124 and so on to about 29.845, beyond which no pole is looked for.
    const bool floats = region.SinglePrecisionPoles();
    for (double sign : {1.0, -1.0}) {
        double position = floats ? static_cast<double>(static_cast<float>(sign * kHalfPi))
                                 : sign * kHalfPi;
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

bool IsZero(const Complex& z)
{
    return z.real == 0 && z.imag == 0;
}

double Modulus(Complex z)
{
    return ComplexModulus(&z);
}

// The two square-root branch points of a code that takes one square root.
void RootBranchPoints(long code, const TransformEvaluator& constants, Complex* first,
                      Complex* second)
{
    // For 305 the points are i and -i times the root s of c, where z*z + c is zero: c = 4 gives s
    // = 2 and the points 2i and -2i. Code 306 takes a and b as they are.
    if (code == 305) {
        Complex c = constants.c;
        Complex s;
        ComplexSqrt(&c, &s);
        *first = {-s.imag, s.real};
        *second = {s.imag, -s.real};
    } else {
        *first = constants.a;
        *second = constants.b;
    }
}

} // namespace

MappingPlan MappingPlan::For(long code, const TransformEvaluator& constants,
                             const MappingRegion& region, long sourceCode)
{
    MappingPlan plan;
    switch (code) {
    case 303:
    case 304: {
        const bool cube = code == 304;
        plan.copies = cube ? 3 : 2;
        // A boundary around 0 returns on another sheet of the root, so 303 needs two passes and
        // 304 three, and one copy then shows every sheet. Otherwise one sheet is traced and drawn
        // 2 or 3 times. A source made by 301 (for 303) or 302 (for 304) keeps the copies even with
        // 0 inside.
        if (region.HoldsOrTouches(kZero, cube ? 0.001 : 1e-05)) {
            plan.insideBits = 1;
            if (sourceCode != (cube ? 302 : 301)) {
                plan.passes = cube ? 3 : 2;
                plan.copies = 1;
            }
        }
        break;
    }
    case 305:
    case 306: {
        Complex first;
        Complex second;
        RootBranchPoints(code, constants, &first, &second);
        plan.insideBits = InsideBits(region, first, second);
        plan.copies = 2;
        // Going round one branch point flips the root's sign, and a second pass brings it back.
        // Round both, the two flips cancel, so the image closes after one pass and the second
        // sheet is drawn as a copy. Coinciding points give bits 0 or 3 and fall under the same
        // rule.
        if (ExactlyOne(plan.insideBits)) {
            plan.passes = 2;
            plan.copies = 1;
        }
        break;
    }
    case 308:
        plan.copies = 12;
        if (region.HoldsOrTouches(kZero, 0.001))
            plan.insideBits = 1;
        break;
    case 311:
        // All the poles tested lie on this axis, so a region that cannot meet it skips up to
        // twenty tests.
        if (region.MayMeetRealAxis())
            plan.poleFlag = HoldsAxisPole(region, false);
        break;
    case 322:
        if (region.MayMeetImaginaryAxis())
            plan.poleFlag = HoldsAxisPole(region, true);
        break;
    case 312:
    case 314:
    case 331:
        plan.poleFlag = region.Holds(kZero);
        plan.insideBits = plan.poleFlag ? 1 : 0;
        break;
    case 318:
    case 319: {
        // With c = 0 the map is affine and has no pole at all.
        if (IsZero(constants.c))
            break;
        // The pole is -d/c for 318 and a/c for 319: c = 2 and d = -6 put it at 3 for 318. A
        // numerator below 1e-10 in modulus leaves it at exactly 0.
        Complex pole = kZero;
        if (code == 318 && !(Modulus(constants.d) < 1e-10)) {
            Complex minusD = {-constants.d.real, -constants.d.imag};
            Complex c = constants.c;
            ComplexDivide(&minusD, &c, &pole);
        } else if (code == 319 && !(Modulus(constants.a) < 1e-10)) {
            Complex a = constants.a;
            Complex c = constants.c;
            ComplexDivide(&a, &c, &pole);
        }
        plan.poleFlag = region.Holds(pole);
        plan.insideBits = plan.poleFlag ? 1 : 0;
        break;
    }
    case 323:
    case 324:
    case 326:
    case 327:
    case 329: {
        const Complex first = code == 326 ? Complex{0, 1} : Complex{1, 0};
        const Complex second = code == 326 ? Complex{0, -1} : Complex{-1, 0};
        plan.insideBits = InsideBits(region, first, second);
        plan.copies = code == 329 ? 1 : 12;
        plan.passes = 2;
        // These codes take two passes whatever is inside; only the switch count varies, 1 for bits
        // 1 or 2 and 2 for bits 0 or 3.
        plan.switchCount = ExactlyOne(plan.insideBits) ? 1 : 2;
        break;
    }
    case 325:
    case 328: {
        const Complex first = code == 325 ? Complex{0, 1} : Complex{1, 0};
        const Complex second = code == 325 ? Complex{0, -1} : Complex{-1, 0};
        plan.insideBits = InsideBits(region, first, second);
        plan.copies = 12;
        plan.poleFlag = plan.insideBits == 3;
        break;
    }
    default:
        break;
    }
    return plan;
}
