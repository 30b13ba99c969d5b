/*
 * Checks TransformEvaluator through its numeric map codes, 301 to 331, using std::complex
 * arithmetic as the independent reference. A typical case sets the constants a to d, seeds the
 * branch state with SeedBranchState, calls TransformZ and compares the image, the returned step
 * advice or the state left behind. The image and the four state values belong to the caller and
 * are updated in place, so one call's results are the next call's input. CheckTransform and
 * PrepareTransform are exercised apart from the mapping, because TransformZ is also called here
 * with constants they would refuse.
 */
#include "core/TransformEvaluator.h"
#include "../support/CatalogueEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

namespace {

using C = std::complex<double>;

// Moves a point into the standard library's type, so that expected values are computed without the
// evaluator's own arithmetic.
C Std(const Complex& z)
{
    return {z.real, z.imag};
}

// One evaluation with the branch state seeded at z itself, as a driver does for the first
// sample of a walk.
struct Single {
    // Goes into TransformZ as the previous image and comes out as the new one, so the advice of a
    // Single describes a step from 0.
    Complex w = {0, 0};
    Complex cutTrack, innerTrack, branch, innerBranch;
    int advice = 0;

    // Seeding has to come first: TransformZ reads the four state values, and they have no initial
    // values of their own here. The constants are read during construction, so they must be set on
    // the evaluator beforehand.
    Single(TransformEvaluator& evaluator, long code, Complex z)
    {
        evaluator.SeedBranchState(EntryOf(code), &z, &cutTrack, &innerTrack, &branch, &innerBranch);
        advice = evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch,
                                      EntryOf(code));
    }
};

// The points cover all four quadrants and stay off both axes. None is 0, so the maps that divide
// by z stay finite, and none lies on the positive real axis, where the side of a cut would be in
// question.
const Complex kPoints[] = {{0.3, 0.4},  {-1.2, 0.7}, {-0.5, -2.0}, {2.5, 1.5},
                           {0.1, -0.9}, {-3.0, 0.2}, {1.7, -0.3}};

} // namespace

TEST(TransformEvaluator, ConstantsStartAtTheirDefaults)
{
    TransformEvaluator evaluator;
    const Complex expected[] = {{1, 0}, {3, 0}, {1, 0}, {0, 1}};
    const Complex actual[] = {evaluator.a, evaluator.b, evaluator.c, evaluator.d};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(actual[i].real, expected[i].real) << i;
        EXPECT_EQ(actual[i].imag, expected[i].imag) << i;
    }
}

TEST(TransformEvaluator, SingleValuedMapsAgreeWithTheirFormulas)
{
    TransformEvaluator evaluator;
    evaluator.a = {0.7, -0.2};
    evaluator.b = {1.5, 0.4};
    evaluator.c = {-0.6, 1.1};
    evaluator.d = {2.0, -0.5};
    // Set directly instead of through PrepareTransform, so code 317 must turn by the stored cosine
    // and sine. The complex a above would be refused by the rotation check, but TransformZ does
    // not depend on that check here.
    evaluator.rotationCos = std::cos(0.9);
    evaluator.rotationSin = std::sin(0.9);
    // Copies taken after the constants are set. The lambdas below capture these copies, so
    // changing the evaluator later would not change the expected values.
    const C a = Std(evaluator.a), b = Std(evaluator.b), c = Std(evaluator.c), d = Std(evaluator.d);
    struct Case {
        long code;
        std::function<C(C)> map;
    };
    const Case cases[] = {
        {301, [](C z) { return z * z; }},
        {302, [](C z) { return z * z * z; }},
        {307, [](C z) { return std::exp(z); }},
        {309, [](C z) { return std::sin(z); }},
        {310, [](C z) { return std::cos(z); }},
        {311, [](C z) { return std::tan(z); }},
        {312, [&](C z) { return c / z; }},
        {313, [](C z) { return std::conj(z); }},
        {314, [&](C z) { return c / std::conj(z); }},
        {315, [&](C z) { return c * z; }},
        {316, [&](C z) { return z + c; }},
        {317, [](C z) { return z * std::polar(1.0, 0.9); }},
        {318, [&](C z) { return (a * z + b) / (c * z + d); }},
        {319, [&](C z) { return -(d * z - b) / (c * z - a); }},
        {320, [](C z) { return std::sinh(z); }},
        {321, [](C z) { return std::cosh(z); }},
        {322, [](C z) { return std::tanh(z); }},
        {331, [&](C z) { return z + c / z; }},
    };
    for (const Case& k : cases) {
        for (Complex z : kPoints) {
            const Single s(evaluator, k.code, z);
            const C expected = k.map(Std(z));
            // Absolute near zero and relative for large images: z squared at 2.5 + 1.5i has
            // modulus 8.5, which allows an error of 9.5e-11.
            const double tolerance = 1e-11 * (1 + std::abs(expected));
            EXPECT_NEAR(s.w.real, expected.real(), tolerance) << k.code << " at " << z.real;
            EXPECT_NEAR(s.w.imag, expected.imag(), tolerance) << k.code << " at " << z.real;
        }
    }
}

// Each multi-valued map, evaluated at the start of a walk, gives a value on one of its
// branches: applying the forward map gives the point back.
TEST(TransformEvaluator, InversesUndoTheirForwardMaps)
{
    TransformEvaluator evaluator;
    evaluator.a = {0.4, 0.3};
    evaluator.b = {-1.0, 0.8};
    evaluator.c = {0.5, -1.5};
    const C a = Std(evaluator.a), b = Std(evaluator.b), c = Std(evaluator.c);
    // A row passes when forward(w) equals target(z). This accepts either branch, since w and -w
    // have the same square, and lets codes 305 and 306 take the root of an expression in z instead
    // of z itself.
    struct Case {
        long code;
        std::function<C(C w)> forward;
        std::function<C(C z)> target;
    };
    const auto same = [](C z) { return z; };
    const Case cases[] = {
        {303, [](C w) { return w * w; }, same},
        {304, [](C w) { return w * w * w; }, same},
        {305, [](C w) { return w * w; }, [&](C z) { return z * z + c; }},
        {306, [](C w) { return w * w; }, [&](C z) { return (z - a) * (z - b); }},
        {308, [](C w) { return std::exp(w); }, same},
        {323, [](C w) { return std::sin(w); }, same},
        {324, [](C w) { return std::cos(w); }, same},
        {325, [](C w) { return std::tan(w); }, same},
        {326, [](C w) { return std::sinh(w); }, same},
        {327, [](C w) { return std::cosh(w); }, same},
        {328, [](C w) { return std::tanh(w); }, same},
    };
    for (const Case& k : cases) {
        for (Complex z : kPoints) {
            const Single s(evaluator, k.code, z);
            const C expected = k.target(Std(z));
            const C back = k.forward(Std(s.w));
            // Wider than the 1e-11 used for the single-valued maps, which leaves room for the
            // error that a ten-digit 2pi brings into the arguments.
            EXPECT_LT(std::abs(back - expected), 1e-9 * (1 + std::abs(expected)))
                << k.code << " at " << z.real << "," << z.imag;
        }
    }
    // 329 and 330 are the two roots w of (w - z)^2 = z^2 - 1.
    for (long code : {329L, 330L}) {
        for (Complex z : kPoints) {
            const Single s(evaluator, code, z);
            const C zz = Std(z), w = Std(s.w);
            // std::norm is the squared modulus, so the tolerance grows like the z squared being
            // compared: at -3 + 0.2i it is 9.04, giving about 1e-8.
            EXPECT_LT(std::abs((w - zz) * (w - zz) - (zz * zz - 1.0)), 1e-9 * (1 + std::norm(zz)))
                << code;
        }
    }
}

TEST(TransformEvaluator, HiddenCodeIsTheOtherBranchOfItsNeighbour)
{
    TransformEvaluator evaluator;
    for (Complex z : kPoints) {
        // The two evaluations are seeded separately, and their sum is 2z only if both settle on
        // the same root. An error in that root cancels in the sum, so 1e-12 holds there, while the
        // comparison with std::sqrt needs 1e-9.
        const Single plus(evaluator, 329, z);
        const Single minus(evaluator, 330, z);
        // z + r and z - r with the same root r.
        EXPECT_NEAR(plus.w.real + minus.w.real, 2 * z.real, 1e-12);
        EXPECT_NEAR(plus.w.imag + minus.w.imag, 2 * z.imag, 1e-12);
        C root = std::sqrt(Std(z) * Std(z) - 1.0);
        // std::sqrt returns the root with non-negative real part, which may lie below the axis. At
        // 0.1 - 0.9i the radicand is -1.8 - 0.18i and its root about 0.067 - 1.343i, so the sign
        // is flipped to -0.067 + 1.343i.
        if (root.imag() < 0)
            root = -root; // the root in the upper half plane, as the system takes it
        // Arguments reduced with the ten-digit 2pi put roots below the axis off by ~1e-10.
        EXPECT_NEAR(minus.w.real, (Std(z) - root).real(), 1e-9);
        EXPECT_NEAR(minus.w.imag, (Std(z) - root).imag(), 1e-9);
    }
}

TEST(TransformEvaluator, ArcSineIsTheShiftedBranch)
{
    // 323 takes pi/2 + arccos z, that is pi - arcsin z for the usual principal values.
    TransformEvaluator evaluator;
    for (Complex z : kPoints) {
        const Single arcSin(evaluator, 323, z);
        const Single arcCos(evaluator, 324, z);
        // The constant is pi/2 cut to ten decimals, about 9.5e-11 short. With a tolerance of 1e-12
        // the evaluator has to add this same shortened value; a full-precision pi/2 on either side
        // alone would fail.
        EXPECT_NEAR(arcSin.w.real - arcCos.w.real, 1.5707963267, 1e-12);
        EXPECT_NEAR(arcSin.w.imag, arcCos.w.imag, 1e-12);
    }
}

TEST(TransformEvaluator, MobiusInverseUndoesMobius)
{
    struct Constants {
        Complex a, b, c, d;
    };
    // The default constants, an affine map with c = 0, and a map with b = 0. None of the points
    // below is a pole of any of them, so the forward image stays finite.
    const Constants sets[] = {
        {{1, 0}, {3, 0}, {1, 0}, {0, 1}},
        {{0.5, 2}, {-1, 0.25}, {0, 0}, {1, 0}},
        {{2, -1}, {0, 0}, {1.5, 0.5}, {-0.3, 0.7}},
    };
    const Complex points[] = {{0.5, 0.5}, {-2, 1}, {0.1, -3}, {4, 0}};
    for (const Constants& k : sets) {
        TransformEvaluator evaluator;
        evaluator.a = k.a;
        evaluator.b = k.b;
        evaluator.c = k.c;
        evaluator.d = k.d;
        for (Complex z : points) {
            const Single forward(evaluator, 318, z);
            // The forward image becomes the input. With the default constants, 4 goes to 7/(4 +
            // i), about 1.647 - 0.412i, and 319 brings that back to 4.
            const Single back(evaluator, 319, forward.w);
            EXPECT_NEAR(back.w.real, z.real, 1e-12 * (1 + std::abs(Std(z))));
            EXPECT_NEAR(back.w.imag, z.imag, 1e-12 * (1 + std::abs(Std(z))));
        }
    }
}

TEST(TransformEvaluator, StepAdviceThresholds)
{
    // The conjugate of a real number is itself, so the image is the input.
    struct Case {
        double before, after;
        int advice;
    };
    // The change is divided by the larger modulus. The rows fix the lower limit between 0.00795 (1
    // to 0.99205 gives 1) and 0.00843 (1 to 1.0085 gives 0), and the upper one between 0.048 (1 to
    // 0.952 gives 0) and 0.0521 (1 to 1.055 gives -1). With both moduli 0 there is nothing to
    // divide by, and the advice is 0.
    const Case cases[] = {
        {1, 1.005, 1},
        {1, 1.03, 0},
        {1, 1.06, -1},
        {1, 1, 1},
        {0, 0, 0},
        {1, 0.995, 1},
        {1, 0.97, 0},
        {1, 0.94, -1},
        {-2, -2.01, 1},
        {-2, -2.2, -1},
        {0, 1, -1},
        {1e6, 1.00001e6, 1},
        // Close to the thresholds, which are fractions of the larger of the two moduli.
        {1, 1.0075, 1},
        {1, 1.0085, 0},
        {1, 1.049, 0},
        {1, 1.055, -1},
        {1, 0.99205, 1},
        {1, 0.952, 0},
        // Moduli whose squares leave the range of doubles.
        {1e200, 1.005e200, 1},
        {1e200, 1.03e200, 0},
        {1e200, 1.06e200, -1},
        {-1e-200, -1.005e-200, 1},
        {1e-200, 1.03e-200, 0},
        {1e-200, 0.94e-200, -1},
        {0, 1e-200, -1},
        {1e300, 0, -1},
    };
    TransformEvaluator evaluator;
    for (const Case& c : cases) {
        Complex z = {c.after, 0};
        Complex w = {c.before, 0};
        // Filled in by hand without seeding, since code 313 neither reads nor changes the branch
        // state.
        Complex cutTrack = {0, 0}, innerTrack = {0, 0}, branch = {1, 0}, innerBranch = {1, 0};
        EXPECT_EQ(evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch,
                                       EntryOf(313)),
                  c.advice)
            << c.before << " -> " << c.after;
        EXPECT_EQ(w.real, c.after);
    }
}

TEST(TransformEvaluator, NonFiniteImagesGiveNoAdvice)
{
    TransformEvaluator evaluator;
    // b keeps its default of 3, so the numerators do not vanish at the poles: 318 at 0.5 gives 4/0
    // and 319 at 2 also gives 4/0, not 0/0.
    evaluator.a = {2, 0};
    evaluator.c = {1, 0};
    evaluator.d = {-0.5, 0};
    struct Case {
        long code;
        Complex z;
    };
    // Division by zero at 0, at the poles of the Moebius maps (-d/c and a/c) and at 1.
    const Case cases[] = {{312, {0, 0}},   {314, {0, 0}}, {331, {0, 0}},
                          {318, {0.5, 0}}, {319, {2, 0}}, {328, {1, 0}}};
    for (const Case& c : cases) {
        Complex z = c.z;
        // A finite previous image, so that the advice of 0 can only come from the new image being
        // non-finite.
        Complex w = {1, 1};
        Complex cutTrack = {0, 0}, innerTrack = {0, 0}, branch = {0, 0}, innerBranch = {1, 0};
        const int advice = evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch,
                                                &innerBranch, EntryOf(c.code));
        EXPECT_FALSE(std::isfinite(w.real) && std::isfinite(w.imag)) << c.code;
        EXPECT_EQ(advice, 0) << c.code;

        // The next sample is finite again; coming from a non-finite image it gets no advice
        // either.
        Complex next = {c.z.real + 0.25, 0.25};
        // w and the state carry over from the first call without a reset. The call must both
        // notice the non-finite previous image and replace it, so that one bad sample does not
        // spoil the rest of a walk.
        EXPECT_EQ(evaluator.TransformZ(&next, &w, &cutTrack, &innerTrack, &branch, &innerBranch,
                                       EntryOf(c.code)),
                  0)
            << c.code;
        EXPECT_TRUE(std::isfinite(w.real) && std::isfinite(w.imag)) << c.code;
    }
}

TEST(TransformEvaluator, UnknownCodeMapsNothing)
{
    TransformEvaluator evaluator;
    // The values just outside the range 301 to 331, and 0. The image becomes z itself, and the
    // advice is 0 although a step from 7 + 7i to 0.5 - 0.25i would otherwise be far over the upper
    // limit.
    for (long code : {0L, 300L, 332L}) {
        Complex z = {0.5, -0.25};
        Complex w = {7, 7};
        Complex cutTrack = {2, 2}, innerTrack = {3, 3}, branch = {4, 4}, innerBranch = {5, 5};
        EXPECT_EQ(evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch,
                                       EntryOf(code)),
                  0);
        EXPECT_EQ(w.real, 0.5);
        EXPECT_EQ(w.imag, -0.25);
        EXPECT_EQ(cutTrack.real, 2);
        EXPECT_EQ(innerTrack.real, 3);
        EXPECT_EQ(branch.real, 4);
        EXPECT_EQ(innerBranch.real, 5);
    }
}

TEST(TransformEvaluator, ChecksBeforeMapping)
{
    struct Case {
        long code;
        Complex a, b, c, d;
        MappingDriver driver;
        bool refused;
        const char* title;
        const char* text;
    };
    const Complex one = {1, 0}, zero = {0, 0};
    const auto domain = MappingDriver::kDomain;
    const auto image = MappingDriver::kImage;
    const char* rotationText = "a and b must be real, and b non-zero";
    // The rotation check is exact: an imaginary part of 1e-300 is refused, while a real b of
    // -1e-300 passes. The Moebius checks use a limit instead, where 1e-10 passes. It is not
    // applied to a sum, since parts of 5e-11 that add up to 1.5e-10 are still refused. Code 319
    // looks at a and c, the constants in its denominator, so d may be 0, and its wording depends
    // on the driver.
    const Case cases[] = {
        {317, {1, 0.5}, {3, 0}, one, one, domain, true, "a/b", rotationText},
        {317, {1, 0.5}, {3, 0}, one, one, image, true, "a/b", rotationText},
        {317, {1, 0}, {0, 0}, one, one, domain, true, "a/b", rotationText},
        {317, {1, 0}, {4, 1e-300}, one, one, image, true, "a/b", rotationText},
        {317, {1, 0}, {4, 0}, one, one, domain, false, nullptr, nullptr},
        {317, {0, 0}, {-1e-300, 0}, one, one, image, false, nullptr, nullptr},
        {318, one, one, zero, {1e-11, 0}, domain, true, "0-divide", "C = D = 0, can't divide"},
        {318, one, one, zero, zero, image, true, "0-divide", "C = D = 0, can't divide"},
        {318,
         one,
         one,
         {5e-11, 5e-11},
         {0, -5e-11},
         image,
         true,
         "0-divide",
         "C = D = 0, can't divide"},
        {318, one, one, zero, one, domain, false, nullptr, nullptr},
        {318, one, one, {1e-10, 0}, zero, domain, false, nullptr, nullptr},
        {319, zero, one, zero, one, domain, true, "0-divide", "C = A = 0, can't divide"},
        {319, {0, 1e-11}, one, {1e-11, 0}, one, image, true, "0-divide", "A = C = 0, can't divide"},
        {319, one, one, zero, one, image, false, nullptr, nullptr},
        {319, zero, one, one, zero, domain, false, nullptr, nullptr},
        {303, zero, zero, zero, zero, domain, false, nullptr, nullptr},
        {312, zero, zero, zero, zero, image, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TransformEvaluator evaluator;
        evaluator.a = c.a;
        evaluator.b = c.b;
        evaluator.c = c.c;
        evaluator.d = c.d;
        const TransformRefusal refusal = evaluator.CheckTransform(EntryOf(c.code), c.driver);
        EXPECT_EQ(refusal.refused, c.refused) << c.code << " a=" << c.a.real;
        // Title and text are compared for refusals only; what they hold after an accepted check is
        // left open.
        if (c.refused) {
            EXPECT_STREQ(refusal.title, c.title) << c.code;
            EXPECT_STREQ(refusal.text, c.text) << c.code;
        }
    }
}

TEST(TransformEvaluator, MobiusWithZeroCDividesByD)
{
    TransformEvaluator evaluator;
    evaluator.a = {2, 1};
    evaluator.b = {-1, 0.5};
    evaluator.c = {0, 0};
    // With d = 1 the denominator is 1, so the expected image is simply az + b.
    evaluator.d = {1, 0};
    ASSERT_FALSE(evaluator.CheckTransform(EntryOf(318), MappingDriver::kDomain).refused);
    for (Complex z : kPoints) {
        const Single s(evaluator, 318, z);
        const C expected = Std(evaluator.a) * Std(z) + Std(evaluator.b);
        EXPECT_NEAR(s.w.real, expected.real(), 1e-12);
        EXPECT_NEAR(s.w.imag, expected.imag(), 1e-12);
    }
}

TEST(TransformEvaluator, RotationIsDerivedOnlyWhenItsCheckPasses)
{
    TransformEvaluator evaluator;
    evaluator.a = {1, 0};
    evaluator.b = {4, 0};
    ASSERT_FALSE(evaluator.PrepareTransform(EntryOf(317), MappingDriver::kDomain).refused);
    // The angle is 2pi times a/b, here a quarter of the ten-digit 2pi.
    EXPECT_DOUBLE_EQ(evaluator.rotationAngle, 6.283185307 / 4);
    EXPECT_DOUBLE_EQ(evaluator.rotationCos, std::cos(6.283185307 / 4));
    EXPECT_DOUBLE_EQ(evaluator.rotationSin, std::sin(6.283185307 / 4));

    // A quarter turn, to within the rounding of the ten-digit 2pi.
    const Complex points[] = {{1, 0}, {0.5, -2}, {-3, 1}};
    for (Complex z : points) {
        const Single s(evaluator, 317, z);
        // Multiplying by i sends (x, y) to (-y, x), so 0.5 - 2i goes to 2 + 0.5i. The angle is
        // about 4.5e-11 short, which moves the farthest point by roughly 1.4e-10.
        EXPECT_NEAR(s.w.real, -z.imag, 1e-9);
        EXPECT_NEAR(s.w.imag, z.real, 1e-9);
    }

    // A refused rotation leaves the values of the last mapping in place.
    evaluator.a = {1, 0.5};
    EXPECT_TRUE(evaluator.PrepareTransform(EntryOf(317), MappingDriver::kImage).refused);
    EXPECT_DOUBLE_EQ(evaluator.rotationAngle, 6.283185307 / 4);

    // Other codes do not touch them.
    evaluator.a = {1, 0};
    // A different b makes an unwanted update visible: deriving the rotation again would give a
    // third of a turn, not the quarter still expected.
    evaluator.b = {3, 0};
    EXPECT_FALSE(evaluator.PrepareTransform(EntryOf(318), MappingDriver::kImage).refused);
    EXPECT_DOUBLE_EQ(evaluator.rotationAngle, 6.283185307 / 4);

    evaluator.a = {-1, 0};
    evaluator.b = {8, 0};
    // Called directly, with no check in front of it. A negative a turns the other way, so -1/8
    // gives about -0.785.
    evaluator.DeriveRotation();
    EXPECT_DOUBLE_EQ(evaluator.rotationAngle, -6.283185307 / 8);
    EXPECT_DOUBLE_EQ(evaluator.rotationSin, std::sin(-6.283185307 / 8));
}

TEST(TransformEvaluator, StatelessCodesLeaveTheBranchStateAlone)
{
    TransformEvaluator evaluator;
    for (long code : {301L, 302L, 307L, 309L, 310L, 311L, 312L, 313L, 314L, 315L, 316L, 317L, 318L,
                      319L, 320L, 321L, 322L, 331L}) {
        Complex z = {1.5, -0.5}; // below the positive real axis, against tracks above it
        Complex w = {0, 0};
        // Four different values, so a swap between the state variables would show up as well as an
        // overwrite.
        Complex cutTrack = {2, 1}, innerTrack = {3, 1}, branch = {4, 1}, innerBranch = {5, 1};
        evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch, EntryOf(code));
        const Complex after[] = {cutTrack, innerTrack, branch, innerBranch};
        const Complex before[] = {{2, 1}, {3, 1}, {4, 1}, {5, 1}};
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(after[i].real, before[i].real) << code;
            EXPECT_EQ(after[i].imag, before[i].imag) << code;
        }
    }
}

TEST(TransformEvaluator, SeedsSeeNoCrossingAtTheFirstSample)
{
    // Start points on both sides of every cut, including exactly on the positive real axis.
    TransformEvaluator evaluator;
    // The second and third points are only 2e-7 apart but on opposite sides of the positive real
    // axis. A seed that did not match the side of its own point would make the first call look
    // like a crossing.
    const Complex starts[] = {{2, 0}, {2, -1e-7}, {2, 1e-7}, {0.5, 0}, {-0.5, 0.3}, {0.2, -1.4}};
    for (long code = 301; code <= 331; code++) {
        for (Complex z : starts) {
            Complex cutTrack, innerTrack, branch, innerBranch;
            evaluator.SeedBranchState(EntryOf(code), &z, &cutTrack, &innerTrack, &branch,
                                      &innerBranch);
            // Copied before TransformZ, which updates the state in place. Only the two branches
            // are compared with this copy; the tracks may move with the sample.
            const Complex seeded[] = {cutTrack, innerTrack, branch, innerBranch};
            Complex w = {0, 0};
            evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch,
                                 EntryOf(code));
            // The branches and the crossing report are unchanged by the first sample.
            EXPECT_EQ(branch.real, seeded[2].real) << code << " at " << z.imag;
            EXPECT_EQ(branch.imag, seeded[2].imag) << code << " at " << z.imag;
            EXPECT_EQ(innerBranch.real, seeded[3].real) << code << " at " << z.imag;
            // For these three codes the real part of innerTrack carries the crossing report, and 0
            // means that no crossing was seen.
            if (code == 308 || code == 325 || code == 328) {
                EXPECT_EQ(innerTrack.real, 0) << code;
            }
        }
    }
}
