// Cost of one frame of the generated opening video: the title scene paints one
// per frame while it plays, inside a 33 ms frame budget.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/render/Texture.h"
#include "game/scenes/OpeningClip.h"

namespace {

void openingFrame(benchmark::State& state) {
    auto clip = lumenhall::makeOpeningClip();
    engine::Texture target("opening", clip->width, clip->height);
    int64_t frame = state.range(0);
    for (auto _ : state) {
        clip->paint(frame, target);
        benchmark::DoNotOptimize(target.pixels().data());
    }
    state.SetLabel("frame " + std::to_string(frame));
}
// Stars alone, the meteor, the name with its line (the most drawing).
BENCHMARK(openingFrame)->Arg(10)->Arg(48)->Arg(149)->Unit(benchmark::kMillisecond);

void openingClipMade(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lumenhall::makeOpeningClip());
}
BENCHMARK(openingClipMade)->Unit(benchmark::kMillisecond);

}  // namespace
