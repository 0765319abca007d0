// The render demo scene in-process and headless: what it puts in the draw
// list and where, how its parts move frame by frame, what it plays, that a
// seed replays it, and that a steady frame allocates nothing. The frames are
// built by the render system and handed to its null backend; the pixels are
// checked by the SDL offscreen tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/demo/RenderDemo.h"
#include "content/demo/RenderDemoActors.h"
#include "content/demo/RenderDemoArt.h"
#include "content/demo/RenderDemoBullets.h"
#include "content/demo/RenderDemoCaption.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using namespace quelvar::content;
using namespace quelvar::content::render_demo;
using N = RenderDemoNames;

namespace {

// One run of the demo in a fresh world.
struct DemoRun {
    explicit DemoRun(std::uint64_t seed = 7, int width = 1080, int height = 1920)
        : runtime(world, Options(seed, width, height, data.Path())) {
        RegisterRenderDemoScene(world);
        world.Scenes().LoadScene(N::SCENE);
    }
    static HeadlessOptions Options(std::uint64_t seed, int width, int height,
                                   const std::filesystem::path& folder) {
        HeadlessOptions o;
        o.seed = seed;
        o.screenWidth = width;
        o.screenHeight = height;
        o.dataFolder = folder;
        return o;
    }
    ~DemoRun() { Paths::ResetOverrides(); }

    template <typename T>
    T& Part(const std::string& object) {
        GameObject* go = world.Find(object);
        EXPECT_NE(go, nullptr) << object;
        T* part = go != nullptr ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(part, nullptr) << object;
        return *part;
    }
    const DrawList& List() { return world.System<RenderSystem>().LastList(); }
    Camera& MainCamera() { return Part<Camera>(N::CAMERA); }
    Vector2 ShipAt() { return world.Find(N::SHIP)->transform().Position().XY(); }
    std::vector<Vector2> EnemiesAt() {
        std::vector<Vector2> out;
        for (int i = 0; i < RENDER_DEMO_ENEMIES; ++i)
            out.push_back(world.Find(N::ENEMY_PREFIX + std::to_string(i))->transform().Position().XY());
        return out;
    }

    test::TempFolder data;
    World world;
    HeadlessRuntime runtime;
};

TextureId Atlas() {
    return Textures::IdOf(DemoArt::ATLAS_TEXTURE);
}

std::vector<const DrawItem*> ItemsOn(const DrawList& list, const char* layer, TextureId texture) {
    std::vector<const DrawItem*> out;
    const int id = SortingLayers::Find(layer);
    for (const DrawItem& item : list.Items()) {
        if (item.sortingLayer == id && item.texture == texture) out.push_back(&item);
    }
    return out;
}

Vector2 CentreOf(const DrawList& list, const DrawItem& item) {
    Vector2 sum;
    for (const DrawVertex& v : list.VerticesOf(item)) sum += v.position;
    return sum * (1.0f / static_cast<float>(item.count));
}

TEST(RenderDemo, EveryPartIsDrawnOnItsLayer) {
    DemoRun run;
    run.runtime.RunFrames(60);
    EXPECT_EQ(run.world.Scenes().ActiveSceneIndex(), RENDER_DEMO_BUILD_INDEX);
    EXPECT_EQ(run.world.System<RenderSystem>().MainCamera(), &run.MainCamera());
    const DrawList& list = run.List();

    // The background tiles on screen (the strip scrolls, so one or both of
    // its two) cover the view from bottom to top; the tile out of view is
    // not drawn. Then the eight enemies, the ship where it is.
    const std::vector<const DrawItem*> tiles =
        ItemsOn(list, "Background", Textures::IdOf(DemoArt::BACKGROUND_TEXTURE));
    ASSERT_GE(tiles.size(), 1u);
    ASSERT_LE(tiles.size(), 2u);
    float tilesBottom = 1e9f, tilesTop = -1e9f;
    for (const DrawItem* tile : tiles) {
        for (const DrawVertex& v : list.VerticesOf(*tile)) {
            tilesBottom = std::min(tilesBottom, v.position.y);
            tilesTop = std::max(tilesTop, v.position.y);
        }
    }
    const ViewTransform& view = list.View();
    EXPECT_LE(tilesBottom, view.center.y - view.orthographicSize);
    EXPECT_GE(tilesTop, view.center.y + view.orthographicSize);
    // Sprites with one key go as one run: count their quads.
    std::size_t enemyQuads = 0;
    for (const DrawItem* item : ItemsOn(list, "Default", Atlas())) enemyQuads += item->count / 4;
    EXPECT_EQ(enemyQuads, static_cast<std::size_t>(RENDER_DEMO_ENEMIES));
    std::vector<const DrawItem*> player = ItemsOn(list, "Player", Atlas());
    ASSERT_EQ(player.size(), 1u);
    const Vector2 ship = CentreOf(list, *player[0]);
    EXPECT_NEAR(ship.x, run.ShipAt().x, 1e-3f);
    EXPECT_NEAR(ship.y, run.ShipAt().y, 1e-3f);

    // Thousands of bullets, each over an additive glow.
    const auto& field = run.Part<DemoBulletField>(N::BULLETS);
    EXPECT_GT(field.LastDrawn(), 1000);
    int glows = 0, bullets = 0, particles = 0;
    for (const DrawItem* item : ItemsOn(list, "bullet", Atlas())) {
        if (item->order == 0) {
            EXPECT_EQ(item->blend, BlendMode::Additive);
            ++glows;
        } else if (item->order == 1) {
            EXPECT_EQ(item->blend, BlendMode::Alpha);
            ++bullets;
        } else {
            // A system's particles: one run of quads.
            EXPECT_EQ(item->blend, BlendMode::Additive);
            EXPECT_EQ(item->kind, DrawKind::Quad);
            particles += static_cast<int>(item->count / 4);
        }
    }
    EXPECT_EQ(glows, field.LastDrawn());
    EXPECT_EQ(bullets, field.LastDrawn());
    // The engine's flame and the explosions are particles of the world's systems.
    EXPECT_EQ(particles, run.world.System<ParticleWorld>().Drawing().LastParticleCount());
    EXPECT_GT(particles, 10);

    // The beam is one additive triangle mesh with its own texture.
    std::vector<const DrawItem*> beam = ItemsOn(list, "Player", Textures::IdOf(DemoArt::BEAM_TEXTURE));
    ASSERT_EQ(beam.size(), 1u);
    EXPECT_EQ(beam[0]->kind, DrawKind::Triangles);
    EXPECT_EQ(beam[0]->blend, BlendMode::Additive);

    // The caption: a title and one run with a greeting in each language.
    std::vector<std::string> texts;
    for (const DrawItem& item : list.Items()) {
        if (item.kind != DrawKind::Text) continue;
        EXPECT_EQ(item.sortingLayer, SortingLayers::Find("UI"));
        texts.emplace_back(list.StringOf(list.TextOf(item)));
    }
    ASSERT_EQ(texts.size(), 2u);
    for (const char* hello : {"Hello", "Halo", "Olá", "¡Hola", "สวัสดี", "Bonjour", "Привет", "Xin chào"})
        EXPECT_NE(texts[1].find(hello), std::string::npos) << hello;
    EXPECT_EQ(std::count(texts[1].begin(), texts[1].end(), '\n'), 7);
}

TEST(RenderDemo, TheBackgroundTilesLeapfrogAndAlwaysCoverTheView) {
    DemoRun run;
    run.world.Time().timeScale = 6;  // a tile's height goes by in about three seconds of frames
    SpriteRenderer& a = run.Part<SpriteRenderer>("Tile A");
    SpriteRenderer& b = run.Part<SpriteRenderer>("Tile B");
    run.runtime.Step();
    const ViewBox view = ViewOf(run.MainCamera());
    int jumps = 0;
    float lastA = a.Bounds().y, lastB = b.Bounds().y;
    for (int frame = 0; frame < 400; ++frame) {
        run.runtime.Step();
        const Rect ra = a.Bounds(), rb = b.Bounds();
        ASSERT_LE(std::min(ra.y, rb.y), view.min.y + 1e-3f) << "frame " << frame;
        ASSERT_GE(std::max(ra.YMax(), rb.YMax()), view.max.y - 1e-3f) << "frame " << frame;
        ASSERT_NEAR(std::fabs(ra.y - rb.y), ra.height, 1e-3f);  // stacked, no gap
        ASSERT_GE(ra.width, view.Width());
        // Each moves down, or jumps above the other.
        for (auto [now, last] : {std::pair{ra.y, lastA}, std::pair{rb.y, lastB}}) {
            if (now > last) {
                ++jumps;
                EXPECT_NEAR(now - last, 2 * ra.height - DemoScroller::SPEED * 6.0f / 60.0f, 0.05f);
            }
        }
        lastA = ra.y;
        lastB = rb.y;
    }
    EXPECT_GE(jumps, 2);
}

TEST(RenderDemo, EnemiesDriftDownAndComeBackFromTheTop) {
    DemoRun run;
    run.world.Time().timeScale = 4;
    run.runtime.Step();
    const ViewBox view = ViewOf(run.MainCamera());
    std::vector<Vector2> before = run.EnemiesAt();
    int wrapped = 0;
    for (int frame = 0; frame < 600; ++frame) {
        run.runtime.Step();
        const std::vector<Vector2> now = run.EnemiesAt();
        for (std::size_t i = 0; i < now.size(); ++i) {
            ASSERT_GE(now[i].x, view.min.x);
            ASSERT_LE(now[i].x, view.max.x);
            if (now[i].y > before[i].y) {
                // Back above the top, ready to drift in again.
                EXPECT_GT(now[i].y, view.max.y) << "enemy " << i << " frame " << frame;
                ++wrapped;
            } else {
                EXPECT_GT(before[i].y - now[i].y, 0.0f);
            }
        }
        before = now;
    }
    int returns = 0;
    for (int i = 0; i < RENDER_DEMO_ENEMIES; ++i)
        returns += run.Part<DemoDrifter>(N::ENEMY_PREFIX + std::to_string(i)).Returns();
    EXPECT_EQ(returns, wrapped);
    EXPECT_GE(wrapped, RENDER_DEMO_ENEMIES);
}

TEST(RenderDemo, TheShipFollowsTheFingersWorldPoint) {
    DemoRun run;
    run.runtime.RunFrames(5);
    DemoPilot& pilot = run.Part<DemoPilot>(N::SHIP);
    EXPECT_FALSE(pilot.Dragging());
    const Vector2 points[] = {{300, 500}, {720, 900}, {540, 300}};
    run.runtime.TouchDown(points[0]);
    for (const Vector2& p : points) {
        run.runtime.TouchMove(p);
        run.runtime.Step();
        EXPECT_TRUE(pilot.Dragging());
        const Vector2 expected = run.MainCamera().ScreenToWorldPoint(p).XY();
        EXPECT_NEAR(run.ShipAt().x, expected.x, 1e-4f);
        EXPECT_NEAR(run.ShipAt().y, expected.y, 1e-4f);
    }
    // A finger past the edge keeps the ship inside the view.
    run.runtime.TouchMove({-400, 2500});
    run.runtime.Step();
    const ViewBox view = ViewOf(run.MainCamera());
    EXPECT_GT(run.ShipAt().x, view.min.x);
    EXPECT_LT(run.ShipAt().y, view.max.y);
    // Let go: the ship eases back onto its own path instead of jumping: a
    // frame takes it at most 2.5 × dt of the way, and no path point is
    // farther than the view's diagonal.
    const Vector2 held = run.ShipAt();
    run.runtime.TouchUp({-400, 2500});
    run.runtime.Step();
    EXPECT_FALSE(pilot.Dragging());
    const float moved = Vector2::Distance(run.ShipAt(), held);
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, Vector2::Distance(view.min, view.max) * 2.5f / 60.0f);
}

TEST(RenderDemo, TheBeamStopsAtTheFirstEnemyAboveTheShipAndBitesIt) {
    DemoRun run;
    run.runtime.RunFrames(2);
    // Park the ship right under the lowest enemy that is on screen.
    const ViewBox view = ViewOf(run.MainCamera());
    std::vector<Vector2> enemies = run.EnemiesAt();
    int target = -1;
    for (int i = 0; i < RENDER_DEMO_ENEMIES; ++i) {
        if (enemies[i].y < view.max.y - 1 && (target < 0 || enemies[i].y < enemies[target].y)) target = i;
    }
    ASSERT_GE(target, 0);
    const Vector2 under{enemies[target].x, std::max(view.min.y + 1, enemies[target].y - 6)};
    run.runtime.TouchDown(run.MainCamera().WorldToScreenPoint(under).XY());
    run.runtime.Step();
    DemoBeam& beam = run.Part<DemoBeam>(N::BEAM);
    const DemoExplosions& blasts = run.Part<DemoExplosions>(N::EXPLOSIONS);
    const int burstsBefore = blasts.Bursts();
    for (int frame = 0; frame < 20; ++frame) {
        // Keep the ship under its target as it sways.
        const Vector2 e = run.EnemiesAt()[target];
        run.runtime.TouchMove(run.MainCamera().WorldToScreenPoint({e.x, under.y}).XY());
        run.runtime.Step();
        ASSERT_TRUE(beam.Hitting()) << "frame " << frame;
        const Vector2 enemy = run.EnemiesAt()[target];
        // The ray meets the enemy's circle from below.
        EXPECT_NEAR(beam.End().x, beam.Origin().x, 1e-4f);
        EXPECT_GT(beam.End().y, enemy.y - 0.5f - 0.3f);
        EXPECT_LE(beam.End().y, enemy.y);
        EXPECT_NEAR(beam.Origin().y, run.ShipAt().y + DemoBeam::NOSE, 1e-4f);
        const LineRenderer& line = run.Part<LineRenderer>(N::BEAM);
        EXPECT_EQ(line.GetPosition(1).XY(), beam.End());
    }
    // 20 frames at 1/60 s: two or three bites, each a burst at the point it meets.
    EXPECT_GE(blasts.Bursts() - burstsBefore, 2);
    EXPECT_GE(beam.Bites(), 2);

    // The texture scrolls along the beam from frame to frame.
    const float offset = run.Part<LineRenderer>(N::BEAM).GetMaterial().textureOffset.x;
    run.runtime.Step();
    EXPECT_NE(run.Part<LineRenderer>(N::BEAM).GetMaterial().textureOffset.x, offset);
}

TEST(RenderDemo, TheMusicLoopsAndTheGunsSoundThroughAudioSources) {
    DemoRun run;
    AudioSystem& audio = run.world.System<AudioSystem>();
    audio.BuiltInDevice().SetPacing(NullAudioDevice::Pacing::Frames);  // to hear it
    run.runtime.RunFrames(60);
    int musicStarts = 0, shots = 0;
    for (const AudioEvent& e : audio.BuiltInDevice().Played()) {
        if (e.kind != AudioEventKind::Start) continue;
        if (e.clip == Sounds().music) {
            ++musicStarts;
            EXPECT_TRUE(e.loop);
        }
        if (e.clip == Sounds().shot) {
            ++shots;
            EXPECT_TRUE(e.oneShot);
        }
    }
    EXPECT_EQ(musicStarts, 1);
    EXPECT_TRUE(run.Part<AudioSource>(N::CAMERA).IsPlaying());
    // One second at a shot every 0.15 s.
    EXPECT_EQ(shots, run.Part<DemoPilot>(N::SHIP).ShotsFired());
    EXPECT_GE(shots, 6);
    EXPECT_GT(audio.BuiltInDevice().LastPeak(), 0.01f);
}

// Where the gameplay-like parts are: enemies, the ship, every bullet.
std::vector<float> Gameplay(DemoRun& run) {
    std::vector<float> out;
    for (Vector2 p : run.EnemiesAt()) out.insert(out.end(), {p.x, p.y});
    out.insert(out.end(), {run.ShipAt().x, run.ShipAt().y});
    for (const DemoBulletField::Bullet& b : run.Part<DemoBulletField>(N::BULLETS).Bullets())
        out.insert(out.end(), {b.position.x, b.position.y});
    return out;
}

TEST(RenderDemo, ASeedReplaysTheSceneAndVisualJitterNeverMovesIt) {
    std::vector<float> first, again, jittered, otherSeed;
    {
        DemoRun run(11);
        run.runtime.RunFrames(90);
        first = Gameplay(run);
    }
    {
        DemoRun run(11);
        run.runtime.RunFrames(90);
        again = Gameplay(run);
    }
    {
        DemoRun run(11);
        run.runtime.RunFrames(45);
        for (int i = 0; i < 1000; ++i) Random::Visual().Value();  // more sparks, say
        run.runtime.RunFrames(45);
        jittered = Gameplay(run);
    }
    {
        DemoRun run(12);
        run.runtime.RunFrames(90);
        otherSeed = Gameplay(run);
    }
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, jittered);
    EXPECT_NE(first, otherSeed);
}

TEST(RenderDemo, ASteadyFrameAllocatesNothing) {
    DemoRun run;
    // Long enough for every buffer to reach its size: draw list, particles,
    // the audio record, a beam that has bitten and an enemy that came back.
    run.runtime.RunFrames(600);
    std::size_t allocations = 0;
    for (int frame = 0; frame < 120; ++frame) {
        test::AllocationCounter counter;
        run.runtime.Step();
        allocations += counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(run.List().Size(), 2000u);
    EXPECT_GT(run.world.System<RenderSystem>().NullBackend().Frames(), 700u);
}

}  // namespace
