// Homing missiles in flight, headless: 64 missiles of the shipped template
// (pooled HommingBullet with its trail and exhaust) steering onto 40 enemy
// guns spread over the upper field and launched again from the ship as they
// strike, with their explosions from "Effects", the wave director's target
// choice and the draw-list build (null backend). Baseline in the same
// program: a lean loop over plain arrays of the same load (64 points steered
// by the same law, the strike test against their gun, the target choice by
// counters, a 12-point trail and 16 exhaust sparks each, one quad per point).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/battle/PlayerTemplates.h"
#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/HommingBullet.h"
#include "game/battle/player/HommingControllers.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int MISSILES = 64;
constexpr int GUNS = 40;
constexpr int TRAIL_POINTS = 12;
constexpr int SPARKS = 16;
constexpr const char* WEAPON = "PairMissileLauncher";
constexpr const char* MISSILE = "PairHomingMissile";

// A battle always has its host; without one every launch would search the
// world for it. Its zero scale ratios read as 1, as with no host.
class BenchHost : public quelvar::BattleHost {
public:
    void ShakeCamera(float, float) override {}
    void OpenMenuOnRankings() override {}
};

struct Field {
    std::unique_ptr<qv::World> world;
    qv::SpawnPool* missiles = nullptr;
};

void TopUp(Field& f) {
    qv::RandomStream& random = qv::Random::Visual();
    for (int missing = MISSILES - f.missiles->SpawnedCount(MISSILE); missing > 0; --missing) {
        qv::GameObject* object = f.missiles->Spawn(MISSILE, {random.Range(-1.0f, 1.0f), -6, 0}, 0);
        auto* missile = object != nullptr ? object->GetComponent<quelvar::HommingBullet>() : nullptr;
        if (missile == nullptr) return;
        const float swerve = missing % 2 == 0 ? quelvar::HommingLaunch::SWERVE : -quelvar::HommingLaunch::SWERVE;
        missile->SetStart(quelvar::HommingLaunch::K_PROPORTIONAL, quelvar::HommingLaunch::MAX_SPEED, swerve,
                          quelvar::HommingLaunch::TIME_UNDEFIND, quelvar::HommingLaunch::VELOCITY_FOR_Y, WEAPON, 1);
    }
}

Field Build() {
    Field f;
    qv::Screen::SetSize(1080, 1920);
    qv::Random::InitState(17);
    quelvar::content::RegisterPlayerTemplates();
    qv::Resources::RegisterTemplate("Bench/EnemyGun", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("Gun", parent);
        root->SetTag("EnemyGun");
        root->AddComponent<quelvar::EnemyGun>();
        return root;
    });
    f.world = std::make_unique<qv::World>();
    qv::World& w = *f.world;
    w.CreateObject("Main Camera")->AddComponent<qv::Camera>();
    w.CreateObject("BattleHost")->AddComponent<BenchHost>();
    // A battle always has its sound manager (found once, not searched for at every launch); silent here.
    w.CreateObject("SoundManager")->AddComponent<quelvar::SoundManager>()->isSound = false;
    auto* director = w.CreateObject("EnemyRateController")->AddComponent<quelvar::EnemyRateController>();
    qv::PoolManager& pools = qv::PoolManager::Of(w);
    quelvar::content::FillPlayerEffects(*pools.CreatePool("Effects"));
    qv::SpawnPool* guns = pools.CreatePool(quelvar::EnemyGun::POOL_NAME);
    guns->AddTemplate("Gun", "Bench/EnemyGun", {.preload = GUNS, .cap = GUNS});
    qv::RandomStream& random = qv::Random::Visual();
    for (int i = 0; i < GUNS; ++i) {
        qv::GameObject* object = guns->Spawn("Gun", {random.Range(-4.5f, 4.5f), random.Range(2.0f, 8.5f), 0}, 0);
        auto* gun = object->GetComponent<quelvar::EnemyGun>();
        gun->isStart = true;
        gun->SetHP(1 << 30);
        director->OnAddEnemyGun(gun);
    }
    f.missiles = pools.CreatePool(WEAPON);
    f.missiles->AddTemplate(MISSILE, std::string("Player/Bullet/") + MISSILE, {.preload = MISSILES, .cap = MISSILES});
    // Every missile and explosion has had a first life.
    for (int i = 0; i < 240; ++i) {
        TopUp(f);
        w.Step(FRAME);
    }
    return f;
}

void BM_HomingMissiles(benchmark::State& state) {
    Field f = Build();
    for (auto _ : state) {
        TopUp(f);
        f.world->Step(FRAME);
    }
    state.counters["missiles"] = f.missiles->SpawnedCount(MISSILE);
}
BENCHMARK(BM_HomingMissiles)->Unit(benchmark::kMicrosecond);

void BM_LeanHomingMissiles(benchmark::State& state) {
    struct Quad {
        float x, y, size;
        std::uint32_t sprite;
    };
    std::vector<float> mx(MISSILES), my(MISSILES), vx(MISSILES), vy(MISSILES), swerve(MISSILES), undefind(MISSILES);
    std::vector<int> target(MISSILES), head(MISSILES);
    std::vector<float> gx(GUNS), gy(GUNS);
    std::vector<int> claims(GUNS);
    std::vector<float> tx(MISSILES * TRAIL_POINTS), ty(MISSILES * TRAIL_POINTS);
    std::vector<float> sx(MISSILES * SPARKS), sy(MISSILES * SPARKS), sl(MISSILES * SPARKS);
    std::vector<Quad> quads(MISSILES * (1 + TRAIL_POINTS + SPARKS) + GUNS);
    qv::RandomStream random(3);
    for (int g = 0; g < GUNS; ++g) gx[g] = random.Range(-4.5f, 4.5f), gy[g] = random.Range(2.0f, 8.5f);
    // The director's choice: the first gun whose successor has at least as many claims.
    auto pick = [&] {
        int chosen = GUNS - 1;
        for (int g = 0; g + 1 < GUNS; ++g) {
            if (claims[g + 1] >= claims[g]) {
                chosen = g;
                break;
            }
        }
        ++claims[chosen];
        return chosen;
    };
    auto launch = [&](int i) {
        mx[i] = random.Range(-1.0f, 1.0f), my[i] = -6, vx[i] = vy[i] = 0;
        swerve[i] = i % 2 == 0 ? 8.0f : -8.0f, undefind[i] = 0.1f;
        target[i] = pick();
    };
    for (int i = 0; i < MISSILES; ++i) launch(i);
    for (int i = 0; i < MISSILES * SPARKS; ++i) sl[i] = random.Range(0.0f, 0.25f);
    const float k = 0.9f, maxSpeed = 2, dampY = 0.8f, hit = 0.3f;
    for (auto _ : state) {
        int n = 0, strikes = 0;
        for (int i = 0; i < MISSILES; ++i) {
            const int g = target[i];
            float dx = gx[g] - mx[i], dy = gy[g] - my[i];
            if (undefind[i] >= 0) undefind[i] -= FRAME, dx += swerve[i];
            const float len = std::sqrt(dx * dx + dy * dy);
            if (len > 1e-6f) dx /= len, dy /= len;
            vx[i] += (dx * maxSpeed - vx[i]) * k * FRAME;
            vy[i] += (dy * maxSpeed - vy[i]) * k * FRAME;
            vy[i] *= dampY;
            mx[i] += vx[i], my[i] += vy[i];
            const float heading = std::atan2(vy[i], vx[i]);
            const float ex = gx[g] - mx[i], ey = gy[g] - my[i];
            if (ex * ex + ey * ey < hit * hit) {
                ++strikes;
                claims[g] = claims[g] > 0 ? claims[g] - 1 : 0;
                launch(i);
            }
            head[i] = (head[i] + 1) % TRAIL_POINTS;
            tx[i * TRAIL_POINTS + head[i]] = mx[i], ty[i * TRAIL_POINTS + head[i]] = my[i];
            quads[static_cast<std::size_t>(n++)] = {mx[i], my[i], heading, 3};
            for (int t = 0; t < TRAIL_POINTS; ++t) {
                quads[static_cast<std::size_t>(n++)] = {tx[i * TRAIL_POINTS + t], ty[i * TRAIL_POINTS + t], 0.1f, 4};
            }
            for (int s = i * SPARKS; s < (i + 1) * SPARKS; ++s) {
                sl[s] -= FRAME;
                if (sl[s] <= 0) sl[s] += 0.25f, sx[s] = mx[i], sy[s] = my[i];
                sx[s] += 0.3f * FRAME, sy[s] -= 0.3f * FRAME;
                quads[static_cast<std::size_t>(n++)] = {sx[s], sy[s], 0.1f, 5};
            }
        }
        for (int g = 0; g < GUNS; ++g) quads[static_cast<std::size_t>(n++)] = {gx[g], gy[g], 0.8f, 11};
        benchmark::DoNotOptimize(strikes);
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LeanHomingMissiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
