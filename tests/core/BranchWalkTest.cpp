#include "../support/CatalogueEntry.h"
#include "core/TransformEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace {

using C = std::complex<double>;

constexpr double kTwoPi = 6.283185307;
const double kTruePi = std::acos(-1.0);

C Std(const Complex& z)
{
    return {z.real, z.imag};
}

Complex Polar(Complex centre, double radius, double angle)
{
    return {centre.real + radius * std::cos(angle), centre.imag + radius * std::sin(angle)};
}

// A walk as a driver makes it: the branch state is seeded at the first point and then handed
// to the evaluator for every sample in order.
class Walk {
public:
    Walk(TransformEvaluator& evaluator, long code, Complex start)
        : fEvaluator(evaluator), fCode(code)
    {
        fEvaluator.SeedBranchState(EntryOf(code), &start, &cutTrack, &innerTrack, &branch,
                                   &innerBranch);
        Step(start);
    }

    int Step(Complex z)
    {
        return fEvaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch,
                                     EntryOf(fCode));
    }

    Complex w = {0, 0};
    Complex cutTrack, innerTrack, branch, innerBranch;

private:
    TransformEvaluator& fEvaluator;
    long fCode;
};

struct Loop {
    Complex centre;
    double radius;
    double turns; // negative: clockwise
    const char* encloses;
};

// Loops around different sets of the maps' branch points (0, 1, -1, i, -i, and 3 for 306).
const Loop kLoops[] = {
    {{0.1, 0.1}, 2.2, 3, "all"},   {{0.1, 0.1}, 2.2, -2, "all, clockwise"},
    {{0.9, 0.05}, 0.6, 2, "1"},    {{-1.1, 0.2}, 0.5, -1, "-1"},
    {{0.05, 1.05}, 0.4, 1, "i"},   {{0.05, -1.05}, 0.45, 2, "-i"},
    {{0.3, 0.2}, 0.45, 1, "0"},    {{2.8, 0.2}, 0.5, 1, "3 only"},
    {{1.8, -1.8}, 0.5, 1, "none"},
};

} // namespace

// Along every loop, each multi-valued map gives images that change smoothly from sample to
// sample, and each image lies on some branch: the forward map gives the point back. A wrong
// branch rule shows as a jump, a wrong formula as a point that does not come back.
TEST(BranchWalk, ImagesAreContinuousAndOnABranch)
{
    TransformEvaluator evaluator;
    evaluator.a = {1, 0};
    evaluator.b = {3, 0};
    evaluator.c = {-1, 0.4};
    const C a = Std(evaluator.a), b = Std(evaluator.b), c = Std(evaluator.c);
    struct Case {
        long code;
        std::function<C(C w, C z)> residual;
    };
    const Case cases[] = {
        {303, [](C w, C z) { return w * w - z; }},
        {304, [](C w, C z) { return w * w * w - z; }},
        {305, [&](C w, C z) { return w * w - (z * z + c); }},
        {306, [&](C w, C z) { return w * w - (z - a) * (z - b); }},
        {308, [](C w, C z) { return std::exp(w) - z; }},
        {323, [](C w, C z) { return std::sin(w) - z; }},
        {324, [](C w, C z) { return std::cos(w) - z; }},
        {325, [](C w, C z) { return std::tan(w) - z; }},
        {326, [](C w, C z) { return std::sinh(w) - z; }},
        {327, [](C w, C z) { return std::cosh(w) - z; }},
        {328, [](C w, C z) { return std::tanh(w) - z; }},
        {329, [](C w, C z) { return (w - z) * (w - z) - (z * z - 1.0); }},
        {330, [](C w, C z) { return (w - z) * (w - z) - (z * z - 1.0); }},
    };
    const int perTurn = 3000;
    for (const Case& k : cases) {
        for (const Loop& loop : kLoops) {
            const double start = 0.05;
            Walk walk(evaluator, k.code, Polar(loop.centre, loop.radius, start));
            const int samples = static_cast<int>(std::fabs(loop.turns) * perTurn);
            const double step = (loop.turns > 0 ? 1 : -1) * 2 * kTruePi / perTurn;
            double largestJump = 0;
            double largestResidual = 0;
            for (int i = 1; i <= samples; i++) {
                const Complex z = Polar(loop.centre, loop.radius, start + step * i);
                const Complex before = walk.w;
                walk.Step(z);
                // The crossing report of 308, 325 and 328 is the caller's to clear.
                if (k.code == 308 || k.code == 325 || k.code == 328)
                    walk.innerTrack.real = 0;
                largestJump = std::max(largestJump, std::abs(Std(walk.w) - Std(before)));
                const C zz = Std(z);
                largestResidual = std::max(largestResidual, std::abs(k.residual(Std(walk.w), zz)) /
                                                                (1 + std::norm(zz)));
            }
            EXPECT_LT(largestJump, 0.05) << k.code << " around " << loop.encloses;
            EXPECT_LT(largestResidual, 1e-8) << k.code << " around " << loop.encloses;
        }
    }
}

TEST(BranchWalk, SquareRootThroughTheCut)
{
    // z = 4 e^(i theta), theta from -0.5 to 0.5: the images go on through -2 instead of
    // jumping to +2 where z reaches the positive real axis.
    TransformEvaluator evaluator;
    const Complex start = Polar({0, 0}, 4, -0.5);
    Walk walk(evaluator, 303, start);
    EXPECT_NEAR(walk.w.real, -1.9378, 1e-3);
    EXPECT_NEAR(walk.w.imag, 0.4948, 1e-3);
    EXPECT_EQ(walk.branch.real, 1);
    for (int k = 1; k <= 10; k++) {
        const double theta = (k - 5) / 10.0;
        const Complex before = walk.w;
        walk.Step(Polar({0, 0}, 4, theta));
        EXPECT_LT(std::abs(Std(walk.w) - Std(before)), 0.25) << theta;
        EXPECT_LT(walk.w.real, -1.9) << theta;
        if (theta == 0) {
            // Zero counts as an upper-half value: this sample is the crossing.
            EXPECT_NEAR(walk.w.real, -2, 1e-12);
            EXPECT_NEAR(walk.w.imag, 0, 1e-9);
            EXPECT_EQ(walk.branch.real, -1);
        }
        EXPECT_EQ(walk.branch.real, theta < 0 ? 1 : -1) << theta;
        EXPECT_EQ(walk.branch.imag, 0);
    }
    EXPECT_NEAR(walk.w.real, -1.9378, 1e-3);
    EXPECT_NEAR(walk.w.imag, -0.4948, 1e-3);

    // And back again: the downward crossing restores the principal branch.
    for (int k = 9; k >= 0; k--)
        walk.Step(Polar({0, 0}, 4, (k - 5) / 10.0));
    EXPECT_EQ(walk.branch.real, 1);
    EXPECT_NEAR(walk.w.real, -1.9378, 1e-3);
    EXPECT_NEAR(walk.w.imag, 0.4948, 1e-3);
}

TEST(BranchWalk, CubeRootThroughTheCut)
{
    // As for the square root: the sample exactly on the positive real axis is the upward
    // crossing, and the branch moves by omega there, not a sample later.
    TransformEvaluator evaluator;
    Walk walk(evaluator, 304, Polar({0, 0}, 8, -0.5));
    for (int k = 1; k <= 10; k++) {
        const double theta = (k - 5) / 10.0;
        const Complex before = walk.w;
        walk.Step(Polar({0, 0}, 8, theta));
        EXPECT_LT(std::abs(Std(walk.w) - Std(before)), 0.25) << theta;
        EXPECT_EQ(walk.branch.real, theta < 0 ? 1 : -0.5) << theta;
        EXPECT_EQ(walk.branch.imag, theta < 0 ? 0 : 0.866025404) << theta;
    }
    // The image continues the root at argument 2pi/3, past it.
    EXPECT_NEAR(std::arg(Std(walk.w)), 2 * kTruePi / 3 + 0.5 / 3, 1e-8);
    EXPECT_NEAR(std::abs(Std(walk.w)), 2, 1e-8);

    // The downward crossing divides by omega again.
    for (int k = 9; k >= 0; k--)
        walk.Step(Polar({0, 0}, 8, (k - 5) / 10.0));
    EXPECT_NEAR(walk.branch.real, 1, 1e-9);
    EXPECT_NEAR(walk.branch.imag, 0, 1e-9);
}

TEST(BranchWalk, LogarithmOnceAroundTheUnitCircle)
{
    TransformEvaluator evaluator;
    const int samples = 400;
    const double first = 0.1;
    Walk walk(evaluator, 308, Polar({0, 0}, 1, first));
    EXPECT_NEAR(walk.w.imag, 0.1, 1e-12);
    int reports = 0;
    for (int i = 1; i <= samples; i++) {
        const double angle = first + 2 * kTruePi * i / samples;
        const double before = walk.w.imag;
        walk.Step(Polar({0, 0}, 1, angle));
        EXPECT_GT(walk.w.imag, before) << i;
        EXPECT_LT(walk.w.imag - before, 0.02) << i;
        EXPECT_NEAR(walk.w.real, 0, 1e-12);
        if (walk.innerTrack.real != 0) {
            // The crossing: one period more, reported as upward.
            EXPECT_EQ(walk.innerTrack.real, 1);
            EXPECT_EQ(walk.branch.imag, kTwoPi);
            reports++;
            walk.innerTrack.real = 0;
        }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_NEAR(walk.w.imag, 0.1 + kTwoPi, 1e-9);
    EXPECT_EQ(walk.branch.real, 0);

    // Clockwise back to the start: the downward crossing takes the period off again.
    for (int i = samples - 1; i >= 0; i--)
        walk.Step(Polar({0, 0}, 1, first + 2 * kTruePi * i / samples));
    EXPECT_EQ(walk.innerTrack.real, -1);
    EXPECT_EQ(walk.branch.imag, 0);
    EXPECT_NEAR(walk.w.imag, 0.1, 1e-9);
}

TEST(BranchWalk, CubeRootTurns)
{
    const Complex omega = {-0.5, 0.866025404};
    struct Case {
        double turns;
        Complex branch; // expected after the walk
    };
    const Case cases[] = {
        {1, omega},   {2, {-0.5, -0.866025404}},
        {3, {1, 0}},  {-1, {-0.5, -0.866025404}}, // clockwise: divided by omega
        {-3, {1, 0}},
    };
    TransformEvaluator evaluator;
    for (const Case& c : cases) {
        const int perTurn = 500;
        Walk walk(evaluator, 304, Polar({0, 0}, 2, 0.05));
        const int samples = static_cast<int>(std::fabs(c.turns)) * perTurn;
        const double step = (c.turns > 0 ? 1 : -1) * 2 * kTruePi / perTurn;
        for (int i = 1; i <= samples; i++)
            walk.Step(Polar({0, 0}, 2, 0.05 + step * i));
        EXPECT_NEAR(walk.branch.real, c.branch.real, 1e-8) << c.turns;
        EXPECT_NEAR(walk.branch.imag, c.branch.imag, 1e-8) << c.turns;
        // The image has turned by the same factor from where it started.
        Complex start = Polar({0, 0}, 2, 0.05);
        Complex principal;
        ComplexCbrt(&start, &principal);
        const C expected = Std(principal) * Std(c.branch);
        EXPECT_NEAR(walk.w.real, expected.real(), 1e-7) << c.turns;
        EXPECT_NEAR(walk.w.imag, expected.imag(), 1e-7) << c.turns;
    }
}

TEST(BranchWalk, ClosedLoopsEndOnTheExpectedSheet)
{
    // After whole turns, how far the image has moved from where it began: a multiple of the
    // period for the logarithms, a sign for the roots, nothing when the loop holds no branch
    // point (or, for the inverse functions, both of a pair).
    struct Case {
        long code;
        Loop loop;
        C shift;       // w(end) - w(start), for the logarithm-type codes
        double factor; // w(end) / w(start), for the root-type codes; 0 when unused
    };
    const double pi = 3.1415926535;
    const Case cases[] = {
        {308, {{0.2, 0.1}, 1.5, 1, ""}, {0, kTwoPi}, 0},
        {308, {{0.2, 0.1}, 1.5, -2, ""}, {0, -2 * kTwoPi}, 0},
        {308, {{2, 0.1}, 0.5, 1, ""}, {0, 0}, 0},
        {325, {{0.05, 1.05}, 0.4, 1, ""}, {pi, 0}, 0},
        // Round the pole of the operand the operand winds the other way.
        {325, {{0.05, -1.05}, 0.4, 1, ""}, {-pi, 0}, 0},
        {328, {{0.9, 0.05}, 0.4, 1, ""}, {0, -pi}, 0},
        {328, {{-1.1, 0.05}, 0.4, 1, ""}, {0, pi}, 0},
        {303, {{0.2, 0.1}, 1.5, 1, ""}, {}, -1},
        {303, {{0.2, 0.1}, 1.5, 2, ""}, {}, 1},
        {306, {{0.9, 0.1}, 0.5, 1, ""}, {}, -1},
        {306, {{2, 0.1}, 3, 1, ""}, {}, 1},
        {329, {{0.9, 0.1}, 0.5, 1, ""}, {}, 0},
    };
    TransformEvaluator evaluator;
    for (const Case& k : cases) {
        const int perTurn = 2000;
        const Complex first = Polar(k.loop.centre, k.loop.radius, 0.05);
        Walk walk(evaluator, k.code, first);
        const Complex begin = walk.w;
        const int samples = static_cast<int>(std::fabs(k.loop.turns)) * perTurn;
        const double step = (k.loop.turns > 0 ? 1 : -1) * 2 * kTruePi / perTurn;
        for (int i = 1; i <= samples; i++) {
            walk.Step(Polar(k.loop.centre, k.loop.radius, 0.05 + step * i));
            if (k.code == 308 || k.code == 325 || k.code == 328)
                walk.innerTrack.real = 0;
        }
        if (k.code == 329) {
            // Around the one branch point 1 the image ends on the other root.
            const C z = Std(first);
            const C other = 2.0 * z - Std(begin);
            EXPECT_NEAR(walk.w.real, other.real(), 1e-6);
            EXPECT_NEAR(walk.w.imag, other.imag(), 1e-6);
        } else if (k.factor != 0) {
            EXPECT_NEAR(walk.w.real, k.factor * begin.real, 1e-6) << k.code;
            EXPECT_NEAR(walk.w.imag, k.factor * begin.imag, 1e-6) << k.code;
        } else {
            EXPECT_NEAR(walk.w.real - begin.real, k.shift.real(), 1e-6)
                << k.code << " centre " << k.loop.centre.real << "," << k.loop.centre.imag;
            EXPECT_NEAR(walk.w.imag - begin.imag, k.shift.imag(), 1e-6)
                << k.code << " centre " << k.loop.centre.real << "," << k.loop.centre.imag;
        }
    }
}

TEST(BranchWalk, OnlyTheRealPartOfABranchSignTurns)
{
    // The callers keep the imaginary parts of the signs at 0; the evaluator negates only the
    // real part, whatever the imaginary part holds.
    TransformEvaluator evaluator;
    Complex cutTrack = {4, -1}, innerTrack = {0, 0}, branch = {1, 0.25}, innerBranch = {1, 0};
    Complex z = {4, 0};
    Complex w = {0, 0};
    evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch, EntryOf(303));
    EXPECT_EQ(branch.real, -1);
    EXPECT_EQ(branch.imag, 0.25);
    // The image is the root times the old sign, negated: -(2 (1 + 0.25i)).
    EXPECT_NEAR(w.real, -2, 1e-12);
    EXPECT_NEAR(w.imag, -0.5, 1e-12);
}
