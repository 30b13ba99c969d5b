#include "Complex.h"

#include <cmath>

namespace {

// The ten-digit 2pi that every argument is reduced with. The branch offsets of the mapping
// engine use the same value, so the two must not drift apart.
constexpr double kTwoPi = 6.283185307;

// Below this modulus the logarithm answers -70 instead of -infinity, so that images of 0
// stay drawable.
constexpr double kLogFloor = 1e-30;

// Modulus and argument in [0, 2pi), shared by the logarithm and the roots.
void Polar(const Complex& a, double* r, double* theta)
{
    *r = std::sqrt(a.real * a.real + a.imag * a.imag);
    double t = std::atan2(a.imag, a.real);
    if (t < 0)
        t += kTwoPi;
    *theta = t;
}

} // namespace

void ComplexSet(Complex* z, double x, double y)
{
    z->real = x;
    z->imag = y;
}

void ComplexAdd(Complex* a, Complex* b, Complex* out)
{
    const double re = a->real + b->real;
    const double im = a->imag + b->imag;
    out->real = re;
    out->imag = im;
}

void ComplexSubtract(Complex* a, Complex* b, Complex* out)
{
    const double re = a->real - b->real;
    const double im = a->imag - b->imag;
    out->real = re;
    out->imag = im;
}

void ComplexMultiply(Complex* a, Complex* b, Complex* out)
{
    const double re = a->real * b->real - a->imag * b->imag;
    const double im = a->real * b->imag + a->imag * b->real;
    out->real = re;
    out->imag = im;
}

void ComplexDivide(Complex* a, Complex* b, Complex* out)
{
    // No guard on purpose: callers that can meet a zero divisor test for it, and the others
    // want the non-finite result to show.
    const double k = 1.0 / (b->real * b->real + b->imag * b->imag);
    const double re = (a->real * b->real + a->imag * b->imag) * k;
    const double im = (a->imag * b->real - a->real * b->imag) * k;
    out->real = re;
    out->imag = im;
}

void ComplexInverse(Complex* a, Complex* out)
{
    const double x = a->real;
    const double y = a->imag;
    const double s = x * x + y * y;
    const double k = s > 1e-10 ? 1.0 / s : 1e10;
    out->real = x * k;
    out->imag = -y * k;
}

double ComplexModulus(Complex* a)
{
    return std::sqrt(a->real * a->real + a->imag * a->imag);
}

double ComplexModulus1(Complex* a)
{
    return std::fabs(a->real) + std::fabs(a->imag);
}

void ComplexExp(Complex* a, Complex* out)
{
    const double e = std::exp(a->real);
    const double y = a->imag;
    out->real = e * std::cos(y);
    out->imag = e * std::sin(y);
}

void ComplexLog(Complex* a, Complex* out)
{
    double r;
    double theta;
    Polar(*a, &r, &theta);
    out->real = r > kLogFloor ? std::log(r) : -70.0;
    out->imag = theta;
}

void ComplexSin(Complex* a, Complex* out)
{
    const double x = a->real;
    const double p = std::exp(a->imag);
    const double q = 1.0 / p;
    out->real = std::sin(x) * 0.5 * (p + q);
    out->imag = std::cos(x) * 0.5 * (p - q);
}

void ComplexCos(Complex* a, Complex* out)
{
    const double x = a->real;
    const double p = std::exp(a->imag);
    const double q = 1.0 / p;
    out->real = std::cos(x) * 0.5 * (p + q);
    out->imag = std::sin(x) * -0.5 * (p - q);
}

void ComplexTan(Complex* a, Complex* out)
{
    const double x2 = 2.0 * a->real;
    const double y = a->imag;
    // On and very near the real axis the imaginary part is set to exactly zero, so that real
    // inputs give real images without a rounding residue.
    if (std::fabs(y) < 1e-10) {
        out->real = std::sin(x2) / (std::cos(x2) + 1.0);
        out->imag = 0.0;
        return;
    }
    const double p = std::exp(2.0 * y);
    const double q = 1.0 / p;
    const double k = 1.0 / (0.5 * (p + q) + std::cos(x2));
    out->real = std::sin(x2) * k;
    out->imag = 0.5 * (p - q) * k;
}

void ComplexSinh(Complex* a, Complex* out)
{
    const double x = a->real;
    const double y = a->imag;
    out->real = std::sinh(x) * std::cos(y);
    out->imag = std::cosh(x) * std::sin(y);
}

void ComplexCosh(Complex* a, Complex* out)
{
    const double x = a->real;
    const double y = a->imag;
    out->real = std::cosh(x) * std::cos(y);
    out->imag = std::sinh(x) * std::sin(y);
}

void ComplexTanh(Complex* a, Complex* out)
{
    Complex s;
    Complex c;
    ComplexSinh(a, &s);
    ComplexCosh(a, &c);
    ComplexDivide(&s, &c, out);
}

void ComplexScale(Complex* a, Complex* out, double s)
{
    out->real = a->real * s;
    out->imag = a->imag * s;
}

void ComplexConjugate(Complex* a, Complex* out)
{
    out->real = a->real;
    out->imag = -a->imag;
}

void ComplexSqrt(Complex* a, Complex* out)
{
    double r;
    double theta;
    Polar(*a, &r, &theta);
    const double m = std::sqrt(r);
    out->real = m * std::cos(0.5 * theta);
    out->imag = m * std::sin(0.5 * theta);
}

void ComplexCbrt(Complex* a, Complex* out)
{
    double r;
    double theta;
    Polar(*a, &r, &theta);
    const double m = std::cbrt(r);
    out->real = m * std::cos(theta / 3.0);
    out->imag = m * std::sin(theta / 3.0);
}
