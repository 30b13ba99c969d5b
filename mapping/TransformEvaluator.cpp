#include "TransformEvaluator.h"

#include <cmath>

namespace {

// The ten-digit constants of the system. The argument functions of Complex reduce with the
// same 2pi, so the branch offsets below cancel their jumps without a residue of rounding
// beyond the constants' own.
constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.1415926535;
constexpr double kHalfPi = 1.5707963267;

// The cube root of unity that the cube root's branch moves by on each crossing.
constexpr Complex kOmega = {-0.5, 0.866025404};

constexpr double kCalmStep = 0.008;
constexpr double kWildStep = 0.05;

// Whether the operand moved from v's predecessor p across the positive real axis, the cut of
// the logarithm and the roots. Zero counts as an upper-half value. Every comparison with a
// NaN is false, so a non-finite operand never counts as crossing by its own real part.
bool CrossesCut(const Complex& v, const Complex& p)
{
    return v.real > 0 && ((v.imag >= 0) != (p.imag >= 0));
}

// Follows an operand t of a logarithm across the cut: on an upward crossing the principal
// value drops by 2pi i, so the offset rises by one period, and the other way round. The
// caller's offset part is scaled into the outer formula (period pi for the halved logarithms,
// and the real part for the arc sine and cosine). Returns +1, -1 or 0 for the crossing.
int FollowLogCut(const Complex& t, Complex* cutTrack, double* offset, double period)
{
    int crossing = 0;
    if (CrossesCut(t, *cutTrack)) {
        crossing = t.imag >= 0 ? 1 : -1;
        *offset += crossing * period;
    }
    *cutTrack = t;
    return crossing;
}

// The square root of radicand s times a sign carried across the radicand's cut: when the
// radicand crosses, the principal root changes sign, so the carried sign and the root do too.
void FollowRootCut(Complex* s, Complex* track, Complex* sign, Complex* out)
{
    ComplexSqrt(s, out);
    ComplexMultiply(out, sign, out);
    if (CrossesCut(*s, *track)) {
        sign->real = -sign->real;
        ComplexScale(out, out, -1);
    }
    *track = *s;
}

// z + sqrt(s), the operand of the logarithm of codes 323, 324, 326 and 327. The sign of the
// inner root is carried in innerBranch and is turned before the root is taken.
void InnerSum(Complex* z, Complex* s, Complex* innerTrack, Complex* innerBranch, Complex* t)
{
    if (CrossesCut(*s, *innerTrack))
        innerBranch->real = -innerBranch->real;
    *innerTrack = *s;
    ComplexSqrt(s, t);
    ComplexMultiply(t, innerBranch, t);
    ComplexAdd(z, t, t);
}

// z*z + k, the radicand of codes 305, 323, 324, 326, 327, 329 and 330.
void SquarePlus(Complex* z, double k, Complex* out)
{
    ComplexMultiply(z, z, out);
    out->real += k;
}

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

// The step advice from the previous image w to the new image out, relative to the larger of
// their moduli. A non-finite image makes both comparisons false.
int StepAdvice(Complex* w, Complex* out)
{
    Complex delta;
    ComplexSubtract(w, out, &delta);
    const double moved = ComplexModulus(&delta);
    const double before = ComplexModulus(w);
    const double after = ComplexModulus(out);
    const double scale = before > after ? before : after;
    if (moved < kCalmStep * scale)
        return 1;
    if (moved > kWildStep * scale)
        return -1;
    return 0;
}

} // namespace

int TransformEvaluator::TransformZ(Complex* zIn, Complex* w, Complex* cutTrack,
                                   Complex* innerTrack, Complex* branch, Complex* innerBranch,
                                   long code) const
{
    // The constants are copied so that the Complex functions, which take non-const records,
    // can read them from a const evaluator.
    Complex z = *zIn;
    Complex ca = a;
    Complex cb = b;
    Complex cc = c;
    Complex cd = d;
    Complex out;
    Complex r;
    Complex t;

    switch (code) {
    case 301:
        ComplexMultiply(&z, &z, &out);
        break;
    case 302:
        ComplexMultiply(&z, &z, &r);
        ComplexMultiply(&z, &r, &out);
        break;
    case 303:
        FollowRootCut(&z, cutTrack, branch, &out);
        break;
    case 304: {
        ComplexCbrt(&z, &out);
        ComplexMultiply(&out, branch, &out);
        Complex omega = kOmega;
        if (z.real > 0 && cutTrack->imag < 0 && z.imag >= 0) {
            ComplexMultiply(&omega, branch, branch);
            ComplexMultiply(&omega, &out, &out);
        } else if (z.real > 0 && cutTrack->imag >= 0 && z.imag < 0) {
            ComplexDivide(branch, &omega, branch);
            ComplexDivide(&out, &omega, &out);
        }
        *cutTrack = z;
        break;
    }
    case 305:
    case 306:
        if (code == 305) {
            ComplexMultiply(&z, &z, &r);
            ComplexAdd(&r, &cc, &r);
        } else {
            Complex left;
            Complex right;
            ComplexSubtract(&z, &ca, &left);
            ComplexSubtract(&z, &cb, &right);
            ComplexMultiply(&left, &right, &r);
        }
        FollowRootCut(&r, cutTrack, branch, &out);
        break;
    case 307:
        ComplexExp(&z, &out);
        break;
    case 308: {
        ComplexLog(&z, &out);
        const int crossing = FollowLogCut(z, cutTrack, &branch->imag, kTwoPi);
        if (crossing != 0)
            innerTrack->real = crossing;
        ComplexAdd(&out, branch, &out);
        break;
    }
    case 309:
        ComplexSin(&z, &out);
        break;
    case 310:
        ComplexCos(&z, &out);
        break;
    case 311:
        ComplexTan(&z, &out);
        break;
    case 312:
        ComplexDivide(&cc, &z, &out);
        break;
    case 313:
        ComplexConjugate(&z, &out);
        break;
    case 314:
        ComplexConjugate(&z, &r);
        ComplexDivide(&cc, &r, &out);
        break;
    case 315:
        ComplexMultiply(&z, &cc, &out);
        break;
    case 316:
        ComplexAdd(&z, &cc, &out);
        break;
    case 317: {
        Complex turn = {rotationCos, rotationSin};
        ComplexMultiply(&z, &turn, &out);
        break;
    }
    case 318:
        ComplexMultiply(&z, &ca, &r);
        ComplexAdd(&r, &cb, &r);
        ComplexMultiply(&z, &cc, &t);
        ComplexAdd(&t, &cd, &t);
        ComplexDivide(&r, &t, &out);
        break;
    case 319:
        ComplexMultiply(&z, &cd, &r);
        ComplexSubtract(&r, &cb, &r);
        ComplexMultiply(&z, &cc, &t);
        ComplexSubtract(&t, &ca, &t);
        ComplexDivide(&r, &t, &out);
        ComplexScale(&out, &out, -1);
        break;
    case 320:
        ComplexSinh(&z, &out);
        break;
    case 321:
        ComplexCosh(&z, &out);
        break;
    case 322:
        ComplexTanh(&z, &out);
        break;
    case 323:
    case 324: {
        SquarePlus(&z, -1, &r);
        InnerSum(&z, &r, innerTrack, innerBranch, &t);
        FollowLogCut(t, cutTrack, &branch->real, kTwoPi);
        Complex log;
        ComplexLog(&t, &log);
        // -i log t, and for the arc sine pi/2 more.
        out.real = (code == 323 ? kHalfPi + log.imag : log.imag);
        out.imag = -log.real;
        ComplexAdd(&out, branch, &out);
        break;
    }
    case 325: {
        ArcTanOperand(z, &t);
        const int crossing = FollowLogCut(t, cutTrack, &branch->real, kPi);
        if (crossing != 0)
            innerTrack->real = crossing;
        Complex log;
        ComplexLog(&t, &log);
        out.real = 0.5 * log.imag;
        out.imag = -0.5 * log.real;
        ComplexAdd(&out, branch, &out);
        break;
    }
    case 326:
    case 327:
        SquarePlus(&z, code == 326 ? 1 : -1, &r);
        InnerSum(&z, &r, innerTrack, innerBranch, &t);
        FollowLogCut(t, cutTrack, &branch->imag, kTwoPi);
        ComplexLog(&t, &out);
        ComplexAdd(&out, branch, &out);
        break;
    case 328: {
        ArtanhOperand(z, &t);
        const int crossing = FollowLogCut(t, cutTrack, &branch->imag, kPi);
        if (crossing != 0)
            innerTrack->real = crossing;
        ComplexLog(&t, &out);
        ComplexScale(&out, &out, 0.5);
        ComplexAdd(&out, branch, &out);
        break;
    }
    case 329:
    case 330:
        SquarePlus(&z, -1, &r);
        FollowRootCut(&r, cutTrack, innerBranch, &out);
        if (code == 329)
            ComplexAdd(&z, &out, &out);
        else
            ComplexSubtract(&z, &out, &out);
        break;
    case 331:
        ComplexDivide(&cc, &z, &out);
        ComplexAdd(&z, &out, &out);
        break;
    default:
        // No map has this code. The image is the point itself and the caller's step is left
        // alone, so a walk that meets such a code stays finite and ends as planned.
        *w = z;
        return 0;
    }

    const int advice = StepAdvice(w, &out);
    *w = out;
    return advice;
}

TransformRefusal TransformEvaluator::CheckTransform(long code, MappingDriver driver) const
{
    Complex ca = a;
    Complex cc = c;
    Complex cd = d;
    switch (code) {
    case 317:
        // Exact comparisons: a and b are what the user typed, and only a real ratio is a
        // rotation.
        if (!(a.imag == 0 && b.imag == 0 && b.real != 0))
            return {true, "a/b", "a and b must be real, and b non-zero"};
        break;
    case 318:
        if (ComplexModulus(&cc) < 1e-10 && ComplexModulus(&cd) < 1e-10)
            return {true, "0-divide", "C = D = 0, can't divide"};
        break;
    case 319:
        if (ComplexModulus(&cc) < 1e-10 && ComplexModulus(&ca) < 1e-10) {
            return {true, "0-divide",
                    driver == MappingDriver::kDomain ? "C = A = 0, can't divide"
                                                     : "A = C = 0, can't divide"};
        }
        break;
    default:
        break;
    }
    return {false, nullptr, nullptr};
}

void TransformEvaluator::DeriveRotation()
{
    rotationAngle = kTwoPi * a.real / b.real;
    rotationCos = std::cos(rotationAngle);
    rotationSin = std::sin(rotationAngle);
}

TransformRefusal TransformEvaluator::PrepareTransform(long code, MappingDriver driver)
{
    const TransformRefusal refusal = CheckTransform(code, driver);
    if (!refusal.refused && code == 317)
        DeriveRotation();
    return refusal;
}

void TransformEvaluator::SeedBranchState(long code, Complex* z0, Complex* cutTrack,
                                         Complex* innerTrack, Complex* branch,
                                         Complex* innerBranch) const
{
    *cutTrack = {0, 0};
    *innerTrack = {0, 0};
    *branch = {1, 0};
    *innerBranch = {1, 0};

    Complex z = *z0;
    Complex ca = a;
    Complex cb = b;
    Complex cc = c;
    switch (code) {
    case 303:
    case 304:
        *cutTrack = z;
        break;
    case 305:
        ComplexMultiply(&z, &z, cutTrack);
        ComplexAdd(cutTrack, &cc, cutTrack);
        break;
    case 306: {
        Complex left;
        Complex right;
        ComplexSubtract(&z, &ca, &left);
        ComplexSubtract(&z, &cb, &right);
        ComplexMultiply(&left, &right, cutTrack);
        break;
    }
    case 308:
        *cutTrack = z;
        *branch = {0, 0};
        *innerBranch = {0, 0};
        break;
    case 323:
    case 324:
    case 326:
    case 327:
        *branch = {0, 0};
        SquarePlus(&z, code == 326 ? 1 : -1, innerTrack);
        ComplexSqrt(innerTrack, cutTrack);
        ComplexAdd(&z, cutTrack, cutTrack);
        break;
    case 325:
        *branch = {0, 0};
        *innerBranch = {0, 0};
        ArcTanOperand(z, cutTrack);
        break;
    case 328:
        *branch = {0, 0};
        *innerBranch = {0, 0};
        ArtanhOperand(z, cutTrack);
        break;
    case 329:
    case 330:
        SquarePlus(&z, -1, cutTrack);
        break;
    default:
        break;
    }
}
