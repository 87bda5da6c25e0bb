// The cost of one frame of the runtime with many objects: most components
// idle (they leave the per-frame list after one frame), some with per-frame
// work, some with timers and waiting tasks.

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void update() override {
        angle += 90.0f * runtime().time().deltaTime;
        transform().setLocalEulerAngles({0, angle, 0});
    }
};

struct Idle : Component {};

struct Waiter : Component {
    int wakes = 0;
    void start() override { startTask(loop()); }
    Task loop() {
        for (;;) {
            co_await seconds(0.25);
            ++wakes;
        }
    }
};

void BM_RuntimeFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Runtime rt;
    rt.scenes().registerScene("Bench", [objects](Scene& s) {
        for (int i = 0; i < objects; ++i) {
            Object& o = s.createObject("o");
            o.addComponent<Idle>();
            if (i % 4 == 0) o.addComponent<Spinner>();
            if (i % 8 == 0) o.addComponent<Waiter>();
            if (i % 16 == 0) {
                s.runtime().timers().add(0, 1.0, 1.0, [] {}).addTo(o);
            }
        }
    });
    rt.scenes().loadScene("Bench");
    rt.step(1.0f / 30.0f);
    rt.step(1.0f / 30.0f);
    for (auto _ : state) rt.step(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_RuntimeFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
