#pragma once

#include <cmath>

// A complex number as a plain value record, and the elementary functions every map is built
// from. Each function reads all of its inputs before it writes its result, so the result
// record may be one of the inputs (ComplexMultiply(w, k, w)).
//
// Arguments are taken in [0, 2pi): the logarithm and the roots have their cut along the
// positive real axis. The mapping engine keeps multi-valued maps continuous by tracking
// crossings of that axis, so the convention matters and must not be "fixed" to the usual
// principal value.
struct Complex {
    double real;
    double imag;
};

// The arithmetic is defined here so that it inlines into the evaluator, which calls it several
// times for every sample of a walk; the transcendental functions live in Complex.cpp.

inline void ComplexSet(Complex* z, double x, double y)
{
    z->real = x;
    z->imag = y;
}

inline void ComplexAdd(Complex* a, Complex* b, Complex* out)
{
    const double re = a->real + b->real;
    const double im = a->imag + b->imag;
    out->real = re;
    out->imag = im;
}

inline void ComplexSubtract(Complex* a, Complex* b, Complex* out)
{
    const double re = a->real - b->real;
    const double im = a->imag - b->imag;
    out->real = re;
    out->imag = im;
}

inline void ComplexMultiply(Complex* a, Complex* b, Complex* out)
{
    const double re = a->real * b->real - a->imag * b->imag;
    const double im = a->real * b->imag + a->imag * b->real;
    out->real = re;
    out->imag = im;
}

// No guard on purpose: callers that can meet a zero divisor test for it, and the others want
// the non-finite result to show.
inline void ComplexDivide(Complex* a, Complex* b, Complex* out)
{
    const double k = 1.0 / (b->real * b->real + b->imag * b->imag);
    const double re = (a->real * b->real + a->imag * b->imag) * k;
    const double im = (a->imag * b->real - a->real * b->imag) * k;
    out->real = re;
    out->imag = im;
}

// 1 / a, with the factor 1 / |a|^2 capped at 1e10 so that the inverse of 0 stays finite.
inline void ComplexInverse(Complex* a, Complex* out)
{
    const double x = a->real;
    const double y = a->imag;
    const double s = x * x + y * y;
    const double k = s > 1e-10 ? 1.0 / s : 1e10;
    out->real = x * k;
    out->imag = -y * k;
}

inline double ComplexModulus(Complex* a)
{
    return std::sqrt(a->real * a->real + a->imag * a->imag);
}

inline double ComplexModulus1(Complex* a)
{
    return std::fabs(a->real) + std::fabs(a->imag);
}

inline void ComplexScale(Complex* a, Complex* out, double s)
{
    out->real = a->real * s;
    out->imag = a->imag * s;
}

inline void ComplexConjugate(Complex* a, Complex* out)
{
    out->real = a->real;
    out->imag = -a->imag;
}

void ComplexExp(Complex* a, Complex* out);
// Log 0 is (-70, 0): below a modulus of 1e-30 the real part is -70 instead of -infinity.
void ComplexLog(Complex* a, Complex* out);
void ComplexSin(Complex* a, Complex* out);
void ComplexCos(Complex* a, Complex* out);
// Within 1e-10 of the real axis the imaginary part of the result is exactly 0.
void ComplexTan(Complex* a, Complex* out);
void ComplexSinh(Complex* a, Complex* out);
void ComplexCosh(Complex* a, Complex* out);
void ComplexTanh(Complex* a, Complex* out);
// The root with argument in [0, pi), so never below the real axis.
void ComplexSqrt(Complex* a, Complex* out);
// The root with argument in [0, 2pi/3).
void ComplexCbrt(Complex* a, Complex* out);
