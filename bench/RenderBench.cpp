// The cost of a frame of sprites: gathering and sorting the draw list, and
// drawing it offscreen with SDL's software renderer at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

// The SDL part needs the SDL backend linked (it brings SDL's headers along).
#if __has_include(<SDL.h>)
#define QV_RENDER_BENCH_SDL 1
#include "engine/platform/sdl/SdlOffscreen.h"
#endif

namespace {

// A 64 x 64 sheet of four 32 x 32 bullet pictures with soft edges.
const qv::SpriteAtlas& BulletSheet() {
    static const qv::SpriteAtlas* atlas = [] {
        qv::Image image(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float dx = (x % 32) - 15.5f, dy = (y % 32) - 15.5f;
                const float d = (dx * dx + dy * dy) / (16.0f * 16.0f);
                std::uint8_t* p = image.Pixel(x, y);
                p[0] = static_cast<std::uint8_t>(120 + x * 2), p[1] = static_cast<std::uint8_t>(200 - y * 2),
                p[2] = 255;
                p[3] = static_cast<std::uint8_t>(d >= 1 ? 0 : (1 - d) * 255);
            }
        }
        qv::SpriteAtlas& a =
            qv::Sprites::CreateAtlas("bench-bullets", qv::Textures::Create("bench-bullets", image));
        for (int i = 0; i < 4; ++i)
            a.Add("bullet" + std::to_string(i), {float(i % 2 * 32), float(i / 2 * 32), 32, 32});
        return &a;
    }();
    return *atlas;
}

// `count` bullets spread over the screen on the "bullet" layer, drawn at
// `size` world units (0.2 = 20 screen pixels, a bullet; 1 = 100 pixels, a
// ship), upright or each turned its own way.
void Populate(qv::World& world, int count, float size, bool turned) {
    world.CreateObject("Main Camera")->AddComponent<qv::Camera>();
    const qv::SpriteAtlas& sheet = BulletSheet();
    std::uint32_t seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        auto* r = world.CreateObject("Bullet")->AddComponent<qv::SpriteRenderer>();
        r->SetSprite(sheet.Find("bullet" + std::to_string(i % 4)));
        r->SetSortingLayerName("bullet");
        r->SetSortingOrder(static_cast<int>(seed >> 29));
        r->SetSize({size, size});
        r->transform().SetPosition({(seed % 1080) / 100.0f - 5.4f, ((seed >> 11) % 1920) / 100.0f - 9.6f, 0});
        if (turned) r->transform().SetRotationZ(static_cast<float>(seed % 360));
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    qv::World world;
    Populate(world, static_cast<int>(state.range(0)), 0.2f, true);
    auto& render = world.System<qv::RenderSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(render.BuildFrame(1080, 1920).Size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawList)->Arg(5000)->Unit(benchmark::kMicrosecond);

#ifdef QV_RENDER_BENCH_SDL
void BM_DrawSpritesOffscreen(benchmark::State& state) {
    qv::World world;
    Populate(world, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) / 100.0f,
             state.range(2) != 0);
    auto& render = world.System<qv::RenderSystem>();
    qv::SdlOffscreenTarget target(1080, 1920);
    if (!target.Valid()) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        target.Backend().Draw(render.BuildFrame(1080, 1920));
        // Reading one pixel back makes the renderer finish its queued drawing.
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(target.Backend().Renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["drawCalls"] = target.Backend().LastFrame().drawCalls;
}
// 5,000 sprites of 20 pixels (bullets) and of 100 pixels (ships), upright
// (copied as rectangles by the software renderer) and turned (filled as
// triangles).
BENCHMARK(BM_DrawSpritesOffscreen)
    ->ArgNames({"sprites", "pixels", "turned"})
    ->Args({5000, 20, 0})
    ->Args({5000, 20, 1})
    ->Args({5000, 100, 0})
    ->Args({5000, 100, 1})
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
