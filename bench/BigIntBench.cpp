// Cost of the number texts the wallet labels refresh several times a second.

#include <benchmark/benchmark.h>

#include "engine/util/BigInt.h"

namespace {

using engine::BigInt;

// 1234... repeated to `digits` digits, so the leading digits need real rounding work.
BigInt numberWithDigits(int digits) {
    std::string text;
    text.reserve(static_cast<std::size_t>(digits));
    for (int i = 0; i < digits; ++i) text += static_cast<char>('1' + i % 9);
    return *BigInt::parse(text);
}

void scientific3(benchmark::State& state) {
    const BigInt value = numberWithDigits(static_cast<int>(state.range(0)) + 1);
    for (auto _ : state) benchmark::DoNotOptimize(value.toScientific3());
    state.SetLabel("10^" + std::to_string(state.range(0)));
}
BENCHMARK(scientific3)->Arg(3)->Arg(30)->Arg(300)->Arg(3000)->Arg(30000);

void scientific3Parts(benchmark::State& state) {
    const BigInt value = numberWithDigits(static_cast<int>(state.range(0)) + 1);
    for (auto _ : state) benchmark::DoNotOptimize(value.scientific3());
    state.SetLabel("10^" + std::to_string(state.range(0)));
}
BENCHMARK(scientific3Parts)->Arg(3)->Arg(300)->Arg(30000);

// The full decimal text, which the scientific format avoids writing out.
void decimalText(benchmark::State& state) {
    const BigInt value = numberWithDigits(static_cast<int>(state.range(0)) + 1);
    for (auto _ : state) benchmark::DoNotOptimize(value.toString());
    state.SetLabel("10^" + std::to_string(state.range(0)));
}
BENCHMARK(decimalText)->Arg(300)->Arg(30000);

void groupedN0(benchmark::State& state) {
    const BigInt value = numberWithDigits(static_cast<int>(state.range(0)) + 1);
    const engine::NumberCulture english = engine::NumberCulture::fromLocaleName("en_US");
    for (auto _ : state) benchmark::DoNotOptimize(value.toGroupedString(english));
    state.SetLabel("10^" + std::to_string(state.range(0)));
}
BENCHMARK(groupedN0)->Arg(3)->Arg(9)->Arg(30)->Arg(300);

}  // namespace
