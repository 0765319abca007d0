// The heavy battle frame, headless, through the real battle scene: the ship
// with every weapon it can win at its top level, the heaviest formation the
// enemy pools' caps allow, 3,000 enemy bullets, 400 player bullets and 2,000
// live particles, with the director, pools, contacts, particles and the
// draw-list build (null backend). Baseline in the same program: a lean loop
// over plain arrays of the same load (enemy bullets moved, tested against the
// ship and the field; player bullets moved and tested against every gun;
// particles aged and moved; one quad each).
//
// BM_SoakHeaviestFrame plays the bot soak's battle (ship 1, its seed, 36,000
// frames) once and reports the battle frame with the most live things (enemy
// and player bullets, particles) with its cost, and the costliest one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/AutoPilot.h"
#include "game/battle/player/BulletLine.h"
#include "game/battle/player/LineBulletField.h"
#include "game/shell/GameManager.h"
#include "game/tables/ConfigManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int ENEMY_BULLETS = 3000;
constexpr int PLAYER_BULLETS = 400;
constexpr int PARTICLES = 2000;
// Sixty guns on 24 ships, every class within its pool's cap and no gun design
// beyond its pool's: a wave the game's pools can field as it stands.
constexpr const char* HEAVY = "30;30;28;18;17;17;6;6;5;5;4;4;3;3;3;3;1;11;21;1;2;12;22;2";
constexpr int HEAVY_GUNS = 60;
constexpr const char* FILLER_WEAPON = "BenchLineGun";

struct Heavy {
    std::unique_ptr<qv::World> world;
    quelvar::BulletEnemyPool* bullets = nullptr;
    qv::SpawnPool* filler = nullptr;
    qv::ParticleSystem* particles = nullptr;
    int guns = 0;
};

void TopUpEnemyBullets(quelvar::BulletEnemyPool& pool) {
    qv::RandomStream& random = qv::Random::Visual();
    while (pool.SpawnedTotal() < ENEMY_BULLETS) {
        const qv::Vector3 at{random.Range(-5.0f, 5.0f), random.Range(2.0f, 9.0f), 0};
        const quelvar::EnemyBulletRef b = pool.Spawn(quelvar::EnemyBulletShot::DEFAULT_BULLET, at, 180);
        if (!b) return;
        pool.SetSprite(b.Id(), "EB_5");
        pool.SetOrder(b.Id(), 2);
        qv::BulletMotion motion;
        motion.angle = random.Range(150.0f, 210.0f);
        motion.speed = 0.6f;
        pool.Launch(b.Id(), motion, 1);
    }
}

// Keeps PLAYER_BULLETS line bullets in flight beside the ship's own.
void TopUpPlayerBullets(Heavy& h) {
    qv::RandomStream& random = qv::Random::Visual();
    for (int missing = PLAYER_BULLETS - h.filler->SpawnedCount("BlueLineBullet"); missing > 0; --missing) {
        const qv::Vector3 at{random.Range(-5.0f, 5.0f), random.Range(-9.0f, -6.0f), 0};
        qv::GameObject* object = h.filler->Spawn("BlueLineBullet", at, 0);
        auto* bullet = object != nullptr ? object->GetComponent<quelvar::BulletLine>() : nullptr;
        if (bullet == nullptr) return;
        bullet->directionAngle = 1.5707963f;
        bullet->speed = 2;
        bullet->bulletXPosition = at.x;
        bullet->bulletYPosition = at.y;
        bullet->SetDisplay(1, FILLER_WEAPON);
    }
}

// The ship and the guns take their hits but never die while measured, so the
// load stays the same from the first frame to the last.
void KeepAlive() {
    if (quelvar::BasePlayer* ship = quelvar::BattleHost::playerController.Get()) ship->hp = 1 << 28;
    if (const auto* director = quelvar::EnemyRateController::FindInstance()) {
        for (const auto& ref : director->lsCurrentEnemyGun) {
            quelvar::EnemyGun* gun = ref.Get();
            if (gun == nullptr) continue;
            gun->SetHP(1 << 28);
            if (quelvar::EnemyController* carrier = gun->enemyController.Get()) carrier->SetHP(1 << 28);
        }
    }
}

Heavy Build() {
    Heavy h;
    // The player's files of the run go to a folder of its own, never the real ones.
    std::string folder = (std::filesystem::temp_directory_path() / "quelvar-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) != nullptr) qv::Paths::SetUserDataFolder(folder);
    qv::Http::UseScripted();
    qv::Screen::SetSize(1080, 1920);
    qv::Random::InitState(17);
    quelvar::ConfigManager::ClearTables();
    quelvar::content::RegisterAssets();
    h.world = std::make_unique<qv::World>();
    quelvar::GameManager::quickBattle = {1, {"fullweapon"}};
    h.world->Scenes().LoadScene(quelvar::content::RegisterScenes(*h.world, ""));
    // Until the tables have loaded, then the heaviest formation as wave 1.
    for (int i = 0; i < 10 && !quelvar::ConfigManager::waveConfig; ++i) h.world->Step(FRAME);
    if (quelvar::ConfigManager::waveConfig) {
        auto waves = std::make_shared<quelvar::WaveConfig>(*quelvar::ConfigManager::waveConfig);
        waves->records[0].shipidlist_1 = waves->records[0].shipidlist_2 = waves->records[0].shipidlist_3 = HEAVY;
        quelvar::ConfigManager::waveConfig = waves;
    }
    for (int i = 0; i < 300; ++i) {  // the ship's arrival, the ships' entry
        KeepAlive();
        h.world->Step(FRAME);
    }
    h.bullets = quelvar::BulletEnemyPool::Current();
    qv::PoolManager& pools = qv::PoolManager::Of(*h.world);
    h.filler = pools.CreatePool(FILLER_WEAPON);
    h.filler->AddTemplate("BlueLineBullet", "Player/Bullet/BlueLineBullet", {.preload = PLAYER_BULLETS, .cap = PLAYER_BULLETS});
    qv::GameObject* sparks = h.world->CreateObject("Sparks");
    h.particles = sparks->AddComponent<qv::ParticleSystem>();
    h.particles->maxParticles = PARTICLES;
    h.particles->startLifetime = 2;
    h.particles->startSpeed = 1;
    h.particles->startSize = 0.1f;
    h.particles->emission.rateOverTime = PARTICLES;
    h.particles->shape.type = qv::ParticleShapeType::Circle;
    h.particles->shape.radius = 4;
    for (int i = 0; i < 150; ++i) {
        if (h.bullets != nullptr) TopUpEnemyBullets(*h.bullets);
        TopUpPlayerBullets(h);
        KeepAlive();
        h.world->Step(FRAME);
    }
    if (const auto* director = quelvar::EnemyRateController::FindInstance()) {
        h.guns = static_cast<int>(director->lsCurrentEnemyGun.size());
    }
    return h;
}

void BM_HeavyBattleFrame(benchmark::State& state) {
    Heavy h = Build();
    if (h.bullets == nullptr || !quelvar::BattleHost::playerController) {
        state.SkipWithError("the battle did not start");
        return;
    }
    if (h.guns < HEAVY_GUNS) {
        state.SkipWithError("the formation fielded fewer guns than it carries");
        return;
    }
    for (auto _ : state) {
        TopUpEnemyBullets(*h.bullets);
        TopUpPlayerBullets(h);
        KeepAlive();
        h.world->Step(FRAME);
    }
    state.counters["enemyBullets"] = h.bullets->SpawnedTotal();
    state.counters["playerBullets"] = h.filler->SpawnedCount("BlueLineBullet");
    state.counters["particles"] = h.particles->ParticleCount();
    const auto* director = quelvar::EnemyRateController::FindInstance();
    state.counters["guns"] = director != nullptr ? static_cast<double>(director->lsCurrentEnemyGun.size()) : 0;
}
BENCHMARK(BM_HeavyBattleFrame)->Unit(benchmark::kMicrosecond);

struct FrameLoad {
    int enemyBullets = 0, playerBullets = 0, particles = 0;
    double micros = 0;
    int frame = 0;
    int Things() const { return enemyBullets + playerBullets + particles; }
};

FrameLoad LoadNow(qv::World& world) {
    FrameLoad load;
    if (const quelvar::BulletEnemyPool* bullets = quelvar::BulletEnemyPool::Current()) load.enemyBullets = bullets->SpawnedTotal();
    if (const auto* field = world.FindObjectOfType<quelvar::LineBulletField>()) load.playerBullets = field->Count();
    for (const qv::ParticleSystem* system : world.FindObjectsOfType<qv::ParticleSystem>()) load.particles += system->ParticleCount();
    return load;
}

void BM_SoakHeaviestFrame(benchmark::State& state) {
    constexpr int FRAMES = 36000;
    constexpr std::uint64_t SOAK_SEED = 0xBA771E5u;  // the bot soak's
    FrameLoad heaviest, costliest;
    for (auto _ : state) {
        std::string folder = (std::filesystem::temp_directory_path() / "quelvar-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) folder.clear();
        qv::Http::UseScripted();
        quelvar::ConfigManager::ClearTables();
        quelvar::content::RegisterAssets();
        quelvar::AutoPilot::enabled = true;
        quelvar::GameManager::quickBattle = {1, {}};
        qv::World world;
        qv::HeadlessRuntime runtime(world, {.seed = SOAK_SEED, .dataFolder = folder});
        world.Scenes().LoadScene(quelvar::content::RegisterScenes(world, ""));
        for (int frame = 1; frame <= FRAMES; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            runtime.Step();
            const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
            // Only frames of the battle under way (not its start, its end or the menus after).
            if (frame < 600 || !quelvar::BattleHost::isGameStart) continue;
            FrameLoad load = LoadNow(world);
            load.micros = spent.count();
            load.frame = frame;
            if (load.Things() > heaviest.Things()) heaviest = load;
            if (load.micros > costliest.micros) costliest = load;
        }
        world.SendApplicationQuit();
        quelvar::AutoPilot::enabled = false;
    }
    state.counters["heaviestFrame"] = heaviest.frame;
    state.counters["heaviestEnemyBullets"] = heaviest.enemyBullets;
    state.counters["heaviestPlayerBullets"] = heaviest.playerBullets;
    state.counters["heaviestParticles"] = heaviest.particles;
    state.counters["heaviestMicros"] = heaviest.micros;
    state.counters["costliestMicros"] = costliest.micros;
    state.counters["costliestThings"] = costliest.Things();
}
BENCHMARK(BM_SoakHeaviestFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LeanHeavyFrame(benchmark::State& state) {
    struct Quad {
        float x, y, size;
        std::uint32_t sprite;
    };
    const int guns = HEAVY_GUNS;
    std::vector<float> ex(ENEMY_BULLETS), ey(ENEMY_BULLETS), evx(ENEMY_BULLETS), evy(ENEMY_BULLETS);
    std::vector<float> px(PLAYER_BULLETS), py(PLAYER_BULLETS), pv(PLAYER_BULLETS);
    std::vector<float> qx(PARTICLES), qy(PARTICLES), qvx(PARTICLES), qvy(PARTICLES), qlife(PARTICLES);
    std::vector<float> gx(guns), gy(guns);
    std::vector<Quad> quads(ENEMY_BULLETS + PLAYER_BULLETS + PARTICLES + guns);
    qv::RandomStream random(3);
    for (int i = 0; i < ENEMY_BULLETS; ++i) {
        ex[i] = random.Range(-5.0f, 5.0f), ey[i] = random.Range(-9.0f, 9.0f);
        const float a = random.Range(0.0f, 6.28f);
        evx[i] = std::cos(a) * 0.6f, evy[i] = std::sin(a) * 0.6f;
    }
    for (int i = 0; i < PLAYER_BULLETS; ++i) px[i] = random.Range(-5.0f, 5.0f), py[i] = random.Range(-9.0f, 9.0f), pv[i] = 2;
    for (int i = 0; i < PARTICLES; ++i) {
        qx[i] = random.Range(-4.0f, 4.0f), qy[i] = random.Range(-4.0f, 4.0f);
        qvx[i] = random.Range(-1.0f, 1.0f), qvy[i] = random.Range(-1.0f, 1.0f), qlife[i] = random.Range(0.0f, 2.0f);
    }
    for (int i = 0; i < guns; ++i) gx[i] = random.Range(-4.0f, 4.0f), gy[i] = random.Range(3.0f, 8.0f);
    const float shipX = 0, shipY = -6, hit2 = 0.65f * 0.65f, gun2 = 0.4f * 0.4f;
    for (auto _ : state) {
        int near = 0, hits = 0, n = 0;
        for (int i = 0; i < ENEMY_BULLETS; ++i) {
            ex[i] += evx[i] * FRAME, ey[i] += evy[i] * FRAME;
            const float dx = ex[i] - shipX, dy = ey[i] - shipY;
            near += dx * dx + dy * dy < hit2 ? 1 : 0;
            if (std::abs(ex[i]) > 5.4f || std::abs(ey[i]) > 9.6f) ex[i] = -ex[i] * 0.5f, ey[i] = -ey[i] * 0.5f;
            quads[static_cast<std::size_t>(n++)] = {ex[i], ey[i], 0.3f, 5};
        }
        for (int i = 0; i < PLAYER_BULLETS; ++i) {
            pv[i] += 15 * FRAME;
            py[i] += pv[i] * FRAME;
            if (py[i] > 19.2f) py[i] = -9, pv[i] = 2;
            for (int g = 0; g < guns; ++g) {
                const float dx = px[i] - gx[g], dy = py[i] - gy[g];
                hits += dx * dx + dy * dy < gun2 ? 1 : 0;
            }
            quads[static_cast<std::size_t>(n++)] = {px[i], py[i], 0.2f, 7};
        }
        for (int i = 0; i < PARTICLES; ++i) {
            qlife[i] -= FRAME;
            if (qlife[i] <= 0) qlife[i] += 2, qx[i] = 0, qy[i] = 0;
            qx[i] += qvx[i] * FRAME, qy[i] += qvy[i] * FRAME;
            quads[static_cast<std::size_t>(n++)] = {qx[i], qy[i], 0.1f, 9};
        }
        for (int g = 0; g < guns; ++g) quads[static_cast<std::size_t>(n++)] = {gx[g], gy[g], 0.8f, 11};
        benchmark::DoNotOptimize(near);
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LeanHeavyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
