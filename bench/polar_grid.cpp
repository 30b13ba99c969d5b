// The polar grid drawn over a whole picture at a zoom level, as vordane-render draws it with
// --zoom and --size, with 0 at its centre or far off (--view far from 0). Zoomed far out the
// circles lie about a pixel apart over the whole picture, far off they are huge; the grid's
// cost must stay in proportion to the picture's pixels, not grow with the zoom or the distance. The
// counter per_pixel (seconds a pixel) makes the sizes comparable: at every zoom it should stay near
// the figure of the size's zoom 0 run times a small factor (the picture is full of ink).
//
//   bench_polar_grid --benchmark_filter=PolarGrid

#include "common/PolarGrid.h"
#include "kit/display/Display.h"
#include "kit/interface/View.h"
#include "kit/interface/ViewPictureWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class GridView : public BView {
public:
    GridView(BRect frame, double pixelsPerUnit, double offset)
        : BView(frame, "grid", B_FOLLOW_NONE, B_WILL_DRAW), fPixelsPerUnit(pixelsPerUnit),
          fOffset(offset)
    {
    }

    void Draw(BRect) override
    {
        BRect bounds = Bounds();
        SetHighColor(222, 222, 200);
        FillRect(bounds);
        BPoint zero(std::floor(bounds.Width() / 2) - float(fOffset),
                    std::floor(bounds.Height() / 2));
        PolarGrid(bounds, zero, fPixelsPerUnit).Draw(this);
    }

private:
    double fPixelsPerUnit;
    double fOffset;
};

// Arguments: the picture's side in pixels, the zoom level (25 pixels a unit at 0, times
// 1.25 a step) and how many picture sides 0 lies left of the picture's centre.
void PolarGridPicture(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const double pixelsPerUnit = 25 * std::pow(1.25, static_cast<double>(state.range(1)));
    const double offset = static_cast<double>(side) * static_cast<double>(state.range(2));
    GridView view(BRect(0, 0, side - 1, side - 1), pixelsPerUnit, offset);
    DisplayFrame frame;
    for (auto _ : state) {
        if (ViewPictureWriter::Draw(&view, &frame) != B_OK) {
            state.SkipWithError("the picture could not be drawn");
            return;
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    // Seconds a pixel, printed with an SI prefix (n for nanoseconds).
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(side) * side,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(PolarGridPicture)
    ->ArgsProduct({{1024, 4096}, {0, -10, -20, -50}, {0, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
