// Cost of painting the planet's full surface, paid once per process on a worker
// thread after the first frame that draws the planet.

#include <benchmark/benchmark.h>

#include "game/scenes/MainWorldArt.h"

namespace {

void planetSurfacePainted(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumenhall::planetSurfacePixels().data());
    }
}
BENCHMARK(planetSurfacePainted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
