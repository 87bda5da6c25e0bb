// Cost of painting the planet's surface, paid once per process on the first frame
// that draws the planet (under the museum's loading cover).

#include <benchmark/benchmark.h>

#include "engine/render/Texture.h"
#include "game/scenes/MainWorldArt.h"

namespace {

void planetSurfacePainted(benchmark::State& state) {
    for (auto _ : state) {
        auto texture = lumenhall::makePlanetSurfaceTexture();
        benchmark::DoNotOptimize(texture->pixels().data());
    }
}
BENCHMARK(planetSurfacePainted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
