// One world frame resuming 1,000 routines that each wait a frame, next to
// resuming 1,000 bare coroutine handles in a plain loop. The routines pay for
// the scheduler's bookkeeping (owner watch, wait check, frame stamp, end
// check) on top of the same indirect resume.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/Routines.h"

namespace {

constexpr int ROUTINES = 1000;
constexpr float FRAME = 1.0f / 60.0f;

class Host : public qv::Behaviour {};

qv::Routine EveryFrame(long* resumes) {
    for (;;) {
        benchmark::DoNotOptimize(++*resumes);
        co_await qv::NextFrame();
    }
}

// The baseline: a coroutine type with nothing but lazy start and suspension.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareEveryFrame(long* resumes) {
    for (;;) {
        benchmark::DoNotOptimize(++*resumes);
        co_await std::suspend_always{};
    }
}

void BM_RoutinesOneFrame(benchmark::State& state) {
    qv::World world;
    world.Time().timeScale = 0;  // no fixed steps: the frame is the routines pass and little else
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    long resumes = 0;
    for (int i = 0; i < ROUTINES; ++i) host->StartRoutine("EveryFrame", EveryFrame(&resumes));
    world.Step(FRAME);
    for (auto _ : state) world.Step(FRAME);
    state.SetItemsProcessed(state.iterations() * ROUTINES);
}
BENCHMARK(BM_RoutinesOneFrame);

void BM_BareHandlesLoop(benchmark::State& state) {
    long resumes = 0;
    std::vector<std::coroutine_handle<>> handles;
    for (int i = 0; i < ROUTINES; ++i) handles.push_back(BareEveryFrame(&resumes).handle);
    for (auto h : handles) h.resume();
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ROUTINES);
    for (auto h : handles) h.destroy();
}
BENCHMARK(BM_BareHandlesLoop);

// The frame's fixed cost without routines, to read the other two against.
void BM_EmptyWorldFrame(benchmark::State& state) {
    qv::World world;
    world.Time().timeScale = 0;
    world.System<qv::RoutineScheduler>();
    world.Step(FRAME);
    for (auto _ : state) world.Step(FRAME);
}
BENCHMARK(BM_EmptyWorldFrame);

}  // namespace

BENCHMARK_MAIN();
