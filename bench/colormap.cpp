// The screen palette's 15-bit index map: 32,768 nearest-colour searches among its 256 colours,
// built when the palette is first used, which is at every start of the program.

#include "kit/interface/ColorMap.h"
#include "kit/interface/GraphicsDefs.h"

#include <benchmark/benchmark.h>

namespace {

void BuildSystemIndexMap(benchmark::State& state)
{
    const color_map* palette = system_colors();
    static uint8_t indexMap[32768];
    for (auto _ : state) {
        BuildIndexMap(palette->color_list, indexMap);
        benchmark::DoNotOptimize(indexMap);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BuildSystemIndexMap)->Name("index map/system palette")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
