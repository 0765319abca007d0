// A frame of the render demo, in its steady state: the whole frame with the
// null backend (simulation, particles, audio bookkeeping, draw-list build and
// sort), the draw-list build alone, and drawing the built list offscreen with
// SDL's software renderer at the two sizes screenshots use.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "content/demo/RenderDemo.h"
#include "content/demo/RenderDemoBullets.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 600;

// The demo, ten seconds in, on a portrait screen of the given size.
std::unique_ptr<qv::World> SteadyDemo(int width, int height) {
    qv::Screen::SetSize(width, height);
    qv::Random::InitState(7);
    auto world = std::make_unique<qv::World>();
    quelvar::content::RegisterRenderDemoScene(*world);
    world->Scenes().LoadScene(quelvar::content::RenderDemoNames::SCENE);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) world->Step(FRAME);
    return world;
}

void Counters(benchmark::State& state, qv::World& world) {
    const qv::DrawList& list = world.System<qv::RenderSystem>().LastList();
    state.counters["items"] = static_cast<double>(list.Size());
    auto* bullets = world.Find(quelvar::content::RenderDemoNames::BULLETS)
                        ->GetComponent<quelvar::content::render_demo::DemoBulletField>();
    state.counters["bullets"] = bullets->LastDrawn();
}

void BM_RenderDemoFrame(benchmark::State& state) {
    std::unique_ptr<qv::World> world = SteadyDemo(1080, 1920);
    for (auto _ : state) world->Step(FRAME);
    Counters(state, *world);
}
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderDemoDrawList(benchmark::State& state) {
    std::unique_ptr<qv::World> world = SteadyDemo(1080, 1920);
    auto& render = world->System<qv::RenderSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(render.BuildFrame(1080, 1920).Size());
    Counters(state, *world);
}
BENCHMARK(BM_RenderDemoDrawList)->Unit(benchmark::kMicrosecond);

void BM_RenderDemoOffscreenDraw(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::unique_ptr<qv::World> world = SteadyDemo(width, height);
    qv::SdlOffscreenTarget target(width, height);
    if (!target.Valid()) {
        state.SkipWithError("no software renderer");
        return;
    }
    const qv::DrawList& list = world->System<qv::RenderSystem>().BuildFrame(width, height);
    for (auto _ : state) {
        target.Backend().Draw(list);
        // Reading one pixel back makes the renderer finish its queued drawing.
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(target.Backend().Renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    Counters(state, *world);
    state.counters["drawCalls"] = target.Backend().LastFrame().drawCalls;
}
BENCHMARK(BM_RenderDemoOffscreenDraw)
    ->ArgNames({"width", "height"})
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
