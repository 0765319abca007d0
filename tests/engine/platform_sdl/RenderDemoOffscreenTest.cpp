// The render demo drawn by the SDL backend offscreen at 1080 x 1920, no
// display: each part leaves pixels where it is (found by drawing the same
// frame again without it, so no stored picture is needed), a frame goes out
// in at most ten draw calls, and the headless screenshot run writes a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/ContentCatalog.h"
#include "content/demo/RenderDemo.h"
#include "content/demo/RenderDemoCaption.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using namespace quelvar::content;
using N = RenderDemoNames;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

// Pixel boxes in image rows (origin top-left), clipped to the picture.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class RenderDemoOffscreen : public test::NoDisplayTest {
protected:
    void SetUp() override {
        test::NoDisplayTest::SetUp();
        HeadlessOptions options;
        options.seed = 7;
        options.dataFolder = data.Path();
        runtime = std::make_unique<HeadlessRuntime>(world, options);
        RegisterRenderDemoScene(world);
        world.Scenes().LoadScene(N::SCENE);
    }
    void TearDown() override {
        runtime.reset();
        Paths::ResetOverrides();
        test::NoDisplayTest::TearDown();
    }

    PixelBox BoxOf(const Rect& worldRect) {
        const Camera* camera = world.System<RenderSystem>().MainCamera();
        const Vector2 lo = camera->WorldToScreenPoint(worldRect.Min()).XY();
        const Vector2 hi = camera->WorldToScreenPoint(worldRect.Max()).XY();
        PixelBox box{static_cast<int>(std::floor(lo.x)), HEIGHT - static_cast<int>(std::ceil(hi.y)),
                     static_cast<int>(std::ceil(hi.x)), HEIGHT - static_cast<int>(std::floor(lo.y))};
        box.x0 = std::clamp(box.x0, 0, WIDTH);
        box.x1 = std::clamp(box.x1, 0, WIDTH);
        box.y0 = std::clamp(box.y0, 0, HEIGHT);
        box.y1 = std::clamp(box.y1, 0, HEIGHT);
        return box;
    }

    // Which pixels change when `object` is left out of the frame as it stands
    // (drawn with it, then without it: turning an object off and on again
    // replays its particles, so no earlier picture is reused).
    struct Change {
        std::vector<std::uint8_t> changed;  // one per pixel, rows top to bottom
        int In(const PixelBox& box) const {
            int n = 0;
            for (int y = box.y0; y < box.y1; ++y)
                for (int x = box.x0; x < box.x1; ++x) n += changed[static_cast<std::size_t>(y) * WIDTH + x];
            return n;
        }
        int Total() const { return static_cast<int>(std::count(changed.begin(), changed.end(), 1)); }
        int Outside(const PixelBox& box) const { return Total() - In(box); }
    };
    Change Without(const char* object) {
        Change change;
        GameObject* go = world.Find(object);
        EXPECT_NE(go, nullptr) << object;
        if (go == nullptr) return change;
        const Image with = RenderToImage(world, WIDTH, HEIGHT);
        go->SetActive(false);
        const Image without = RenderToImage(world, WIDTH, HEIGHT);
        go->SetActive(true);
        change.changed.assign(static_cast<std::size_t>(WIDTH) * HEIGHT, 0);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const std::uint8_t* a = with.Pixel(x, y);
                const std::uint8_t* b = without.Pixel(x, y);
                change.changed[static_cast<std::size_t>(y) * WIDTH + x] =
                    std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24 ? 1 : 0;
            }
        }
        return change;
    }

    test::TempFolder data;
    World world;
    std::unique_ptr<HeadlessRuntime> runtime;
};

TEST_F(RenderDemoOffscreen, TheShipBulletsAndTextArePaintedWhereTheyAre) {
    runtime->RunFrames(120);
    SdlFrameStats stats;
    const Image full = RenderToImage(world, WIDTH, HEIGHT, &stats);
    ASSERT_EQ(full.width, WIDTH);
    ASSERT_EQ(full.height, HEIGHT);
    EXPECT_LE(stats.drawCalls, 10);
    EXPECT_GT(stats.items, 2000);

    // The ship: its own box (and the flame below it) and nowhere else.
    Rect ship = world.Find(N::SHIP)->GetComponent<SpriteRenderer>()->Bounds();
    const PixelBox shipBox = BoxOf(ship);
    ship.y -= 1.2f;  // the engine's flame trails under it
    ship.height += 1.2f;
    const PixelBox shipAndFlame = BoxOf(ship);
    const Change withoutShip = Without(N::SHIP);
    EXPECT_GT(withoutShip.In(shipBox), shipBox.Area() / 4);
    EXPECT_EQ(withoutShip.Outside(shipAndFlame), 0);

    // The bullets: all over the screen, in nearly every part of a 4 x 4 grid.
    const Change withoutBullets = Without(N::BULLETS);
    EXPECT_GT(withoutBullets.Total(), WIDTH * HEIGHT / 50);
    int busyCells = 0;
    for (int cy = 0; cy < 4; ++cy) {
        for (int cx = 0; cx < 4; ++cx) {
            const PixelBox cell{cx * WIDTH / 4, cy * HEIGHT / 4, (cx + 1) * WIDTH / 4, (cy + 1) * HEIGHT / 4};
            busyCells += withoutBullets.In(cell) > cell.Area() / 100 ? 1 : 0;
        }
    }
    EXPECT_GE(busyCells, 12);

    // The caption: text and its panel inside the panel's box only.
    const auto* caption = world.Find(N::CAPTION)->GetComponent<render_demo::DemoCaption>();
    const PixelBox panel = BoxOf(caption->LastPanel());
    ASSERT_GT(panel.Area(), WIDTH * HEIGHT / 20);
    const Change withoutCaption = Without(N::CAPTION);
    EXPECT_GT(withoutCaption.In(panel), panel.Area() / 3);  // the dark panel darkens what is under it
    EXPECT_EQ(withoutCaption.Outside(panel), 0);
    // The glyphs are brighter than anything the panel lets through.
    int lit = 0;
    for (int y = panel.y0; y < panel.y1; ++y) {
        for (int x = panel.x0; x < panel.x1; ++x) {
            const std::uint8_t* p = full.Pixel(x, y);
            lit += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, panel.Area() / 100);
}

TEST_F(RenderDemoOffscreen, EveryFrameGoesOutInAtMostTenDrawCalls) {
    SdlOffscreenTarget target(WIDTH, HEIGHT);
    ASSERT_TRUE(target.Valid());
    RenderSystem& render = world.System<RenderSystem>();
    render.SetBackend(&target.Backend());
    int most = 0, fewestItems = 1 << 30;
    for (int frame = 0; frame < 60; ++frame) {
        runtime->Step();
        const SdlFrameStats& stats = target.Backend().LastFrame();
        most = std::max(most, stats.drawCalls);
        fewestItems = std::min(fewestItems, stats.items);
        EXPECT_EQ(stats.textDraws, 2);
    }
    render.SetBackend(nullptr);
    EXPECT_LE(most, 10);
    EXPECT_GT(fewestItems, 2000);
}

TEST_F(RenderDemoOffscreen, TheHeadlessScreenshotRunWritesAPng) {
    // What `quelvar --headless --demo render --frames 120 --screenshot FILE`
    // does, in-process: the catalog names the scene, frames run, the frame is
    // drawn offscreen at the screen's size and saved.
    World run;
    HeadlessOptions options;
    options.dataFolder = data.Path();
    HeadlessRuntime headless(run, options);
    const std::string first = RegisterScenes(run, "render");
    ASSERT_EQ(first, N::SCENE);
    run.Scenes().LoadScene(first);
    headless.RunFrames(120);
    const std::string file = (data.Path() / "render-demo.png").string();
    const Image shot = RenderToImage(run, Screen::Width(), Screen::Height());
    ASSERT_TRUE(SavePng(shot, file));
    Image loaded;
    ASSERT_TRUE(LoadPng(file, loaded));
    EXPECT_EQ(loaded.width, 1080);
    EXPECT_EQ(loaded.height, 1920);
    EXPECT_EQ(loaded.rgba, shot.rgba);
    world.MakeCurrent();
}

}  // namespace
