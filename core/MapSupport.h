#pragma once

#include "complex/Complex.h"
#include "complex/MathConstants.h"

#include <cmath>
#include <cstdint>

// The pieces the maps of the catalogue are built from: following a logarithm or a square root
// across the cut on the positive real axis, the operands shared by several inverse functions,
// and the step advice every map answers with. Inline, so that each map compiles to one small
// function without calls.
namespace mapsupport {

// How far out a cut excursion runs: far outside any view, towards the image of a branch
// point.
constexpr double kFarOut = 1000;

constexpr double kCalmStep = 0.008;
constexpr double kWildStep = 0.05;
// Squared moduli beyond these may have overflowed or lost their digits to underflow.
constexpr double kLargestSquare = 1e300;
constexpr double kSmallestSquare = 1e-290;

// Whether the operand moved from v's predecessor p across the positive real axis, the cut of
// the logarithm and the roots. Zero counts as an upper-half value. Every comparison with a
// NaN is false, so a non-finite operand never counts as crossing by its own real part.
inline bool CrossesCut(const Complex& v, const Complex& p)
{
    return v.real > 0 && ((v.imag >= 0) != (p.imag >= 0));
}

// Follows an operand t of a logarithm across the cut: on an upward crossing the principal
// value drops by 2pi i, so the offset rises by one period, and the other way round. The
// caller's offset part is scaled into the outer formula (period pi for the halved logarithms,
// and the real part for the arc sine and cosine). Returns +1, -1 or 0 for the crossing.
inline int FollowLogCut(const Complex& t, Complex* cutTrack, double* offset, double period)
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
inline void FollowRootCut(Complex* s, Complex* track, Complex* sign, Complex* out)
{
    ComplexSqrt(s, out);
    ComplexMultiply(out, sign, out);
    if (CrossesCut(*s, *track)) {
        sign->real = -sign->real;
        ComplexScale(out, out, -1);
    }
    *track = *s;
}

// z + sqrt(s), the operand of the logarithm of the inverse sine and cosine and their
// hyperbolic kin. The sign of the inner root is carried in innerBranch and is turned before
// the root is taken.
inline void InnerSum(Complex* z, Complex* s, Complex* innerTrack, Complex* innerBranch, Complex* t)
{
    if (CrossesCut(*s, *innerTrack))
        innerBranch->real = -innerBranch->real;
    *innerTrack = *s;
    ComplexSqrt(s, t);
    ComplexMultiply(t, innerBranch, t);
    ComplexAdd(z, t, t);
}

// z*z + k, the radicand of the maps that take sqrt(z^2 +- 1) or sqrt(z^2 + c).
inline void SquarePlus(Complex* z, double k, Complex* out)
{
    ComplexMultiply(z, z, out);
    out->real += k;
}

// The crossing report of the maps whose cut excursions the walk draws: +1 or -1 in
// innerTrack's real part when the branch moved, for the walk to draw its excursion and clear.
inline void Report(int crossing, Complex* innerTrack)
{
    if (crossing != 0)
        innerTrack->real = crossing;
}

// Stores the image re + i im into w and answers the step advice: +1 when the image moved from
// the previous one by less than 0.8 % of the larger of their moduli, -1 when by more than 5 %,
// 0 otherwise. A non-finite image makes both comparisons false. The image comes in two doubles
// rather than a record so that it stays in registers; read back from memory right after being
// stored it would stall every sample.
inline int Finish(Complex* w, double re, double im)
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

// The inside bits of a map with two special points.
inline uint32_t InsideBits(bool first, bool second)
{
    return (first ? 1u : 0u) | (second ? 2u : 0u);
}

inline bool ExactlyOne(uint32_t bits)
{
    return bits == 1 || bits == 2;
}

} // namespace mapsupport
