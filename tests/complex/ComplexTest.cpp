/*
 * Holds the Complex functions first to std::complex on ordinary inputs, then pins down where they
 * differ from it on purpose. Those differences are arguments running from 0 to 2pi with a 2pi of
 * ten digits, limits that keep the log and the inverse finite near zero, and a tangent whose tiny
 * imaginary parts are cut to zero. The last tests cover calls whose result record is also an
 * input, and NaN inputs. Expected values come from the standard library, from closed forms or from
 * the polar formula, never from another Complex function except in the tests for shared records.
 */
#include "complex/Complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace {

// About 1.8e-10 less than the true 2pi. That gap is far wider than the 1e-12 tolerances below, so
// expected values for arguments that wrap must be built from this constant and not from 2 * pi.
constexpr double kTenDigitTwoPi = 6.283185307;

Complex Make(double x, double y)
{
    Complex z;
    ComplexSet(&z, x, y);
    return z;
}

std::complex<double> Std(const Complex& z)
{
    return {z.real, z.imag};
}

// Ordinary inputs, away from the cut and from any pole, on which each function must agree
// with the standard library's value.
const Complex kSamples[] = {
    {0.3, 0.4}, {-1.2, 0.7}, {-0.5, -2.0}, {2.5, 1.5}, {0.1, -0.9}, {-3.0, 0.2},
};

} // namespace

TEST(Complex, ArithmeticMatchesTheStandardLibrary)
{
    // The loops copy each sample because the functions take pointers to non-const records, while
    // kSamples is const.
    for (Complex a : kSamples) {
        for (Complex b : kSamples) {
            Complex out;
            ComplexAdd(&a, &b, &out);
            EXPECT_DOUBLE_EQ(out.real, a.real + b.real);
            EXPECT_DOUBLE_EQ(out.imag, a.imag + b.imag);
            ComplexSubtract(&a, &b, &out);
            EXPECT_DOUBLE_EQ(out.real, a.real - b.real);
            EXPECT_DOUBLE_EQ(out.imag, a.imag - b.imag);

            // Sums need one rounding per part and are compared almost bit for bit. Products and
            // quotients combine several roundings whose order may differ from the library's, so
            // they get an absolute tolerance instead.
            ComplexMultiply(&a, &b, &out);
            const std::complex<double> product = Std(a) * Std(b);
            EXPECT_NEAR(out.real, product.real(), 1e-12);
            EXPECT_NEAR(out.imag, product.imag(), 1e-12);

            ComplexDivide(&a, &b, &out);
            const std::complex<double> quotient = Std(a) / Std(b);
            EXPECT_NEAR(out.real, quotient.real(), 1e-12);
            EXPECT_NEAR(out.imag, quotient.imag(), 1e-12);
        }
        Complex out;
        ComplexScale(&a, &out, -2.5);
        EXPECT_DOUBLE_EQ(out.real, -2.5 * a.real);
        EXPECT_DOUBLE_EQ(out.imag, -2.5 * a.imag);
        ComplexConjugate(&a, &out);
        EXPECT_EQ(out.real, a.real);
        EXPECT_EQ(out.imag, -a.imag);
        EXPECT_DOUBLE_EQ(ComplexModulus(&a), std::abs(Std(a)));
        // This modulus is the sum of the parts' absolute values: -1.2 + 0.7i gives 1.9.
        EXPECT_DOUBLE_EQ(ComplexModulus1(&a), std::fabs(a.real) + std::fabs(a.imag));
        // The smallest squared modulus among the samples is 0.25, far above the range where the
        // inverse is capped, so the plain reciprocal is expected here.
        ComplexInverse(&a, &out);
        EXPECT_NEAR(out.real, (1.0 / Std(a)).real(), 1e-12);
        EXPECT_NEAR(out.imag, (1.0 / Std(a)).imag(), 1e-12);
    }
}

TEST(Complex, TranscendentalsMatchTheStandardLibrary)
{
    struct Function {
        const char* name;
        void (*ours)(Complex*, Complex*);
        // The std functions are overloaded templates, so each is wrapped in a lambda without
        // captures, which converts to this pointer type.
        std::complex<double> (*reference)(const std::complex<double>&);
    };
    const Function functions[] = {
        {"exp", ComplexExp, [](const std::complex<double>& z) { return std::exp(z); }},
        {"sin", ComplexSin, [](const std::complex<double>& z) { return std::sin(z); }},
        {"cos", ComplexCos, [](const std::complex<double>& z) { return std::cos(z); }},
        {"tan", ComplexTan, [](const std::complex<double>& z) { return std::tan(z); }},
        {"sinh", ComplexSinh, [](const std::complex<double>& z) { return std::sinh(z); }},
        {"cosh", ComplexCosh, [](const std::complex<double>& z) { return std::cosh(z); }},
        {"tanh", ComplexTanh, [](const std::complex<double>& z) { return std::tanh(z); }},
    };
    for (const Function& f : functions) {
        for (Complex a : kSamples) {
            Complex out;
            f.ours(&a, &out);
            const std::complex<double> expected = f.reference(Std(a));
            // Absolute for small results and relative for large ones: exp(2.5 + 1.5i) has modulus
            // about 12.2, which allows about 1.3e-11.
            const double tolerance = 1e-12 * (1.0 + std::abs(expected));
            EXPECT_NEAR(out.real, expected.real(), tolerance) << f.name << " at " << a.real;
            EXPECT_NEAR(out.imag, expected.imag(), tolerance) << f.name << " at " << a.real;
        }
    }
}

// The logarithm and the roots take arguments in [0, 2pi), reduced with the ten-digit 2pi.
TEST(Complex, LogAndRootsUseArgumentsFromZeroToTwoPi)
{
    struct Case {
        Complex a;
        double logReal, logImag;
        double sqrtReal, sqrtImag;
        double cbrtReal, cbrtImag;
    };
    const double pi = std::acos(-1.0);
    // Just below the positive real axis the argument is just below 2pi: the log's imaginary
    // part is near 2pi, the square root lies near the negative real axis, the cube root near
    // the argument 2pi/3.
    const double below = kTenDigitTwoPi - 1e-9 / 4;
    // Negative reals have argument pi, so the cube root of -8 is 2 at angle pi/3, which is 1 +
    // 1.732i and not -2. For -i the argument is about 4.712 and not -1.571, so its square root is
    // about -0.707 + 0.707i, the opposite of the principal root.
    const Case cases[] = {
        {{4, 0}, std::log(4.0), 0, 2, 0, std::cbrt(4.0), 0},
        {{-1, 0}, 0, pi, 0, 1, 0.5, std::sqrt(3.0) / 2},
        {{-4, 0},
         std::log(4.0),
         pi,
         0,
         2,
         std::cbrt(4.0) * 0.5,
         std::cbrt(4.0) * std::sqrt(3.0) / 2},
        {{-8, 0}, std::log(8.0), pi, 0, std::sqrt(8.0), 1, std::sqrt(3.0)},
        {{0, 2},
         std::log(2.0),
         pi / 2,
         1,
         1,
         std::cbrt(2.0) * std::sqrt(3.0) / 2,
         std::cbrt(2.0) * 0.5},
        {{0, -1},
         0,
         kTenDigitTwoPi - pi / 2,
         std::cos(0.5 * (kTenDigitTwoPi - pi / 2)),
         std::sin(0.5 * (kTenDigitTwoPi - pi / 2)),
         std::cos((kTenDigitTwoPi - pi / 2) / 3),
         std::sin((kTenDigitTwoPi - pi / 2) / 3)},
        {{4, -1e-9},
         std::log(4.0),
         below,
         2 * std::cos(below / 2),
         2 * std::sin(below / 2),
         std::cbrt(4.0) * std::cos(below / 3),
         std::cbrt(4.0) * std::sin(below / 3)},
    };
    for (const Case& c : cases) {
        Complex a = c.a;
        Complex out;
        ComplexLog(&a, &out);
        EXPECT_NEAR(out.real, c.logReal, 1e-12) << a.real << "," << a.imag;
        EXPECT_NEAR(out.imag, c.logImag, 1e-12) << a.real << "," << a.imag;
        EXPECT_GE(out.imag, 0.0);
        EXPECT_LT(out.imag, 2 * pi);
        ComplexSqrt(&a, &out);
        EXPECT_NEAR(out.real, c.sqrtReal, 1e-12) << a.real << "," << a.imag;
        EXPECT_NEAR(out.imag, c.sqrtImag, 1e-12) << a.real << "," << a.imag;
        // Half of an argument in [0, 2pi) lies in [0, pi), where the sine is not negative.
        EXPECT_GE(out.imag, 0.0);
        ComplexCbrt(&a, &out);
        EXPECT_NEAR(out.real, c.cbrtReal, 1e-12) << a.real << "," << a.imag;
        EXPECT_NEAR(out.imag, c.cbrtImag, 1e-12) << a.real << "," << a.imag;
    }
}

TEST(Complex, JustBelowThePositiveRealAxis)
{
    // The square root of 4 - 1e-9i is about -2 + 4.3e-10i; the imaginary part carries the
    // difference between the ten-digit 2pi and the true one.
    Complex a = Make(4, -1e-9);
    Complex out;
    ComplexSqrt(&a, &out);
    EXPECT_NEAR(out.real, -2.0, 1e-12);
    // The argument is 6.283185307 - 2.5e-10, which falls short of the true 2pi by 1.8e-10 +
    // 2.5e-10 = 4.3e-10. The root is 2 at half that angle, so its imaginary part is 4.3e-10.
    // Reducing with the exact 2pi would give 2.5e-10 and fail.
    EXPECT_GT(out.imag, 4.2e-10);
    EXPECT_LT(out.imag, 4.4e-10);

    ComplexLog(&a, &out);
    // Shows that the argument wrapped: unreduced it would be about -2.5e-10.
    EXPECT_GT(out.imag, 6.2831853);
    EXPECT_LT(out.imag, kTenDigitTwoPi);

    // Negative zero counts as on the axis, not below it.
    a = Make(4, -0.0);
    // atan2 returns -0.0 here, which is not less than zero, so nothing is added. A test of the
    // sign bit would wrap it and turn the root into -2.
    ComplexSqrt(&a, &out);
    EXPECT_NEAR(out.real, 2.0, 1e-15);
}

// The root is sqrt(r)(cos(theta/2), sin(theta/2)) with theta the argument reduced by the
// ten-digit 2pi, however it is computed: around the circle, on and next to both axes, with
// signed zeros, and at moduli from tiny to huge.
TEST(Complex, SquareRootIsThePolarFormulaEverywhere)
{
    const double pi = std::acos(-1.0);
    std::vector<Complex> inputs;
    // The outer scales square to 1e-300 and 1e300, still within the range of a double, so the
    // plain formula for r below stays usable as a reference.
    for (double scale : {1e-150, 1e-9, 0.25, 1.0, 7.0, 1e9, 1e150}) {
        for (int k = 0; k < 64; ++k) {
            const double angle = 2 * pi * k / 64;
            inputs.push_back({scale * std::cos(angle), scale * std::sin(angle)});
        }
        for (double side : {1.0, -1.0}) {
            // At the smallest scales the 1e-300 offsets underflow to zeros that keep their sign,
            // which adds more signed zeros to the inputs.
            for (double off : {0.0, -0.0, 1e-12, -1e-12, 1e-300, -1e-300}) {
                inputs.push_back({side * scale, off * scale});
                inputs.push_back({off * scale, side * scale});
            }
        }
    }
    for (Complex a : inputs) {
        const double r = std::sqrt(a.real * a.real + a.imag * a.imag);
        double theta = std::atan2(a.imag, a.real);
        // With -0.0 as imaginary part on the negative real axis, atan2 gives -pi, which wraps to
        // about 1.8e-10 less than pi. The expected root therefore has a real part of about 9e-11 *
        // m, not zero.
        if (theta < 0)
            theta += kTenDigitTwoPi;
        const double m = std::sqrt(r);
        Complex out;
        ComplexSqrt(&a, &out);
        // The tolerance scales with m, which runs from 1e-75 to 1e75; no absolute one could suit
        // both ends.
        EXPECT_NEAR(out.real, m * std::cos(theta / 2), 1e-15 * m) << a.real << "," << a.imag;
        EXPECT_NEAR(out.imag, m * std::sin(theta / 2), 1e-15 * m) << a.real << "," << a.imag;
        EXPECT_GE(out.imag, 0.0) << a.real << "," << a.imag;
    }
    Complex zero = Make(-0.0, -0.0);
    Complex out;
    // atan2 of two negative zeros is -pi, yet a zero modulus must still give zero. EXPECT_EQ takes
    // -0.0 as equal to 0.0, so the sign of the result is left open.
    ComplexSqrt(&zero, &out);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(out.imag, 0.0);
}

TEST(Complex, GuardsKeepLogAndInverseFinite)
{
    struct LogCase {
        Complex a;
        double real;
    };
    // The switch to the fixed -70 lies between moduli 1e-31 and 1e-29. The true log of 1e-29 is
    // about -66.8, so the last row shows that the limit does not reach that far.
    const LogCase logCases[] = {
        {{0, 0}, -70}, {{1e-31, 0}, -70}, {{0, 1e-31}, -70}, {{1e-29, 0}, std::log(1e-29)}};
    for (const LogCase& c : logCases) {
        Complex a = c.a;
        Complex out;
        ComplexLog(&a, &out);
        EXPECT_DOUBLE_EQ(out.real, c.real) << a.real << "," << a.imag;
    }
    Complex zero = Make(0, 0);
    Complex out;
    ComplexLog(&zero, &out);
    EXPECT_EQ(out.imag, 0.0);

    struct InverseCase {
        Complex a;
        double real, imag;
    };
    // The inverse is the conjugate times 1 / |z|^2, with that factor held to 1e10. For 1e-6 this
    // gives 1e-6 * 1e10 = 1e4 instead of 1e6; for 2e-5 the factor is 2.5e9 and the result the true
    // 5e4.
    const InverseCase inverseCases[] = {
        {{1e-6, 0}, 1e4, 0},  // squared modulus 1e-12: the factor is capped at 1e10
        {{0, 0}, 0, 0},       // the cap keeps the inverse of 0 finite
        {{0, -1e-6}, 0, 1e4}, // the cap applies to the imaginary part too
        {{1e-5, 0}, 1e5, 0},  // squared modulus exactly 1e-10 is still capped
        {{2e-5, 0}, 5e4, 0},  // above the cap: the true inverse
        {{0, 2}, 0, -0.5},
    };
    for (const InverseCase& c : inverseCases) {
        Complex a = c.a;
        ComplexInverse(&a, &out);
        // The added 1e-12 serves the parts expected to be zero, where a relative tolerance would
        // vanish.
        EXPECT_NEAR(out.real, c.real, 1e-9 * std::fabs(c.real) + 1e-12) << a.real;
        EXPECT_NEAR(out.imag, c.imag, 1e-9 * std::fabs(c.imag) + 1e-12) << a.imag;
    }
}

TEST(Complex, TanZeroesTheImaginaryPartNearTheRealAxis)
{
    struct Case {
        double y;
        bool zeroed;
    };
    // The cut-off lies between 9e-11 and 1e-9 on both sides of the axis. At y = 1e-9 the true
    // imaginary part is about 1.3e-9, so it must survive.
    const Case cases[] = {{1e-11, true}, {-9e-11, true}, {0, true}, {1e-9, false}, {-1e-9, false}};
    for (const Case& c : cases) {
        Complex a = Make(0.5, c.y);
        Complex out;
        ComplexTan(&a, &out);
        EXPECT_NEAR(out.real, std::tan(0.5), 1e-12);
        if (c.zeroed)
            EXPECT_EQ(out.imag, 0.0) << c.y;
        else
            EXPECT_NE(out.imag, 0.0) << c.y;
    }
    // On the real axis at pi/2 the formula divides by zero and the result is not finite.
    Complex pole = Make(std::acos(-1.0) / 2, 0);
    Complex out;
    ComplexTan(&pole, &out);
    // Accepts infinity as well as a huge finite quotient, since the double nearest pi/2 has a
    // tangent of about 1.6e16. NaN fails the comparison.
    EXPECT_GT(std::fabs(out.real), 1e15);
}

TEST(Complex, DivisionByZeroIsNotGuarded)
{
    Complex a = Make(1, 1);
    Complex zero = Make(0, 0);
    Complex out;
    // Unlike the inverse, division has no cap. Infinity and NaN both meet the checks.
    ComplexDivide(&a, &zero, &out);
    EXPECT_FALSE(std::isfinite(out.real));
    EXPECT_FALSE(std::isfinite(out.imag));
}

// Every function must read its inputs before it writes its result, because the evaluator
// passes one record as both.
TEST(Complex, ResultMayBeAnInput)
{
    using Binary = void (*)(Complex*, Complex*, Complex*);
    using Unary = void (*)(Complex*, Complex*);
    const Binary binaries[] = {ComplexAdd, ComplexSubtract, ComplexMultiply, ComplexDivide};
    const Unary unaries[] = {ComplexInverse, ComplexExp,  ComplexLog,       ComplexSin,
                             ComplexCos,     ComplexTan,  ComplexSinh,      ComplexCosh,
                             ComplexTanh,    ComplexSqrt, ComplexConjugate, ComplexCbrt};
    // Writing one part too early must change the other. In the product the parts are 2.45 and
    // 1.99; if 2.45 replaced the first real part before the imaginary part was computed, that
    // would come out as 5.665.
    const Complex a0 = {0.7, -1.3};
    const Complex b0 = {-0.4, 2.1};
    for (Binary f : binaries) {
        Complex a = a0, b = b0, separate;
        f(&a, &b, &separate);
        Complex first = a0, second = b0;
        f(&first, &second, &first);
        EXPECT_EQ(first.real, separate.real);
        EXPECT_EQ(first.imag, separate.imag);
        first = a0;
        second = b0;
        f(&first, &second, &second);
        EXPECT_EQ(second.real, separate.real);
        EXPECT_EQ(second.imag, separate.imag);
        // The reference takes two records of equal value, so only the result is separate; then one
        // record serves as both inputs and the result.
        Complex same = a0, square;
        Complex copy = a0;
        f(&copy, &same, &square);
        f(&same, &same, &same);
        EXPECT_EQ(same.real, square.real);
        EXPECT_EQ(same.imag, square.imag);
    }
    for (Unary f : unaries) {
        Complex a = a0, separate;
        f(&a, &separate);
        // Also relies on the call before having left its input unchanged.
        f(&a, &a);
        EXPECT_EQ(a.real, separate.real);
        EXPECT_EQ(a.imag, separate.imag);
    }
    Complex a = a0, separate;
    ComplexScale(&a, &separate, 3.0);
    ComplexScale(&a, &a, 3.0);
    EXPECT_EQ(a.real, separate.real);
    EXPECT_EQ(a.imag, separate.imag);
}

TEST(Complex, NonFiniteInputsPropagate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Complex a = Make(nan, 1);
    Complex out;
    ComplexSqrt(&a, &out);
    EXPECT_TRUE(std::isnan(out.real));
    ComplexLog(&a, &out);
    // atan2 gives NaN when either operand is NaN, and adding 2pi does not clear it, so the
    // argument must come out as NaN.
    EXPECT_TRUE(std::isnan(out.imag));
}
