// The speed of mapping and of drawing images:
//
//   DomainWalk/code:   the walk of the start-up domain (the square 2.4 + 2.4i .. 5.6 + 5.6i)
//                      for every transform code of the menus, the record filled but no window
//                      made or shown;
//   IteratedWalk/code: an image of 8000 samples (a circle about 3 + 3i) mapped again;
//   Redraw:            one redraw of an image window whose record holds the logarithm of an
//                      8000-sample outline, drawn with its six copies (seven images).
//
// Budgets: 2 ms for a mapping of either kind, and a redraw within the frame budget of the
// kit's drawing benchmark (its stress scene draws in under 16 ms).

#include "HeadlessBenchmarks.h"
#include "core/DomainWalk.h"
#include "core/IteratedWalk.h"
#include "core/TransformCatalogue.h"
#include "core/TransformEvaluator.h"
#include "image/VordaneView.h"
#include "image/VordaneWindow.h"
#include "kit/app/Application.h"
#include "kit/testing/HeadlessDriver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The record of a 450 x 450 image view: 0 at its centre, 25 pixels a unit.
const PlanePoint kRecordOrigin(225, 225);
constexpr double kRecordScale = 25.0;

DomainShape StartUpDomain()
{
    // The domain view's start: 0 at (225, 225), the square 60 to 140 pixels right of and
    // above it.
    return DomainShape::Start(PlanePoint(225, 225));
}

void DomainWalkOfCode(benchmark::State& state)
{
    const long code = state.range(0);
    const TransformEvaluator constants;
    long samples = 0;
    for (auto _ : state) {
        const DomainWalk walk(StartUpDomain(), *TransformCatalogue::Find(code), constants);
        ImageRecord record(DomainWalk::kSampleLimit - 1, 4, walk.Plan().passes, kRecordOrigin,
                           kRecordScale);
        MappingPlan walked;
        benchmark::DoNotOptimize(walk.Fill(&record, &walked));
        samples = record.outlineCount;
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.SetLabel(TransformCatalogue::Find(code)->name);
}

// A record holding `count` samples of the circle |w - (3 + 3i)| = 2.
std::unique_ptr<ImageRecord> CircleImage(int32 count)
{
    auto record = std::make_unique<ImageRecord>(count, 4, 1, kRecordOrigin, kRecordScale);
    record->iteration = 1;
    record->map = MapChoice::ForCode(307);
    for (int32 i = 0; i < count; i++) {
        const double angle = 2 * M_PI * i / count;
        record->outlinePoints[i] = PlanePoint(static_cast<float>(3 + 2 * std::cos(angle)),
                                              static_cast<float>(3 + 2 * std::sin(angle)));
    }
    record->outlineCount = count;
    for (int32 k = 0; k < 4; k++) {
        record->cornerSamples[k] = k * count / 4;
        record->cornerPoints[k] = record->outlinePoints[record->cornerSamples[k]];
    }
    record->cornerCount = 4;
    return record;
}

void IteratedWalkOfCode(benchmark::State& state)
{
    const long code = state.range(0);
    const TransformEvaluator constants;
    const auto source = CircleImage(8000);
    for (auto _ : state) {
        const IteratedWalk walk(*source, *TransformCatalogue::Find(code), constants);
        ImageRecord record(source->outlineCount, source->cornerCount, walk.Plan().passes,
                           kRecordOrigin, kRecordScale);
        MappingPlan walked;
        benchmark::DoNotOptimize(walk.Fill(&record, &walked));
    }
    state.SetLabel(TransformCatalogue::Find(code)->name);
}

void Redraw(benchmark::State& state)
{
    const auto source = CircleImage(8000);
    const TransformEvaluator constants;
    const IteratedWalk walk(*source, *TransformCatalogue::Find(308), constants);
    VordaneWindow* window =
        new VordaneWindow(BRect(640, 60, 1090, 530), source->outlineCount, source->cornerCount,
                          walk.Plan().passes, "2: W-->log(W)");
    VordaneView* view = window->view;
    MappingPlan walked;
    walk.Fill(&view->Image(), &walked);
    window->Show();
    HeadlessDriver().WaitUntilIdle();

    window->Lock();
    for (auto _ : state)
        view->Draw(view->Bounds());
    state.counters["samples"] = view->Image().outlineCount;
    state.counters["copies"] = view->Image().copies;
    window->Quit();
}

void MenuCodes(benchmark::internal::Benchmark* benchmark)
{
    for (int32 code : TransformCatalogue::MenuOrder())
        benchmark->Arg(code);
}

BENCHMARK(DomainWalkOfCode)->Apply(MenuCodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(IteratedWalkOfCode)
    ->Arg(301)
    ->Arg(303)
    ->Arg(308)
    ->Arg(312)
    ->Arg(323)
    ->Arg(325)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunHeadlessBenchmarks(
        argc, argv, [] { return new BApplication("application/x-vnd.vordane-bench"); });
}
