// The cost of the coordinate lines, on the image of the start-up domain (the square
// 2.4 + 2.4i .. 5.6 + 5.6i) under the logarithm with 8 + 8 lines:
//
//   Mapping/lines: the walk of the outline and of the lines, the record filled but no window
//                  made or shown (lines 0: the outline alone, for comparison);
//   Redraw/lines:  one redraw of the image window, the image and its six copies each with its
//                  lines.
//
// Budgets: mapping at most 2 ms, redraw at most 4 ms, with 8 lines of each family.

#include "HeadlessBenchmarks.h"
#include "core/DomainWalk.h"
#include "core/TransformCatalogue.h"
#include "core/TransformEvaluator.h"
#include "image/VordaneView.h"
#include "image/VordaneWindow.h"
#include "kit/app/Application.h"
#include "kit/testing/HeadlessDriver.h"

#include <benchmark/benchmark.h>

namespace {

DomainShape StartUpDomain()
{
    // The domain view's start: 0 at (225, 225), the square 60 to 140 pixels right of and
    // above it.
    return DomainShape::Start(PlanePoint(225, 225));
}

void Fill(const DomainWalk& walk, ImageRecord* record, int32 lines)
{
    record->iteration = 1;
    record->copies = walk.Plan().copies;
    benchmark::DoNotOptimize(walk.Fill(record, nullptr, lines));
}

void Mapping(benchmark::State& state)
{
    const int32 lines = static_cast<int32>(state.range(0));
    const TransformEvaluator constants;
    size_t points = 0;
    for (auto _ : state) {
        const DomainWalk walk(StartUpDomain(), *TransformCatalogue::Find(kLogCode), constants);
        ImageRecord record(DomainWalk::kSampleLimit - 1, 4, walk.Plan().passes,
                           PlanePoint(225, 225), 25.0);
        Fill(walk, &record, lines);
        points = 0;
        for (const GridLine& line : record.lines.lines) {
            for (const auto& piece : line.pieces)
                points += piece.size();
        }
    }
    state.counters["linePoints"] = static_cast<double>(points);
}

void Redraw(benchmark::State& state)
{
    const int32 lines = static_cast<int32>(state.range(0));
    const DomainWalk walk(StartUpDomain(), *TransformCatalogue::Find(kLogCode),
                          TransformEvaluator());
    VordaneWindow* window =
        new VordaneWindow(BRect(640, 60, 1090, 530), DomainWalk::kSampleLimit - 1, 4,
                          walk.Plan().passes, "1: W = log(Z)");
    VordaneView* view = window->view;
    Fill(walk, &view->Image(), lines);
    window->Show();
    HeadlessDriver().WaitUntilIdle();

    window->Lock();
    for (auto _ : state)
        view->Draw(view->Bounds());
    state.counters["copies"] = view->Image().copies;
    window->Quit();
}

BENCHMARK(Mapping)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(Redraw)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunHeadlessBenchmarks(
        argc, argv, [] { return new BApplication("application/x-vnd.vordane-bench"); });
}
