// A battle frame of the enemy side, headless: twelve ships with 40 guns
// firing their patterns and 2,000 enemy bullets in flight (the guns' own,
// topped up with slow filler bullets), the director, the pools, the
// effects, the bullet pass and the draw-list build with the null backend.
// Baselines in the same program: the same scene with its 2,000 bullets and
// no ships, and a lean loop over plain arrays of 2,000 bullets (move, the
// distance test to one ship, the leaving test, one quad each).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/ContentCatalog.h"
#include "content/enemy/WavesDemo.h"
#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/tables/ConfigManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int BULLETS = 2000;
constexpr int WARM_UP_FRAMES = 240;  // the ships' 2 s entry and the first volleys
// Twelve ships, 40 guns, within the pools' caps: two each of the three
// biggest classes, four of the two-gun class, two one-gun fighters.
constexpr const char* FORTY_GUNS = "10;20;29;19;28;8;13;13;23;23;1;11";

struct Battle {
    std::unique_ptr<qv::World> world;
    quelvar::BulletEnemyPool* bullets = nullptr;
    int guns = 0;
};

// Keeps BULLETS in flight: slow bullets high in the field, which stay long.
void TopUp(quelvar::BulletEnemyPool& pool) {
    qv::RandomStream& random = qv::Random::Visual();
    while (pool.SpawnedTotal() < BULLETS) {
        const qv::Vector3 at{random.Range(-5.0f, 5.0f), random.Range(2.0f, 9.0f), 0};
        const quelvar::EnemyBulletRef b = pool.Spawn(quelvar::EnemyBulletShot::DEFAULT_BULLET, at, 180);
        if (!b) return;
        pool.SetSprite(b.Id(), "EB_5");
        pool.SetOrder(b.Id(), 2);
        qv::BulletMotion motion;
        motion.angle = random.Range(150.0f, 210.0f);
        motion.speed = 0.6f;
        pool.Launch(b.Id(), motion, 5);
    }
}

Battle SteadyBattle(bool withShips) {
    qv::Screen::SetSize(1080, 1920);
    qv::Random::InitState(11);
    quelvar::content::RegisterAssets();
    Battle battle;
    battle.world = std::make_unique<qv::World>();
    quelvar::content::WavesDemoOptions options;
    options.gunLifeSeconds = -1;  // never drained
    options.formation = withShips ? FORTY_GUNS : "";
    options.start = withShips;
    battle.world->Scenes().LoadScene(quelvar::content::RegisterWavesDemoScene(*battle.world, options));
    battle.world->Step(FRAME);
    battle.bullets = quelvar::BulletEnemyPool::Current();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        battle.world->Step(FRAME);
        if (battle.bullets != nullptr) TopUp(*battle.bullets);
    }
    if (const quelvar::EnemyRateController* director = quelvar::EnemyRateController::instance()) {
        battle.guns = static_cast<int>(director->lsCurrentEnemyGun.size());
    }
    return battle;
}

void RunFrames(benchmark::State& state, bool withShips) {
    Battle battle = SteadyBattle(withShips);
    if (battle.bullets == nullptr) {
        state.SkipWithError("no bullet pool");
        return;
    }
    for (auto _ : state) {
        battle.world->Step(FRAME);
        TopUp(*battle.bullets);
    }
    state.counters["guns"] = battle.guns;
    state.counters["bullets"] = battle.bullets->SpawnedTotal();
}

void BM_BattleFrame40Guns2000Bullets(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_BattleFrame40Guns2000Bullets)->Unit(benchmark::kMicrosecond);

void BM_BulletsOnlyFrame2000(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_BulletsOnlyFrame2000)->Unit(benchmark::kMicrosecond);

// The lean loop: the same work per bullet on plain arrays, nothing else.
void BM_LeanLoop2000Bullets(benchmark::State& state) {
    struct Quad {
        float x, y, size;
        std::uint32_t sprite;
    };
    std::vector<float> x(BULLETS), y(BULLETS), vx(BULLETS), vy(BULLETS);
    std::vector<Quad> quads(BULLETS);
    qv::RandomStream random(3);
    for (int i = 0; i < BULLETS; ++i) {
        x[i] = random.Range(-5.0f, 5.0f);
        y[i] = random.Range(-9.0f, 9.0f);
        const float a = random.Range(0.0f, 6.28f);
        vx[i] = std::cos(a) * 0.6f;
        vy[i] = std::sin(a) * 0.6f;
    }
    const float shipX = 0, shipY = -6, hit2 = 0.65f * 0.65f;
    for (auto _ : state) {
        int near = 0, quadCount = 0;
        for (int i = 0; i < BULLETS; ++i) {
            x[i] += vx[i] * FRAME;
            y[i] += vy[i] * FRAME;
            const float dx = x[i] - shipX, dy = y[i] - shipY;
            near += dx * dx + dy * dy < hit2 ? 1 : 0;
            if (std::abs(x[i]) > 5.4f || std::abs(y[i]) > 9.6f) {
                x[i] = -x[i] * 0.5f;  // wrap back in, as a return and a new take would
                y[i] = -y[i] * 0.5f;
            }
            quads[static_cast<std::size_t>(quadCount++)] = {x[i], y[i], 0.3f, 5};
        }
        benchmark::DoNotOptimize(near);
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LeanLoop2000Bullets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
