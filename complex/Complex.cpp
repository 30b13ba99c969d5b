#include "complex/Complex.h"

#include "complex/MathConstants.h"

#include <cmath>

namespace {

// Every argument is reduced with the ten-digit kTwoPi, the value the branch offsets of the
// mapping use too, so the two cannot drift apart.

// Half of what kTwoPi lacks of the true 2pi: the angle by which a root taken with it lies
// short of the true one below the real axis. Its sine is the value itself to double precision.
constexpr double kHalfTwoPiShortfall = 0.5 * (kTwoPiExact - kTwoPi);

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

// The sine and cosine of one angle are taken first in each function below, before the other
// library calls: the compiler then reads the pair back one value at a time, where reading it
// as one vector after the library's two stores would stall on every call.

void ComplexExp(Complex* a, Complex* out)
{
    const double c = std::cos(a->imag);
    const double s = std::sin(a->imag);
    const double e = std::exp(a->real);
    out->real = e * c;
    out->imag = e * s;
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
    const double s = std::sin(a->real);
    const double c = std::cos(a->real);
    const double p = std::exp(a->imag);
    const double q = 1.0 / p;
    out->real = s * 0.5 * (p + q);
    out->imag = c * 0.5 * (p - q);
}

void ComplexCos(Complex* a, Complex* out)
{
    const double s = std::sin(a->real);
    const double c = std::cos(a->real);
    const double p = std::exp(a->imag);
    const double q = 1.0 / p;
    out->real = c * 0.5 * (p + q);
    out->imag = s * -0.5 * (p - q);
}

void ComplexTan(Complex* a, Complex* out)
{
    const double x2 = 2.0 * a->real;
    const double y = a->imag;
    const double s = std::sin(x2);
    const double c = std::cos(x2);
    // On and very near the real axis the imaginary part is set to exactly zero, so that real
    // inputs give real images without a rounding residue.
    if (std::fabs(y) < 1e-10) {
        out->real = s / (c + 1.0);
        out->imag = 0.0;
        return;
    }
    const double p = std::exp(2.0 * y);
    const double q = 1.0 / p;
    const double k = 1.0 / (0.5 * (p + q) + c);
    out->real = s * k;
    out->imag = 0.5 * (p - q) * k;
}

void ComplexSinh(Complex* a, Complex* out)
{
    const double c = std::cos(a->imag);
    const double s = std::sin(a->imag);
    const double x = a->real;
    out->real = std::sinh(x) * c;
    out->imag = std::cosh(x) * s;
}

void ComplexCosh(Complex* a, Complex* out)
{
    const double c = std::cos(a->imag);
    const double s = std::sin(a->imag);
    const double x = a->real;
    out->real = std::cosh(x) * c;
    out->imag = std::sinh(x) * s;
}

void ComplexTanh(Complex* a, Complex* out)
{
    Complex s;
    Complex c;
    ComplexSinh(a, &s);
    ComplexCosh(a, &c);
    ComplexDivide(&s, &c, out);
}

void ComplexSqrt(Complex* a, Complex* out)
{
    // sqrt(r)(cos(theta/2), sin(theta/2)) without the trigonometry: the half-angle identities
    // give the two parts as sqrt((r + x)/2) and sqrt((r - x)/2), the larger one taken directly
    // and the smaller one as |y| over twice the larger, so that neither cancels. Below the
    // axis theta is the ten-digit 2pi short of the true argument, which turns the root back by
    // half the difference. At 0 and where the parts overflow, the polar form answers.
    const double x = a->real;
    const double y = a->imag;
    const double r = std::sqrt(x * x + y * y);
    const double big = std::sqrt(0.5 * (r + std::fabs(x)));
    if (!std::isfinite(big) || big == 0) {
        double m;
        double theta;
        Polar(*a, &m, &theta);
        const double c = std::cos(0.5 * theta);
        const double s = std::sin(0.5 * theta);
        m = std::sqrt(m);
        out->real = m * c;
        out->imag = m * s;
        return;
    }
    const double small = std::fabs(y) / (2 * big);
    double re = x >= 0 ? big : small;
    const double im = x >= 0 ? small : big;
    // Exactly where atan2 answers a negative angle: -0 counts only when x is negative too.
    if (y < 0 || (y == 0 && std::signbit(y) && std::signbit(x))) {
        re = -re;
        out->real = re + im * kHalfTwoPiShortfall;
        out->imag = im - re * kHalfTwoPiShortfall;
        return;
    }
    out->real = re;
    out->imag = im;
}

void ComplexCbrt(Complex* a, Complex* out)
{
    double r;
    double theta;
    Polar(*a, &r, &theta);
    const double c = std::cos(theta / 3.0);
    const double s = std::sin(theta / 3.0);
    const double m = std::cbrt(r);
    out->real = m * c;
    out->imag = m * s;
}
