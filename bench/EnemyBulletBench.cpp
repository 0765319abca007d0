// Enemy bullets per frame: the bullet field (move, distance to one ship,
// leaving test, one quad each into the draw list) next to a lean loop over
// plain arrays doing the same work for the same bullets, at 1,000, 16,384
// and 100,000 live bullets; the same with turning, waving and homing
// bullets mixed in; the step alone next to the lean loop's move and tests;
// the draw of a battle's mix of orders and sprites next to plain quads;
// and a headless battle frame of the pool "BulletEnemy"
// with 40 shots keeping about 2,000 bullets alive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/bullets/BulletField.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyBulletShot.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// So large that no bullet leaves during a run: the test is made, the count stays.
constexpr float FAR = 1e9f;
const qv::Vector2 SHIP{0, -3};
constexpr float SHIP_RADIUS = 0.65f;

const qv::Sprite& BulletSprite() {
    static const qv::Sprite* sprite = [] {
        const qv::TextureId t = qv::Textures::Create("BenchBulletSheet", qv::Image(64, 64));
        qv::SpriteAtlas& atlas = qv::Sprites::CreateAtlas("BenchBulletSheet", t);
        return atlas.Add("EB_1", qv::Rect(0, 0, 32, 32));
    }();
    return *sprite;
}

struct Start {
    qv::Vector2 position;
    float angle, speed, acceleration;
};

std::vector<Start> Starts(int n) {
    qv::RandomStream random(1234);
    std::vector<Start> out;
    for (int i = 0; i < n; ++i) {
        out.push_back({{random.Range(-5.0f, 5.0f), random.Range(-9.0f, 9.0f)},
                       random.Range(0.0f, 360.0f),
                       random.Range(0.5f, 3.0f),
                       0.01f});
    }
    return out;
}

// Near the ship: counted, as a hit test would look at them.
struct CountNear : qv::BulletFieldEvents {
    long near = 0;
    void OnBulletNear(qv::BulletId, float) override { ++near; }
    void OnBulletLeft(qv::BulletId) override {}
};

// The field with `n` bullets as the benchmarks use it.
void Populate(qv::BulletField& field, int n, bool mixed) {
    const std::uint16_t spriteIndex = field.SpriteIndex(BulletSprite().name);
    field.Reserve(n);
    int k = 0;
    for (const Start& s : Starts(n)) {
        const qv::BulletId id = field.Add(s.position, s.angle);
        field.SetHalfField(id, {FAR, FAR});
        field.SetSprite(id, spriteIndex);
        field.SetOrder(id, 2 + 4 * (k % 8));
        qv::BulletMotion m;
        m.angle = s.angle, m.speed = s.speed, m.acceleration = s.acceleration;
        if (mixed) {  // one in five turns, waves or homes
            if (k % 15 == 0) m.turn = 30;
            if (k % 15 == 5) m.waving = true, m.waveSpeed = 20, m.waveRange = 30;
            if (k % 15 == 10) m.homing = true, m.homingRange = 20;
        }
        field.Launch(id, m);
        ++k;
    }
    field.SetTarget(SHIP);
    field.SetProbe(SHIP, SHIP_RADIUS);
}

void BM_BulletField(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool mixed = state.range(1) != 0;
    qv::BulletField field;
    CountNear events;
    field.SetEvents(&events);
    Populate(field, n, mixed);
    qv::DrawList list;
    for (auto _ : state) {
        field.Step(FRAME);
        list.Clear();
        field.SubmitDraws(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["live"] = field.Count();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BulletField)->ArgsProduct({{1000, 16384, 100000}, {0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletField)->ArgsProduct({{16384}, {1}})->Unit(benchmark::kMicrosecond);

// The baseline: the same straight, accelerating bullets in plain arrays, one
// fused loop that moves, tests and writes the quad of each.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

struct LeanBullets {
    explicit LeanBullets(int count) : n(count) {
        const qv::Sprite& sprite = BulletSprite();
        uv = sprite.UvRect();
        half = sprite.rect.width / sprite.pixelsPerUnit * 0.5f;
        for (const Start& s : Starts(n)) {
            const float r = s.angle * qv::math::DEG2RAD;
            x.push_back(s.position.x), y.push_back(s.position.y);
            dx.push_back(-std::sin(r)), dy.push_back(std::cos(r));
            speed.push_back(s.speed), accel.push_back(s.acceleration);
            halfW.push_back(FAR), halfH.push_back(FAR);
        }
        quads.resize(static_cast<std::size_t>(n) * 4);
        near.resize(static_cast<std::size_t>(n));
        left.resize(static_cast<std::size_t>(n));
    }
    // One bullet's move and its two tests (near the ship, out of the field),
    // inlined into each frame's single loop.
    void MoveAndTestOne(int i, int& nearCount, int& leftCount) {
        speed[i] += accel[i] * FRAME;
        x[i] += dx[i] * speed[i] * FRAME;
        y[i] += dy[i] * speed[i] * FRAME;
        const float ex = x[i] - SHIP.x, ey = y[i] - SHIP.y;
        if (ex * ex + ey * ey <= SHIP_RADIUS * SHIP_RADIUS) {
            near[nearCount++] = i;
        } else if (std::fabs(x[i]) > halfW[i] || std::fabs(y[i]) > halfH[i]) {
            left[leftCount++] = i;
        }
    }
    void Frame() {
        int nearCount = 0, leftCount = 0;
        for (int i = 0; i < n; ++i) {
            MoveAndTestOne(i, nearCount, leftCount);
            const float cs = dy[i], sn = -dx[i];
            Vertex* q = &quads[static_cast<std::size_t>(i) * 4];
            const float px = x[i], py = y[i];
            q[0] = {px - half * cs + half * sn, py - half * sn - half * cs, uv.x, uv.YMax(), 1, 1, 1, 1};
            q[1] = {px + half * cs + half * sn, py + half * sn - half * cs, uv.XMax(), uv.YMax(), 1, 1, 1, 1};
            q[2] = {px + half * cs - half * sn, py + half * sn + half * cs, uv.XMax(), uv.y, 1, 1, 1, 1};
            q[3] = {px - half * cs - half * sn, py - half * sn + half * cs, uv.x, uv.y, 1, 1, 1, 1};
        }
        benchmark::DoNotOptimize(quads.data());
        benchmark::DoNotOptimize(nearCount + leftCount);
    }
    // Frame without the quads: the move and the two tests only.
    void MoveAndTest() {
        int nearCount = 0, leftCount = 0;
        for (int i = 0; i < n; ++i) {
            MoveAndTestOne(i, nearCount, leftCount);
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(nearCount + leftCount);
    }
    int n;
    qv::Rect uv;
    float half = 0;
    std::vector<float> x, y, dx, dy, speed, accel, halfW, halfH;
    std::vector<Vertex> quads;
    std::vector<int> near, left;
};

void BM_LeanLoop(benchmark::State& state) {
    LeanBullets lean(static_cast<int>(state.range(0)));
    for (auto _ : state) lean.Frame();
    state.SetItemsProcessed(state.iterations() * lean.n);
}
BENCHMARK(BM_LeanLoop)->Arg(1000)->Arg(16384)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The step alone (move, near and leaving tests, reports), without the draw,
// next to the lean loop's same work.
void BM_BulletFieldStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    qv::BulletField field;
    CountNear events;
    field.SetEvents(&events);
    Populate(field, n, state.range(1) != 0);
    for (auto _ : state) {
        field.Step(FRAME);
        benchmark::DoNotOptimize(events.near);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BulletFieldStep)->ArgsProduct({{3000, 16384}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_LeanStep(benchmark::State& state) {
    LeanBullets lean(static_cast<int>(state.range(0)));
    for (auto _ : state) lean.MoveAndTest();
    state.SetItemsProcessed(state.iterations() * lean.n);
}
BENCHMARK(BM_LeanStep)->Arg(3000)->Arg(16384)->Unit(benchmark::kMicrosecond);

// Both in one loop, a frame of each in turn, each timed on its own: on a
// shared machine the two see the same load, so their ratio (the counter
// "ratio", field time over lean time) holds still where separate runs drift.
void BM_FieldOverLean(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    qv::BulletField field;
    CountNear events;
    field.SetEvents(&events);
    Populate(field, n, false);
    qv::DrawList list;
    LeanBullets lean(n);
    double fieldSeconds = 0, leanSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto a = Clock::now();
        field.Step(FRAME);
        list.Clear();
        field.SubmitDraws(list);
        benchmark::DoNotOptimize(list.Vertices().data());
        const auto b = Clock::now();
        lean.Frame();
        const auto c = Clock::now();
        fieldSeconds += std::chrono::duration<double>(b - a).count();
        leanSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["field_us"] = fieldSeconds / frames * 1e6;
    state.counters["lean_us"] = leanSeconds / frames * 1e6;
    state.counters["ratio"] = leanSeconds > 0 ? fieldSeconds / leanSeconds : 0;
}
BENCHMARK(BM_FieldOverLean)->Arg(1000)->Arg(16384)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The draw list's sort of those quads, which the render system adds to every frame.
void BM_BulletFieldDrawSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const qv::Sprite& sprite = BulletSprite();
    qv::BulletField field;
    field.Reserve(n);
    const std::uint16_t spriteIndex = field.SpriteIndex(sprite.name);
    int k = 0;
    for (const Start& s : Starts(n)) {
        const qv::BulletId id = field.Add(s.position, s.angle);
        field.SetSprite(id, spriteIndex);
        field.SetOrder(id, 2 + 4 * (k++ % 8));
    }
    qv::DrawList list;
    for (auto _ : state) {
        list.Clear();
        field.SubmitDraws(list);
        list.Sort();
        benchmark::DoNotOptimize(list.Sorted().data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BulletFieldDrawSort)->Arg(16384)->Unit(benchmark::kMicrosecond);

// The draw of a battle's bullets: 3,000 bullets of 24 ships (orders 4k + 2)
// and three sprites, shot in volleys of ten and hit at random, so the dense
// arrays interleave as in a battle (each frame 10 leave, 10 come). Timed:
// SubmitDraws and the draw list's sort. Baseline in the same program: the
// same number of quads (position, turn, size, look) written from plain
// arrays in one loop, and the list's sort of one item.
struct BattleMixDraw {
    static constexpr int COUNT = 3000, SHIPS = 24, VOLLEY = 10, CHURN = 10;
    qv::BulletField field;
    std::uint16_t sprites[3];
    qv::RandomStream random{77};
    int volley = 0;

    BattleMixDraw() {
        const qv::Sprite& sprite = BulletSprite();
        qv::SpriteAtlas* atlas = qv::Sprites::FindAtlas("BenchBulletSheet");
        atlas->Add("EB_2", qv::Rect(32, 0, 16, 16));
        atlas->Add("EB_3", qv::Rect(48, 0, 16, 16));
        sprites[0] = field.SpriteIndex(sprite.name);
        sprites[1] = field.SpriteIndex("EB_2");
        sprites[2] = field.SpriteIndex("EB_3");
        field.Reserve(COUNT + CHURN);
        while (field.Count() < COUNT) Volley();
    }
    void Volley() {
        const int ship = volley % SHIPS;
        const std::uint16_t s = sprites[(volley / SHIPS) % 3];
        ++volley;
        for (int k = 0; k < VOLLEY; ++k) {
            const qv::BulletId id = field.Add({random.Range(-5.0f, 5.0f), random.Range(-9.0f, 9.0f)},
                                              random.Range(0.0f, 360.0f));
            field.SetSpriteAndOrder(id, s, 4 * ship + 2);
        }
    }
    // Outside the timing: bullets hit or gone at random places, new volleys at the end.
    void Churn() {
        for (int k = 0; k < CHURN; ++k) field.Remove(field.IdAt(random.Range(0, field.Count())));
        for (int k = 0; k < CHURN / VOLLEY; ++k) Volley();
    }
};

void BM_BulletFieldDrawBattleMix(benchmark::State& state) {
    BattleMixDraw mix;
    qv::DrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        mix.Churn();
        list.Clear();
        state.ResumeTiming();
        mix.field.SubmitDraws(list);
        list.Sort();
        benchmark::DoNotOptimize(list.Sorted().data());
    }
    state.SetItemsProcessed(state.iterations() * mix.field.Count());
}
BENCHMARK(BM_BulletFieldDrawBattleMix)->Unit(benchmark::kMicrosecond);

void BM_LeanQuadsBattleMix(benchmark::State& state) {
    constexpr int n = BattleMixDraw::COUNT;
    std::vector<float> x(n), y(n), c(n), s(n), size(n);
    qv::RandomStream random(77);
    for (int i = 0; i < n; ++i) {
        x[i] = random.Range(-5.0f, 5.0f), y[i] = random.Range(-9.0f, 9.0f);
        const float a = random.Range(0.0f, 6.28f);
        c[i] = std::cos(a), s[i] = std::sin(a), size[i] = 0.3f;
    }
    qv::DrawList list;
    const qv::DrawLayer layer{qv::SortingLayers::DEFAULT_ID, 2, qv::DrawSpace::World};
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
        const std::uint32_t first = list.AddQuadInstances(layer, 1, n);
        qv::QuadInstance* out = list.WritableInstances().data() + first;
        for (int i = 0; i < n; ++i) out[i] = {{x[i], y[i]}, c[i], s[i], {size[i], size[i]}, 0};
        list.Sort();
        benchmark::DoNotOptimize(list.Sorted().data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LeanQuadsBattleMix)->Unit(benchmark::kMicrosecond);

// A headless battle frame: 40 shots on a row of guns fire a volley every
// half second into the pool, whose bullets fly down and leave; the whole
// world steps (pool, emitters, render system with its sort, null backend).
void BM_BattleFrame40Shots(benchmark::State& state) {
    qv::Screen::SetSize(1080, 1920);
    BulletSprite();
    qv::World world;
    auto* pool = world.CreateObject("BulletEnemy")->AddComponent<quelvar::BulletEnemyPool>();
    pool->AddTemplate("BulletEnemy", {.preload = 4096, .cap = 4096});
    qv::GameObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, -3, 0});
    pool->shipTest.hitPoint = &player->transform();
    pool->shipTest.radius = SHIP_RADIUS;
    pool->shipTest.hitTest = [](quelvar::EnemyBulletRef b, float d) {
        if (d < 0.3f) b.Despawn();
    };
    const qv::BulletPatternKind kinds[] = {qv::BulletPatternKind::NWay, qv::BulletPatternKind::Circle,
                                           qv::BulletPatternKind::SpiralNWay, qv::BulletPatternKind::Random};
    std::vector<quelvar::EnemyBulletShot*> shots;
    for (int g = 0; g < 40; ++g) {
        qv::GameObject* gun = world.CreateObject("Gun");
        gun->transform().SetPosition(
            {static_cast<float>(g % 10) * 0.9f - 4.0f, 3.5f + static_cast<float>(g / 10) * 0.8f, 0});
        auto* shot = gun->AddComponent<quelvar::EnemyBulletShot>();
        shot->pattern.kind = kinds[g % 4];
        shot->pattern.bulletNum = g % 4 == 1 ? 12 : 4;
        shot->pattern.wayNum = 3;
        shot->pattern.stepDelay = 0.1f;
        shot->pattern.speed = 1.2f;
        shot->pattern.aim = g % 2 == 0;
        shots.push_back(shot);
    }
    int frame = 0;
    auto step = [&] {
        if (frame % 30 == 0) {
            for (std::size_t g = 0; g < shots.size(); ++g) shots[g]->Shot(4 * static_cast<int>(g % 8) + 2, 1);
        }
        world.Step(FRAME);
        ++frame;
    };
    for (int i = 0; i < 900; ++i) step();  // to the steady count
    for (auto _ : state) step();
    state.counters["live"] = pool->SpawnedTotal();
}
BENCHMARK(BM_BattleFrame40Shots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
