#include "TransformEvaluator.h"

#include "Write.h"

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
// Squared moduli beyond these may have overflowed or lost their digits to underflow.
constexpr double kLargestSquare = 1e300;
constexpr double kSmallestSquare = 1e-290;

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

// Stores the image re + i im into w and answers the step advice: how far the image moved from
// the previous one, relative to the larger of their moduli. A non-finite image makes both
// comparisons false. The image comes in two doubles rather than a record so that it stays in
// registers; read back from memory right after being stored it would stall every sample.
int Finish(Complex* w, double re, double im)
{
    // The moduli are compared squared, which orders them the same and spares three square
    // roots a sample. Only where the squares leave the range of doubles, or are not numbers,
    // are the distances taken, by hypot, which neither overflows nor underflows. The distance
    // cannot pass twice the larger modulus, so the scale alone decides.
    const double dx = w->real - re;
    const double dy = w->imag - im;
    double moved = dx * dx + dy * dy;
    const double before = w->real * w->real + w->imag * w->imag;
    const double after = re * re + im * im;
    double scale = before > after ? before : after;
    double calm = kCalmStep * kCalmStep;
    double wild = kWildStep * kWildStep;
    if (!(scale < kLargestSquare && scale > kSmallestSquare)) {
        moved = std::hypot(dx, dy);
        const double rootBefore = std::hypot(w->real, w->imag);
        const double rootAfter = std::hypot(re, im);
        scale = rootBefore > rootAfter ? rootBefore : rootAfter;
        calm = kCalmStep;
        wild = kWildStep;
    }
    w->real = re;
    w->imag = im;
    if (moved < calm * scale)
        return 1;
    if (moved > wild * scale)
        return -1;
    return 0;
}

// One function per code, all of one signature so that TransformZ dispatches through a table.
// Each stays small, so that the cheap maps do not pay for the frame of the expensive ones.
using Map = int (*)(TransformEvaluator& e, Complex* z, Complex* w, Complex* cutTrack,
                    Complex* innerTrack, Complex* branch, Complex* innerBranch);

int Square(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*, Complex*)
{
    Complex out;
    ComplexMultiply(z, z, &out);
    return Finish(w, out.real, out.imag);
}

int Cube(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*, Complex*)
{
    Complex square;
    Complex out;
    ComplexMultiply(z, z, &square);
    ComplexMultiply(z, &square, &out);
    return Finish(w, out.real, out.imag);
}

int SquareRoot(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
               Complex* branch, Complex*)
{
    Complex out;
    FollowRootCut(z, cutTrack, branch, &out);
    return Finish(w, out.real, out.imag);
}

int CubeRoot(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
             Complex* branch, Complex*)
{
    Complex out;
    ComplexCbrt(z, &out);
    ComplexMultiply(&out, branch, &out);
    Complex omega = kOmega;
    if (z->real > 0 && cutTrack->imag < 0 && z->imag >= 0) {
        ComplexMultiply(&omega, branch, branch);
        ComplexMultiply(&omega, &out, &out);
    } else if (z->real > 0 && cutTrack->imag >= 0 && z->imag < 0) {
        ComplexDivide(branch, &omega, branch);
        ComplexDivide(&out, &omega, &out);
    }
    *cutTrack = *z;
    return Finish(w, out.real, out.imag);
}

int RootOfSquarePlusC(TransformEvaluator& e, Complex* z, Complex* w, Complex* cutTrack,
                      Complex*, Complex* branch, Complex*)
{
    Complex r;
    Complex out;
    ComplexMultiply(z, z, &r);
    ComplexAdd(&r, &e.c, &r);
    FollowRootCut(&r, cutTrack, branch, &out);
    return Finish(w, out.real, out.imag);
}

int RootOfProduct(TransformEvaluator& e, Complex* z, Complex* w, Complex* cutTrack, Complex*,
                  Complex* branch, Complex*)
{
    Complex left;
    Complex right;
    Complex r;
    Complex out;
    ComplexSubtract(z, &e.a, &left);
    ComplexSubtract(z, &e.b, &right);
    ComplexMultiply(&left, &right, &r);
    FollowRootCut(&r, cutTrack, branch, &out);
    return Finish(w, out.real, out.imag);
}

int Exponential(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                Complex*)
{
    Complex out;
    ComplexExp(z, &out);
    return Finish(w, out.real, out.imag);
}

// The crossing report of codes 308, 325 and 328: +1 or -1 in innerTrack's real part when the
// branch moved, for the driver to draw its excursion and clear.
void Report(int crossing, Complex* innerTrack)
{
    if (crossing != 0)
        innerTrack->real = crossing;
}

int Logarithm(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
              Complex* innerTrack, Complex* branch, Complex*)
{
    Complex out;
    ComplexLog(z, &out);
    Report(FollowLogCut(*z, cutTrack, &branch->imag, kTwoPi), innerTrack);
    ComplexAdd(&out, branch, &out);
    return Finish(w, out.real, out.imag);
}

int Sine(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*, Complex*)
{
    Complex out;
    ComplexSin(z, &out);
    return Finish(w, out.real, out.imag);
}

int Cosine(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*, Complex*)
{
    Complex out;
    ComplexCos(z, &out);
    return Finish(w, out.real, out.imag);
}

int Tangent(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
            Complex*)
{
    Complex out;
    ComplexTan(z, &out);
    return Finish(w, out.real, out.imag);
}

int COverZ(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex out;
    ComplexDivide(&e.c, z, &out);
    return Finish(w, out.real, out.imag);
}

int Conjugate(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
              Complex*)
{
    Complex out;
    ComplexConjugate(z, &out);
    return Finish(w, out.real, out.imag);
}

int COverConjugate(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*,
                   Complex*, Complex*)
{
    Complex mirror;
    Complex out;
    ComplexConjugate(z, &mirror);
    ComplexDivide(&e.c, &mirror, &out);
    return Finish(w, out.real, out.imag);
}

int TimesC(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex out;
    ComplexMultiply(z, &e.c, &out);
    return Finish(w, out.real, out.imag);
}

int PlusC(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
          Complex*)
{
    Complex out;
    ComplexAdd(z, &e.c, &out);
    return Finish(w, out.real, out.imag);
}

int Rotation(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
             Complex*)
{
    Complex turn = {e.rotationCos, e.rotationSin};
    Complex out;
    ComplexMultiply(z, &turn, &out);
    return Finish(w, out.real, out.imag);
}

int Mobius(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
           Complex*)
{
    Complex top;
    Complex bottom;
    Complex out;
    ComplexMultiply(z, &e.a, &top);
    ComplexAdd(&top, &e.b, &top);
    ComplexMultiply(z, &e.c, &bottom);
    ComplexAdd(&bottom, &e.d, &bottom);
    ComplexDivide(&top, &bottom, &out);
    return Finish(w, out.real, out.imag);
}

int MobiusInverse(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                  Complex*)
{
    Complex top;
    Complex bottom;
    Complex out;
    ComplexMultiply(z, &e.d, &top);
    ComplexSubtract(&top, &e.b, &top);
    ComplexMultiply(z, &e.c, &bottom);
    ComplexSubtract(&bottom, &e.a, &bottom);
    ComplexDivide(&top, &bottom, &out);
    ComplexScale(&out, &out, -1);
    return Finish(w, out.real, out.imag);
}

int HyperbolicSine(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                   Complex*)
{
    Complex out;
    ComplexSinh(z, &out);
    return Finish(w, out.real, out.imag);
}

int HyperbolicCosine(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*,
                     Complex*, Complex*)
{
    Complex out;
    ComplexCosh(z, &out);
    return Finish(w, out.real, out.imag);
}

int HyperbolicTangent(TransformEvaluator&, Complex* z, Complex* w, Complex*, Complex*,
                      Complex*, Complex*)
{
    Complex out;
    ComplexTanh(z, &out);
    return Finish(w, out.real, out.imag);
}

// t = z + sqrt(z^2 - 1) with both roots followed; then -i log t plus the branch offset, and
// for the arc sine pi/2 more. The offset moves in the real part, by 2pi.
int ArcCosineOffset(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack,
                    Complex* branch, Complex* innerBranch, double shift)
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

int ArcSine(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
            Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return ArcCosineOffset(z, w, cutTrack, innerTrack, branch, innerBranch, kHalfPi);
}

int ArcCosine(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
              Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return ArcCosineOffset(z, w, cutTrack, innerTrack, branch, innerBranch, 0);
}

int ArcTangent(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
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

int AreaSine(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
             Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return AreaOffset(z, w, cutTrack, innerTrack, branch, innerBranch, 1);
}

int AreaCosine(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
               Complex* innerTrack, Complex* branch, Complex* innerBranch)
{
    return AreaOffset(z, w, cutTrack, innerTrack, branch, innerBranch, -1);
}

int AreaTangent(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack,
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

int ZPlusRoot(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
              Complex*, Complex* innerBranch)
{
    Complex s;
    Complex out;
    SquarePlus(z, -1, &s);
    FollowRootCut(&s, cutTrack, innerBranch, &out);
    ComplexAdd(z, &out, &out);
    return Finish(w, out.real, out.imag);
}

int ZMinusRoot(TransformEvaluator&, Complex* z, Complex* w, Complex* cutTrack, Complex*,
               Complex*, Complex* innerBranch)
{
    Complex s;
    Complex out;
    SquarePlus(z, -1, &s);
    FollowRootCut(&s, cutTrack, innerBranch, &out);
    ComplexSubtract(z, &out, &out);
    return Finish(w, out.real, out.imag);
}

int ZPlusCOverZ(TransformEvaluator& e, Complex* z, Complex* w, Complex*, Complex*, Complex*,
                Complex*)
{
    Complex out;
    ComplexDivide(&e.c, z, &out);
    ComplexAdd(z, &out, &out);
    return Finish(w, out.real, out.imag);
}

// Indexed by code - 301.
constexpr Map kMaps[] = {
    Square,           Cube,              SquareRoot,     CubeRoot,       RootOfSquarePlusC,
    RootOfProduct,    Exponential,       Logarithm,      Sine,           Cosine,
    Tangent,          COverZ,            Conjugate,      COverConjugate, TimesC,
    PlusC,            Rotation,          Mobius,         MobiusInverse,  HyperbolicSine,
    HyperbolicCosine, HyperbolicTangent, ArcSine,        ArcCosine,      ArcTangent,
    AreaSine,         AreaCosine,        AreaTangent,    ZPlusRoot,      ZMinusRoot,
    ZPlusCOverZ,
};

static_assert(sizeof(kMaps) / sizeof(kMaps[0]) == 331 - 301 + 1);

} // namespace

int TransformEvaluator::TransformZ(Complex* z, Complex* w, Complex* cutTrack,
                                   Complex* innerTrack, Complex* branch, Complex* innerBranch,
                                   long code)
{
    if (code < 301 || code > 331) {
        // No map has this code. The image is the point itself and the caller's step is left
        // alone, so a walk that meets such a code stays finite and ends as planned.
        Write(" bad code ");
        *w = *z;
        return 0;
    }
    return kMaps[code - 301](*this, z, w, cutTrack, innerTrack, branch, innerBranch);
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
