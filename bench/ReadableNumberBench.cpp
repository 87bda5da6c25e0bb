// The readable form runs on every label refresh (a few times a second while the wallet counts),
// and the master load once per start.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/util/BigInt.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MasterData.h"

namespace {

void BM_ReadableMoney(benchmark::State& state) {
    const engine::BigInt amount = *engine::BigInt::parse("123456789012345678");
    for (auto _ : state) benchmark::DoNotOptimize(lumenhall::UtilityMgr::ToReadableString(amount));
}
BENCHMARK(BM_ReadableMoney);

void BM_ReadableHugeAmount(benchmark::State& state) {
    const engine::BigInt amount = *engine::BigInt::parse("9" + std::string(2000, '0'));
    for (auto _ : state) benchmark::DoNotOptimize(lumenhall::UtilityMgr::ToReadableString(amount));
}
BENCHMARK(BM_ReadableHugeAmount);

// An amount of a long game: 10^300, shown with a two-letter suffix.
void BM_ReadableAt1e300(benchmark::State& state) {
    const engine::BigInt amount = *engine::BigInt::parse("1234" + std::string(297, '5'));
    for (auto _ : state) benchmark::DoNotOptimize(lumenhall::UtilityMgr::ToReadableString(amount));
}
BENCHMARK(BM_ReadableAt1e300);

void BM_LoadMasterData(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(
            lumenhall::MasterData::load(lumenhall::MasterData::assetDirectory() / "master", error));
    }
}
BENCHMARK(BM_LoadMasterData)->Unit(benchmark::kMillisecond);

}  // namespace
