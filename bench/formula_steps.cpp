// A formula's step on a large image against the catalogue map it writes: the image is that of
// the circle |z - 1| = 1.00001 after ten square roots (777,217 samples), as
//   vordane-render --circle 1,0,1.00001 sqrt sqrt sqrt sqrt sqrt sqrt sqrt sqrt sqrt sqrt MAP
// maps it, and one step of MAP maps it again, record, plan and outside included.
//
//   ImageStep/Catalogue/i: MapImage by the map's code;
//   ImageStep/Formula/i:   MapImage by the formula that writes it: the principal walk, the
//                          test for a pole inside the image, and the walks of any other sheet.
//
// Budget: a formula's step at most 1.5 times its catalogue map's step (compare the times of
// each pair). On a shared machine compare the best of interleaved repetitions:
//   bench_formula_steps --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "core/DomainShape.h"
#include "core/FormulaParser.h"
#include "core/ImageMapping.h"
#include "core/TransformEvaluator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// The renderer's plane view: 0 at the centre of 450 pixels, 25 pixels a unit.
const PlanePoint kOrigin(225, 225);
constexpr double kScale = 25;

struct Writing {
    long code;
    const char* formula;
};

constexpr Writing kWritings[] = {
    {307, "exp(w)"},
    {313, "conj(w)"},
    {303, "sqrt(w)"},
};

// The tenth square root of the circle, made once.
const ImageRecord& LargeImage()
{
    static const std::unique_ptr<ImageRecord> image = [] {
        const double centre = 1;
        const double radius = 1.00001;
        DomainShape circle;
        circle.origin = kOrigin;
        circle.edges = {centre - radius, radius, centre + radius, -radius};
        circle.pixelsPerUnit = kScale;
        circle.isRectangle = false;
        const TransformEvaluator constants;
        MappedImage mapped =
            MapDomain(circle, constants, MapChoice::ForCode(303), kOrigin, kScale, 0);
        for (int i = 1; i < 10 && mapped.record != nullptr; i++)
            mapped = MapImage(*mapped.record, constants, MapChoice::ForCode(303), kOrigin, kScale);
        if (mapped.record == nullptr || !mapped.complete)
            std::abort();
        return std::move(mapped.record);
    }();
    return *image;
}

void ByCatalogue(benchmark::State& state)
{
    const Writing& writing = kWritings[state.range(0)];
    const ImageRecord& source = LargeImage();
    const TransformEvaluator constants;
    for (auto _ : state) {
        const MappedImage mapped =
            MapImage(source, constants, MapChoice::ForCode(writing.code), kOrigin, kScale);
        benchmark::DoNotOptimize(mapped.record->outlineCount);
    }
    state.counters["samples"] = source.outlineCount;
    state.SetLabel(writing.formula);
}

void ByFormula(benchmark::State& state)
{
    const Writing& writing = kWritings[state.range(0)];
    const ImageRecord& source = LargeImage();
    const TransformEvaluator constants;
    const FormulaParser::Result parsed = FormulaParser::Parse(writing.formula);
    if (!parsed.ok)
        std::abort();
    const MapChoice map(parsed.formula);
    for (auto _ : state) {
        const MappedImage mapped = MapImage(source, constants, map, kOrigin, kScale);
        benchmark::DoNotOptimize(mapped.record->outlineCount);
    }
    state.counters["samples"] = source.outlineCount;
    state.SetLabel(writing.formula);
}

} // namespace

BENCHMARK(ByCatalogue)
    ->Name("ImageStep/Catalogue")
    ->DenseRange(0, std::size(kWritings) - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ByFormula)
    ->Name("ImageStep/Formula")
    ->DenseRange(0, std::size(kWritings) - 1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
