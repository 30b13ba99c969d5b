// The cost of a formula against the catalogue map it writes, per sample of a walk of 8000
// points, and the cost of parsing a formula.
//
//   Catalogue/i:    TransformZ of the map's code along the walk, its branch rule included;
//   ByFormula/i:    Formula::Map of the formula that writes the map along the same walk, every
//                   node following its branch;
//   Parse/i:        FormulaParser::Parse of one of the formulas below;
//   ParseLong/s/n:  FormulaParser::Parse of a text of n characters in one of the shapes below
//                   that once took the reader past its stack or quadratic time (a sum of z,
//                   functions without parentheses, a run of letters, implicit products,
//                   blanks before a z), up to and past the longest text it reads.
//
// Budgets: a formula at most 2 times its catalogue map per sample (compare the items per
// second of the pair), a parse within 50 microseconds, and a long text read or refused
// within 1 millisecond, in time that grows at most in proportion to its length. On a shared machine
// compare the best of interleaved repetitions:
//   bench_formula --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "core/FormulaParser.h"
#include "core/TransformCatalogue.h"
#include "core/TransformEvaluator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kSamples = 8000;

struct Writing {
    long code;
    const char* formula;
};

constexpr Writing kWritings[] = {
    {301, "z^2"},         {303, "sqrt(z)"}, {304, "cbrt(z)"},
    {305, "sqrt(z^2+c)"}, {307, "exp(z)"},  {308, "log(z)"},
    {309, "sin(z)"},      {312, "c/z"},     {318, "(a*z+b)/(c*z+d)"},
    {323, "asin(z)"},     {325, "atan(z)"}, {329, "z + sqrt(z^2 - 1)"},
    {331, "z + c/z"},
};

constexpr const char* kParsed[] = {
    "z^2",
    "sin(z)^2 + c/z",
    "sqrt(log z)",
    "(a*z+b)/(c*z+d) + 3(z+1)^(1/3) - asinh(2z conj z) / tan(pi z + e)",
};

// A circle about the branch points and poles near the origin, so that the multi-valued maps
// cross their cuts on the way.
const std::vector<Complex>& WalkPoints()
{
    static const std::vector<Complex> points = [] {
        std::vector<Complex> p(kSamples);
        for (int i = 0; i < kSamples; i++) {
            const double angle = 0.05 + 2 * M_PI * i / kSamples;
            p[i] = {0.1 + 1.7 * std::cos(angle), 0.05 + 1.7 * std::sin(angle)};
        }
        return p;
    }();
    return points;
}

void Catalogue(benchmark::State& state)
{
    const long code = kWritings[state.range(0)].code;
    const TransformEvaluator evaluator;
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
            innerTrack.real = 0;
        }
        benchmark::DoNotOptimize(advice);
        benchmark::DoNotOptimize(w);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.SetLabel(kWritings[state.range(0)].formula);
}

void ByFormula(benchmark::State& state)
{
    const FormulaParser::Result parsed = FormulaParser::Parse(kWritings[state.range(0)].formula);
    const TransformEvaluator evaluator;
    const std::vector<Complex>& points = WalkPoints();
    FormulaBranches branches;
    for (auto _ : state) {
        Complex w = {0, 0};
        parsed.formula.Seed(evaluator, points[0], {}, &branches);
        int advice = 0;
        for (const Complex& point : points)
            advice += parsed.formula.Map(evaluator, point, &w, &branches);
        benchmark::DoNotOptimize(advice);
        benchmark::DoNotOptimize(w);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.SetLabel(kWritings[state.range(0)].formula);
}

void Parse(benchmark::State& state)
{
    const char* text = kParsed[state.range(0)];
    for (auto _ : state) {
        FormulaParser::Result parsed = FormulaParser::Parse(text);
        benchmark::DoNotOptimize(parsed.ok);
    }
    state.SetLabel(text);
}

constexpr const char* kShapes[] = {"z+", "sin ", "z", "2z ", " "};

void ParseLong(benchmark::State& state)
{
    const std::string piece = kShapes[state.range(0)];
    std::string text;
    while (text.size() + piece.size() < static_cast<size_t>(state.range(1)))
        text += piece;
    text += "z";
    for (auto _ : state) {
        FormulaParser::Result parsed = FormulaParser::Parse(text);
        benchmark::DoNotOptimize(parsed.ok);
    }
    state.SetLabel("\"" + piece + "\" " + std::to_string(text.size()));
}

} // namespace

BENCHMARK(Catalogue)->DenseRange(0, std::size(kWritings) - 1);
BENCHMARK(ByFormula)->DenseRange(0, std::size(kWritings) - 1);
BENCHMARK(Parse)->DenseRange(0, std::size(kParsed) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseLong)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kShapes) - 1, 1),
                   {1000, 10000, 128000}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
