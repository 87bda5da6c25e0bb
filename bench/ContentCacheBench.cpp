// What a start costs for the generated content when it is kept: the icons painted, and read
// back from where a build or an earlier start kept them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/save/ContentCache.h"
#include "platform/content/GeneratedIcons.h"

namespace {

namespace fs = std::filesystem;

void BM_StartIconsKept(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() /
                         ("lumen-bench-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        const engine::ContentCache cache(dir, engine::ContentCache::programStamp());
        platform::makeAllIcons(128, &cache);  // the first start keeps them
        for (auto _ : state) benchmark::DoNotOptimize(platform::makeAllIcons(128, &cache));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartIconsKept)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
