// Samples per second of the evaluator for every transform code along a walk of 8000 points,
// against the same per-sample work written directly with std::complex and the same libm
// calls (sqrt, atan2, log, exp, cos, sin, cbrt, sinh, cosh): the map, its branch rule and the
// step advice. The budget is 1.5 times the direct cost.
//
// On a shared machine single runs vary by a factor of two; compare the best of several
// interleaved repetitions of the pair instead:
//   bench_evaluator --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true

#include "core/TransformCatalogue.h"
#include "core/TransformEvaluator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <string>
#include <utility>
#include <vector>

namespace {

using C = std::complex<double>;

constexpr int kSamples = 8000;
constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.1415926535;
constexpr double kHalfPi = 1.5707963267;

// A circle that holds every branch point and pole of the catalogue's maps near the origin
// (0, 1, -1, i, -i), so that the multi-valued maps cross their cuts on the way.
const std::vector<Complex>& WalkPoints()
{
    static const std::vector<Complex> points = [] {
        std::vector<Complex> p(kSamples);
        for (int i = 0; i < kSamples; i++) {
            const double angle = 0.05 + 2 * 3.141592653589793 * i / kSamples;
            p[i] = {0.1 + 1.7 * std::cos(angle), 0.05 + 1.7 * std::sin(angle)};
        }
        return p;
    }();
    return points;
}

TransformEvaluator Constants()
{
    TransformEvaluator evaluator;
    evaluator.a = {0.7, 0};
    evaluator.b = {2.5, 0};
    evaluator.c = {0.8, 0.3};
    evaluator.d = {0.2, 1.1};
    evaluator.DeriveRotation();
    return evaluator;
}

void BM_TransformZ(benchmark::State& state, long code)
{
    TransformEvaluator evaluator = Constants();
    const std::vector<Complex>& points = WalkPoints();
    const TransformEntry* entry = TransformCatalogue::Find(code);
    for (auto _ : state) {
        Complex z = points[0];
        Complex w = {0, 0};
        Complex cutTrack, innerTrack, branch, innerBranch;
        evaluator.SeedBranchState(entry, &z, &cutTrack, &innerTrack, &branch, &innerBranch);
        int advice = 0;
        for (const Complex& point : points) {
            z = point;
            advice +=
                evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch, entry);
            // The drivers clear the crossing report after every sample.
            if (code == 308 || code == 325 || code == 328)
                innerTrack.real = 0;
        }
        benchmark::DoNotOptimize(advice);
        benchmark::DoNotOptimize(w);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

// The direct form: the formulas as a programmer would write them with std::complex, in the
// same [0, 2pi) convention and with the same real libm calls.
struct Direct {
    C a, b, c, d, turn;
    C w, cutTrack, innerTrack, branch, innerBranch;

    static double Modulus(C z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

    static double Arg(C z)
    {
        const double t = std::atan2(z.imag(), z.real());
        return t < 0 ? t + kTwoPi : t;
    }

    static C Log(C z)
    {
        const double r = Modulus(z);
        return {r > 1e-30 ? std::log(r) : -70.0, Arg(z)};
    }

    static C Sqrt(C z)
    {
        const double h = 0.5 * Arg(z);
        return std::sqrt(Modulus(z)) * C(std::cos(h), std::sin(h));
    }

    static C Cbrt(C z)
    {
        const double t = Arg(z) / 3.0;
        return std::cbrt(Modulus(z)) * C(std::cos(t), std::sin(t));
    }

    static bool Crosses(C v, C p) { return v.real() > 0 && ((v.imag() >= 0) != (p.imag() >= 0)); }

    // Returns +1 or -1 on a crossing of the watched operand t, 0 otherwise.
    int Track(C t)
    {
        int crossing = 0;
        if (Crosses(t, cutTrack))
            crossing = t.imag() >= 0 ? 1 : -1;
        cutTrack = t;
        return crossing;
    }

    // Moves the offset by one period on a crossing and reports the crossing's direction.
    void Report(int crossing, C* offset, C period)
    {
        if (crossing != 0) {
            *offset += static_cast<double>(crossing) * period;
            innerTrack = C(crossing, innerTrack.imag());
        }
    }

    C Root(C s, C* sign)
    {
        C out = Sqrt(s) * *sign;
        if (Crosses(s, cutTrack)) {
            *sign = C(-sign->real(), sign->imag());
            out = -out;
        }
        cutTrack = s;
        return out;
    }

    C InnerSum(C z, C s)
    {
        if (Crosses(s, innerTrack))
            innerBranch = C(-innerBranch.real(), innerBranch.imag());
        innerTrack = s;
        return z + Sqrt(s) * innerBranch;
    }

    // Forced inline so that, with the code a constant, only that case's work remains.
    [[gnu::always_inline]] inline int Step(long code, C z)
    {
        C out;
        switch (code) {
        case 301:
            out = z * z;
            break;
        case 302:
            out = z * (z * z);
            break;
        case 303:
            out = Root(z, &branch);
            break;
        case 304: {
            const C omega(-0.5, 0.866025404);
            out = Cbrt(z) * branch;
            if (z.real() > 0 && cutTrack.imag() < 0 && z.imag() >= 0) {
                branch = omega * branch;
                out = omega * out;
            } else if (z.real() > 0 && cutTrack.imag() >= 0 && z.imag() < 0) {
                branch = branch / omega;
                out = out / omega;
            }
            cutTrack = z;
            break;
        }
        case 305:
            out = Root(z * z + c, &branch);
            break;
        case 306:
            out = Root((z - a) * (z - b), &branch);
            break;
        case 307:
            out = std::exp(z.real()) * C(std::cos(z.imag()), std::sin(z.imag()));
            break;
        case 308:
            out = Log(z);
            Report(Track(z), &branch, C(0, kTwoPi));
            out += branch;
            break;
        case 309: {
            const double p = std::exp(z.imag()), q = 1 / p;
            out = C(std::sin(z.real()) * 0.5 * (p + q), std::cos(z.real()) * 0.5 * (p - q));
            break;
        }
        case 310: {
            const double p = std::exp(z.imag()), q = 1 / p;
            out = C(std::cos(z.real()) * 0.5 * (p + q), std::sin(z.real()) * -0.5 * (p - q));
            break;
        }
        case 311: {
            const double x2 = 2 * z.real();
            if (std::fabs(z.imag()) < 1e-10) {
                out = C(std::sin(x2) / (std::cos(x2) + 1), 0);
            } else {
                const double p = std::exp(2 * z.imag()), q = 1 / p;
                out = C(std::sin(x2), 0.5 * (p - q)) / (0.5 * (p + q) + std::cos(x2));
            }
            break;
        }
        case 312:
            out = c / z;
            break;
        case 313:
            out = std::conj(z);
            break;
        case 314:
            out = c / std::conj(z);
            break;
        case 315:
            out = z * c;
            break;
        case 316:
            out = z + c;
            break;
        case 317:
            out = z * turn;
            break;
        case 318:
            out = (z * a + b) / (z * c + d);
            break;
        case 319:
            out = -((z * d - b) / (z * c - a));
            break;
        case 320:
            out = C(std::sinh(z.real()) * std::cos(z.imag()),
                    std::cosh(z.real()) * std::sin(z.imag()));
            break;
        case 321:
            out = C(std::cosh(z.real()) * std::cos(z.imag()),
                    std::sinh(z.real()) * std::sin(z.imag()));
            break;
        case 322:
            out = C(std::sinh(z.real()) * std::cos(z.imag()),
                    std::cosh(z.real()) * std::sin(z.imag())) /
                  C(std::cosh(z.real()) * std::cos(z.imag()),
                    std::sinh(z.real()) * std::sin(z.imag()));
            break;
        case 323:
        case 324: {
            const C t = InnerSum(z, z * z - 1.0);
            branch += C(Track(t) * kTwoPi, 0);
            const C l = Log(t);
            out = C((code == 323 ? kHalfPi : 0) + l.imag(), -l.real()) + branch;
            break;
        }
        case 325: {
            const C t = C(-z.real(), 1 - z.imag()) / C(z.real(), 1 + z.imag());
            Report(Track(t), &branch, C(kPi, 0));
            const C l = Log(t);
            out = C(0.5 * l.imag(), -0.5 * l.real()) + branch;
            break;
        }
        case 326:
        case 327: {
            const C t = InnerSum(z, z * z + (code == 326 ? 1.0 : -1.0));
            branch += C(0, Track(t) * kTwoPi);
            out = Log(t) + branch;
            break;
        }
        case 328: {
            const C t = C(1 + z.real(), z.imag()) / C(1 - z.real(), -z.imag());
            Report(Track(t), &branch, C(0, kPi));
            out = 0.5 * Log(t) + branch;
            break;
        }
        case 329:
            out = z + Root(z * z - 1.0, &innerBranch);
            break;
        case 330:
            out = z - Root(z * z - 1.0, &innerBranch);
            break;
        case 331:
            out = z + c / z;
            break;
        }
        const double moved = Modulus(w - out);
        const double scale = std::max(Modulus(w), Modulus(out));
        w = out;
        return moved < 0.008 * scale ? 1 : moved > 0.05 * scale ? -1 : 0;
    }
};

template <long code> void BM_Direct(benchmark::State& state)
{
    const TransformEvaluator evaluator = Constants();
    const std::vector<Complex>& points = WalkPoints();
    const TransformEntry* entry = TransformCatalogue::Find(code);
    for (auto _ : state) {
        // The same start state as the evaluator's walk, seeded the same way.
        Complex z0 = points[0];
        Complex cutTrack, innerTrack, branch, innerBranch;
        evaluator.SeedBranchState(entry, &z0, &cutTrack, &innerTrack, &branch, &innerBranch);
        Direct direct{{evaluator.a.real, evaluator.a.imag},
                      {evaluator.b.real, evaluator.b.imag},
                      {evaluator.c.real, evaluator.c.imag},
                      {evaluator.d.real, evaluator.d.imag},
                      {evaluator.rotationCos, evaluator.rotationSin},
                      {0, 0},
                      {cutTrack.real, cutTrack.imag},
                      {innerTrack.real, innerTrack.imag},
                      {branch.real, branch.imag},
                      {innerBranch.real, innerBranch.imag}};
        int advice = 0;
        for (const Complex& point : points) {
            advice += direct.Step(code, C(point.real, point.imag));
            if (code == 308 || code == 325 || code == 328)
                direct.innerTrack = C(0, direct.innerTrack.imag());
        }
        benchmark::DoNotOptimize(advice);
        benchmark::DoNotOptimize(direct.w);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

// The two forms of each code side by side, the direct one compiled for its code alone.
template <long... offsets> void RegisterAll(std::integer_sequence<long, offsets...>)
{
    (
        [] {
            const long code = 301 + offsets;
            benchmark::RegisterBenchmark(("BM_TransformZ/" + std::to_string(code)).c_str(),
                                         BM_TransformZ, code);
            benchmark::RegisterBenchmark(("BM_Direct/" + std::to_string(code)).c_str(),
                                         BM_Direct<301 + offsets>);
        }(),
        ...);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll(std::make_integer_sequence<long, 31>());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
