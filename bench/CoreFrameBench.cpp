// The cost of the engine's frame next to a plain loop of virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace {

class Ticker : public qv::Component {
public:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};

}  // namespace

// Outside the anonymous namespace, so the compiler cannot see every class
// derived from PlainBase and turn the baseline's virtual calls into direct ones.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
    // Not inlined, like the engine's calls, which cannot see the component type.
    __attribute__((noinline)) void Update() override { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};

namespace {

void BM_EngineFrame10kComponents(benchmark::State& state) {
    qv::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("T")->AddComponent<Ticker>();
    world.Time().timeScale = 0;  // no fixed steps: measure the per-frame traversal
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame10kComponents)->Arg(10000)->Arg(1000);

void BM_PlainLoop10kVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& item : items) {
            PlainBase* p = item.get();
            benchmark::DoNotOptimize(p);
            p->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoop10kVirtualCalls)->Arg(10000)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
