// A battle frame of player bullets against 60 enemy targets, twice: as pooled
// objects (sprite, circle trigger and the engine's mover on each, contacts
// through the physics, drawing through the render system) and as the same
// frame written by hand over plain arrays (positions, velocities, radii, a
// grid of the targets, one quad each into a draw list). Both fly the same
// bullets on the same schedule: 1/60 s frames, contacts every 0.02 s fixed
// step, a bullet that hits a target or leaves the top of the screen comes
// back at the bottom (the pooled bullets leave through a kill-zone trigger
// just above the screen, the plain ones by a test of their height). The
// pooled frame should cost at most 3 times the plain one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Mover2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

namespace {

constexpr int BULLET_LAYER = 8;
constexpr int ENEMY_LAYER = 9;
constexpr int BOUNDARY_LAYER = 10;
constexpr int TARGETS = 60;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float FIXED = 0.02f;
constexpr float TOP = 9.6f, BOTTOM = -9.6f, HALF_WIDTH = 5.4f;
constexpr float BULLET_RADIUS = 0.06f, TARGET_RADIUS = 0.4f;
constexpr float SPEED = 14.0f;  // units a second: a bullet crosses the screen in ~1.4 s

struct Target {
    float x, y, r;
};

std::vector<Target> MakeTargets() {
    qv::RandomStream rng(11);
    std::vector<Target> targets;
    for (int i = 0; i < TARGETS; ++i) targets.push_back({rng.Range(-4.8f, 4.8f), rng.Range(1.0f, 8.5f), TARGET_RADIUS});
    return targets;
}

qv::TextureId BulletTexture() {
    static const qv::TextureId id = [] {
        qv::Image image(8, 8);
        for (int i = 0; i < 8 * 8 * 4; ++i) image.rgba[static_cast<std::size_t>(i)] = 255;
        return qv::Textures::Create("bench-frame-bullet", image);
    }();
    return id;
}

// ---------------------------------------------------------------- pooled objects

// A bullet flies by its mover (the engine's dense velocity array) and comes
// back at the bottom when its trigger meets a target or the strip above the
// screen, as a game's player bullets leave through a kill zone.
class BulletRecycler : public qv::Component {
public:
    void OnTriggerEnter2D(qv::Collider2D&) override {
        // The pool hands the next bullet out at once; the count stays steady.
        pool->Despawn(&gameObject());
        qv::GameObject* next = pool->Spawn("Bullet", {rng->Range(-HALF_WIDTH, HALF_WIDTH), BOTTOM, 0}, 0);
        if (auto* r = next->GetComponent<BulletRecycler>()) r->Arm(pool, rng, hits);
        ++*hits;
    }
    void Arm(qv::SpawnPool* p, qv::RandomStream* r, int* h) { pool = p, rng = r, hits = h; }

private:
    qv::SpawnPool* pool = nullptr;
    qv::RandomStream* rng = nullptr;
    int* hits = nullptr;
};

qv::GameObject* BuildBullet(qv::World& world, qv::Transform* parent) {
    qv::GameObject* go = world.CreateObject("Bullet", parent);
    go->SetLayer(BULLET_LAYER);
    auto* sprite = go->AddComponent<qv::SpriteRenderer>();
    sprite->SetTexture(BulletTexture());
    sprite->SetSize({0.12f, 0.3f});
    sprite->SetSortingLayerName("bullet");
    go->AddComponent<qv::CircleCollider2D>()->SetRadius(BULLET_RADIUS);
    go->AddComponent<qv::Mover2D>()->SetVelocity({0, SPEED});
    go->AddComponent<BulletRecycler>();
    return go;
}

void BM_BulletFramePooled(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    qv::Screen::SetSize(1080, 1920);
    qv::World world;
    world.CreateObject("Main Camera")->AddComponent<qv::Camera>();
    auto& physics = world.System<qv::PhysicsWorld2D>();
    physics.Layers().SetCollides(BULLET_LAYER, BULLET_LAYER, false);
    for (const Target& t : MakeTargets()) {
        qv::GameObject* enemy = world.CreateObject("Enemy");
        enemy->SetLayer(ENEMY_LAYER);
        enemy->transform().SetPosition({t.x, t.y, 0});
        enemy->AddComponent<qv::CircleCollider2D>()->SetRadius(t.r);
    }
    // The kill zone: a strip just above the screen that bullets fly into.
    qv::GameObject* zone = world.CreateObject("Kill Zone");
    zone->SetLayer(BOUNDARY_LAYER);
    zone->transform().SetPosition({0, TOP + 1.0f, 0});
    zone->AddComponent<qv::BoxCollider2D>()->SetSize({2 * HALF_WIDTH + 2, 2.0f});
    physics.Layers().SetCollides(BOUNDARY_LAYER, ENEMY_LAYER, false);
    physics.Layers().SetCollides(BOUNDARY_LAYER, BOUNDARY_LAYER, false);
    qv::Resources::RegisterTemplate("Bench/FrameBullet", BuildBullet);
    qv::SpawnPool* pool = qv::PoolManager::Pools().CreatePool("PlayerBullets");
    pool->AddTemplate("Bullet", "Bench/FrameBullet", {count + 16, 0});
    qv::RandomStream rng(5);
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        const qv::Vector3 at{rng.Range(-HALF_WIDTH, HALF_WIDTH), rng.Range(BOTTOM, TOP), 0};
        pool->Spawn("Bullet", at, 0)->GetComponent<BulletRecycler>()->Arm(pool, &rng, &hits);
    }
    for (int i = 0; i < 120; ++i) world.Step(FRAME);  // steady buffers, contacts under way
    for (auto _ : state) world.Step(FRAME);
    state.counters["hits/frame"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    // Quads, not items: the render system hands a run of sprites with one
    // key over as one item.
    state.counters["quads"] = static_cast<double>(world.System<qv::RenderSystem>().LastList().Vertices().size() / 4);
    qv::Resources::Clear();
}
BENCHMARK(BM_BulletFramePooled)->ArgName("bullets")->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- plain arrays

struct PlainFrame {
    explicit PlainFrame(int count) : targets(MakeTargets()), rng(5) {
        for (int i = 0; i < count; ++i) {
            x.push_back(rng.Range(-HALF_WIDTH, HALF_WIDTH));
            y.push_back(rng.Range(BOTTOM, TOP));
            vy.push_back(SPEED);
            r.push_back(BULLET_RADIUS);
        }
        // Each target listed in every cell its circle's box covers.
        cells.resize(CELLS_X * CELLS_Y);
        for (int i = 0; i < TARGETS; ++i) {
            const Target& t = targets[static_cast<std::size_t>(i)];
            for (int cy = CellY(t.y - t.r - BULLET_RADIUS); cy <= CellY(t.y + t.r + BULLET_RADIUS); ++cy)
                for (int cx = CellX(t.x - t.r - BULLET_RADIUS); cx <= CellX(t.x + t.r + BULLET_RADIUS); ++cx)
                    cells[static_cast<std::size_t>(cy * CELLS_X + cx)].push_back(i);
        }
        ViewTransform();
    }
    static constexpr int CELLS_X = 11, CELLS_Y = 20;  // one unit square each
    static int CellX(float v) { return std::clamp(static_cast<int>(std::floor(v + HALF_WIDTH)), 0, CELLS_X - 1); }
    static int CellY(float v) { return std::clamp(static_cast<int>(std::floor(v - BOTTOM)), 0, CELLS_Y - 1); }
    void ViewTransform() {
        qv::ViewTransform view;
        view.orthographicSize = TOP;
        list.SetView(view);
    }
    void Respawn(std::size_t i) {
        x[i] = rng.Range(-HALF_WIDTH, HALF_WIDTH);
        y[i] = BOTTOM;
        ++hits;
    }
    void Contacts() {
        for (std::size_t i = 0; i < x.size(); ++i) {
            for (const int k : cells[static_cast<std::size_t>(CellY(y[i]) * CELLS_X + CellX(x[i]))]) {
                const Target& t = targets[static_cast<std::size_t>(k)];
                const float dx = x[i] - t.x, dy = y[i] - t.y, reach = r[i] + t.r;
                if (dx * dx + dy * dy <= reach * reach) {
                    Respawn(i);
                    break;
                }
            }
        }
    }
    void Frame() {
        accumulator += FRAME;
        while (accumulator >= FIXED) {
            accumulator -= FIXED;
            Contacts();
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            y[i] += vy[i] * FRAME;
            if (y[i] > TOP) Respawn(i);
        }
        list.Clear();
        ViewTransform();
        const qv::DrawLayer layer{qv::SortingLayers::IdOrDefault("bullet"), 0, qv::DrawSpace::World};
        const qv::TextureId texture = BulletTexture();
        const qv::Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (std::size_t i = 0; i < x.size(); ++i) {
            const qv::Vector2 corners[4] = {
                {x[i] - 0.06f, y[i] - 0.15f}, {x[i] + 0.06f, y[i] - 0.15f},
                {x[i] + 0.06f, y[i] + 0.15f}, {x[i] - 0.06f, y[i] + 0.15f}};
            list.AddQuad(layer, texture, corners, uvs, qv::Color::White());
        }
        list.Sort();
    }

    std::vector<Target> targets;
    qv::RandomStream rng;
    std::vector<float> x, y, vy, r;
    std::vector<std::vector<int>> cells;
    qv::DrawList list;
    float accumulator = 0;
    int hits = 0;
};

void BM_BulletFramePlainArrays(benchmark::State& state) {
    PlainFrame frame(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) frame.Frame();
    const int before = frame.hits;
    for (auto _ : state) {
        frame.Frame();
        benchmark::DoNotOptimize(frame.list.Items().data());
    }
    state.counters["hits/frame"] = benchmark::Counter(frame.hits - before, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = static_cast<double>(frame.list.Vertices().size() / 4);
}
BENCHMARK(BM_BulletFramePlainArrays)->ArgName("bullets")->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
