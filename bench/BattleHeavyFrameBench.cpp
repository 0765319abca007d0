// The heavy battle frame, headless, through the real battle scene: the ship
// with every weapon it can win at its top level, the heaviest formation the
// enemy pools' caps allow, 3,000 enemy bullets, 400 player bullets and 2,000
// live particles, with the director, pools, contacts, particles and the
// draw-list build (null backend). Baseline in the same program: a lean loop
// over plain arrays of the same load (enemy bullets moved, tested against the
// ship and the field; player bullets moved and tested against every gun;
// particles aged and moved; one quad each).
//
// The every-family pair adds what the other weapon families and companions
// bring: 2 beam lasers (CorsairChargeLaser, WideningLaser), 6 target-locking
// beams (TargetLaser raised to level 6), 8 homing missiles kept in flight and
// the protecting satellites; its lean loop adds the same: 2 rays against
// every gun, 6 beams to their guns, 8 missiles steering onto guns, 3
// satellites orbiting and catching bullets near the ship.
//
// BM_SoakHeaviestFrame plays the bot soak's battle (ship 1, its seed, 36,000
// frames) once and reports the battle frame with the most live things (enemy
// and player bullets, particles) with its cost, and the costliest one.
//
// BM_HeavyOverLean (and its every-family twin) runs a heavy frame and a lean
// frame in turn and reports both medians and their ratio: on a shared
// machine the two separate benchmarks meet different loads.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "game/battle/player/HommingBullet.h"
#include "game/battle/player/HommingControllers.h"
#include "game/battle/player/LazerTargetWeapons.h"
#include "game/battle/player/LineTarget.h"
#include "game/battle/player/ProtectedSat.h"
#include "game/battle/player/BulletLine.h"
#include "game/battle/player/LineBulletField.h"
#include "game/shell/GameManager.h"
#include "game/tables/ConfigManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int ENEMY_BULLETS = 3000;
constexpr int PLAYER_BULLETS = 400;
constexpr int PARTICLES = 2000;
// Sixty guns on 24 ships, every class within its pool's cap and no gun design
// beyond its pool's: a wave the game's pools can field as it stands.
constexpr const char* HEAVY = "30;30;28;18;17;17;6;6;5;5;4;4;3;3;3;3;1;11;21;1;2;12;22;2";
constexpr int HEAVY_GUNS = 60;
// Frames under the full load before measuring: long enough for every pooled
// effect to have had its first lives (a pool grows to its cap at first use).
constexpr int WARM_UP_FRAMES = 600;
constexpr const char* FILLER_WEAPON = "BenchLineGun";
constexpr int BEAMS = 2;
constexpr int LOCKING_BEAMS = 6;
constexpr int MISSILES = 8;
constexpr int SATELLITES = 3;
constexpr const char* MISSILE_WEAPON = "BenchMissiles";
constexpr const char* MISSILE = "PairHomingMissile";
constexpr int BEAM_LASERS[BEAMS] = {13, 15};  // CorsairChargeLaser, WideningLaser
constexpr int LOCKING_LASER = 17;             // TargetLaser

struct Heavy {
    std::unique_ptr<qv::World> world;
    quelvar::BulletEnemyPool* bullets = nullptr;
    qv::SpawnPool* filler = nullptr;
    qv::ParticleSystem* particles = nullptr;
    int guns = 0;
    // The every-family run's extras.
    qv::SpawnPool* missiles = nullptr;
    quelvar::LockLaserWeapon* locking = nullptr;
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

// Keeps MISSILES missiles in flight from the ship, launched as a pair launcher launches them.
void TopUpMissiles(Heavy& h) {
    const quelvar::BasePlayer* ship = quelvar::BattleHost::playerController.Get();
    if (h.missiles == nullptr || ship == nullptr) return;
    for (int missing = MISSILES - h.missiles->SpawnedCount(MISSILE); missing > 0; --missing) {
        qv::GameObject* object = h.missiles->Spawn(MISSILE, ship->transform().Position(), 0);
        auto* missile = object != nullptr ? object->GetComponent<quelvar::HommingBullet>() : nullptr;
        if (missile == nullptr) return;
        using L = quelvar::HommingLaunch;
        missile->SetStart(L::K_PROPORTIONAL, L::MAX_SPEED, missing % 2 == 0 ? L::SWERVE : -L::SWERVE, L::TIME_UNDEFIND,
                          L::VELOCITY_FOR_Y, MISSILE_WEAPON, 30);
    }
}

// The beam lasers and the locking beams on the ship, as items would mount and raise them.
void ArmEveryFamily(Heavy& h) {
    quelvar::BasePlayer* ship = quelvar::BattleHost::playerController.Get();
    const quelvar::PlayerBulletConfig* weapons = quelvar::ConfigManager::playerBulletConfig.get();
    if (ship == nullptr || weapons == nullptr) return;
    for (int id : BEAM_LASERS) {
        if (const quelvar::PlayerBulletConfigRecord* record = weapons->GetRecord(id)) ship->GetWeapon(*record);
    }
    if (const quelvar::PlayerBulletConfigRecord* record = weapons->GetRecord(LOCKING_LASER)) {
        quelvar::PlayerBulletConfigRecord raised = *record;
        raised.linemax = LOCKING_BEAMS;  // one beam a level: six levels
        ship->GetWeapon(raised);
        h.locking = dynamic_cast<quelvar::LockLaserWeapon*>(ship->dicBullet[LOCKING_LASER].Get());
        for (int level = 1; h.locking != nullptr && level < LOCKING_BEAMS; ++level) h.locking->InCreaseBullet();
    }
    qv::PoolManager& pools = qv::PoolManager::Of(*h.world);
    h.missiles = pools.CreatePool(MISSILE_WEAPON);
    h.missiles->AddTemplate(MISSILE, std::string("Player/Bullet/") + MISSILE, {.preload = MISSILES, .cap = MISSILES});
}

// The game signs in as it boots; with no server behind the scripted transport
// that request would hang until its one-minute time-out and end inside the
// measured frames (its callbacks, log line and host object teardown are no
// part of a battle frame). Answered as an unreachable server here, in setup.
void AnswerServerRequests(qv::ScriptedTransport& net) {
    for (std::size_t i = 0; i < net.Requests().size(); ++i) {
        if (!net.Requests()[i].released) net.Answer(i, qv::ScriptedAnswer::Failure("the bench runs without a server"));
    }
}

int SatellitesFlying(qv::World& world) {
    return static_cast<int>(world.FindObjectsOfType<quelvar::BulletProtectedSat>().size());
}

Heavy Build(bool everyFamily) {
    Heavy h;
    // The player's files of the run go to a folder of its own, never the real ones.
    std::string folder = (std::filesystem::temp_directory_path() / "quelvar-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) != nullptr) qv::Paths::SetUserDataFolder(folder);
    qv::ScriptedTransport& net = qv::Http::UseScripted();
    qv::Screen::SetSize(1080, 1920);
    qv::Random::InitState(17);
    quelvar::ConfigManager::ClearTables();
    quelvar::content::RegisterAssets();
    h.world = std::make_unique<qv::World>();
    quelvar::GameManager::quickBattle = {1, everyFamily ? std::vector<std::string>{"fullweapon", "satellites"}
                                                    : std::vector<std::string>{"fullweapon"}};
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
    // Drawn as the enemy ships' sparks are: the lean loop writes a quad for
    // each of its particles, so the battle's must reach the draw list too.
    h.particles->spriteName = "Art/EnemySpark";
    h.particles->maxParticles = PARTICLES;
    h.particles->startLifetime = 2;
    h.particles->startSpeed = 1;
    h.particles->startSize = 0.1f;
    h.particles->emission.rateOverTime = PARTICLES;
    h.particles->shape.type = qv::ParticleShapeType::Circle;
    h.particles->shape.radius = 4;
    if (everyFamily) ArmEveryFamily(h);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        AnswerServerRequests(net);
        if (h.bullets != nullptr) TopUpEnemyBullets(*h.bullets);
        TopUpPlayerBullets(h);
        TopUpMissiles(h);
        KeepAlive();
        h.world->Step(FRAME);
    }
    if (const auto* director = quelvar::EnemyRateController::FindInstance()) {
        h.guns = static_cast<int>(director->lsCurrentEnemyGun.size());
    }
    return h;
}

// False (and the run marked failed) when the load did not come as built.
bool Ready(benchmark::State& state, Heavy& h, bool everyFamily) {
    if (h.bullets == nullptr || !quelvar::BattleHost::playerController) {
        state.SkipWithError("the battle did not start");
        return false;
    }
    if (h.guns < HEAVY_GUNS) {
        state.SkipWithError("the formation fielded fewer guns than it carries");
        return false;
    }
    if (everyFamily && (h.locking == nullptr || h.missiles == nullptr || SatellitesFlying(*h.world) < SATELLITES)) {
        state.SkipWithError("a weapon family or the satellites did not come");
        return false;
    }
    return true;
}

// One battle frame under the full load.
void HeavyStep(Heavy& h) {
    TopUpEnemyBullets(*h.bullets);
    TopUpPlayerBullets(h);
    TopUpMissiles(h);
    KeepAlive();
    h.world->Step(FRAME);
}

void HeavyFrames(benchmark::State& state, bool everyFamily) {
    Heavy h = Build(everyFamily);
    if (!Ready(state, h, everyFamily)) return;
    std::size_t allocations = 0;
    {
        qv::test::AllocationCounter counter;
        for (auto _ : state) HeavyStep(h);
        allocations = counter.Count();
    }
    // Heap allocations of the measured (steady) frames, all of them: 0 is the goal.
    state.counters["allocations"] = static_cast<double>(allocations);
    if (everyFamily) {
        quelvar::BasePlayer* ship = quelvar::BattleHost::playerController.Get();
        int lasers = 0;
        for (int id : BEAM_LASERS) lasers += ship != nullptr && ship->dicBullet[id] ? 1 : 0;
        state.counters["beamLasers"] = lasers;
    }
    state.counters["enemyBullets"] = h.bullets->SpawnedTotal();
    state.counters["playerBullets"] = h.filler->SpawnedCount("BlueLineBullet");
    state.counters["particles"] = h.particles->ParticleCount();
    const auto* director = quelvar::EnemyRateController::FindInstance();
    state.counters["guns"] = director != nullptr ? static_cast<double>(director->lsCurrentEnemyGun.size()) : 0;
    if (!everyFamily) return;
    state.counters["missiles"] = h.missiles->SpawnedCount(MISSILE);
    state.counters["lockingBeams"] = static_cast<double>(h.locking->BeamsOut().size());
    state.counters["satellites"] = SatellitesFlying(*h.world);
}

void BM_HeavyBattleFrame(benchmark::State& state) { HeavyFrames(state, false); }
BENCHMARK(BM_HeavyBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_HeavyBattleFrameEveryFamily(benchmark::State& state) { HeavyFrames(state, true); }
BENCHMARK(BM_HeavyBattleFrameEveryFamily)->Unit(benchmark::kMicrosecond);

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
    state.counters["costliestFrame"] = costliest.frame;
}
BENCHMARK(BM_SoakHeaviestFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same load over plain arrays: the baseline.
struct LeanHeavy {
    struct Quad {
        float x, y, size;
        std::uint32_t sprite;
    };
    static constexpr int guns = HEAVY_GUNS;
    static constexpr float shipX = 0, shipY = -6, hit2 = 0.65f * 0.65f, gun2 = 0.4f * 0.4f;
    std::vector<float> ex, ey, evx, evy, px, py, pv, qx, qy, qvx, qvy, qlife, gx, gy;
    std::vector<Quad> quads;
    // The other families: beams, locking beams, missiles, satellites.
    std::vector<float> lockClock, mx, my, mvx, mvy, satAngle;
    int near = 0, hits = 0, caught = 0;

    LeanHeavy()
        : ex(ENEMY_BULLETS), ey(ENEMY_BULLETS), evx(ENEMY_BULLETS), evy(ENEMY_BULLETS), px(PLAYER_BULLETS),
          py(PLAYER_BULLETS), pv(PLAYER_BULLETS), qx(PARTICLES), qy(PARTICLES), qvx(PARTICLES), qvy(PARTICLES),
          qlife(PARTICLES), gx(guns), gy(guns),
          quads(ENEMY_BULLETS + PLAYER_BULLETS + PARTICLES + guns + BEAMS + LOCKING_BEAMS + MISSILES + SATELLITES),
          lockClock(LOCKING_BEAMS), mx(MISSILES), my(MISSILES), mvx(MISSILES), mvy(MISSILES), satAngle(SATELLITES) {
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
        for (int i = 0; i < MISSILES; ++i) mx[i] = shipX, my[i] = shipY, mvx[i] = i % 2 == 0 ? 1.0f : -1.0f, mvy[i] = 0;
        for (int i = 0; i < SATELLITES; ++i) satAngle[i] = 2.094f * static_cast<float>(i);
    }

    // Returns the quads written.
    int Frame() {
        int n = 0;
        near = 0, hits = 0;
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
        return n;
    }

    int FrameWithEveryFamily() {
        int n = Frame();
        // Beam lasers: a ray up from the ship against every gun, the nearest hit ends it.
        for (int b = 0; b < BEAMS; ++b) {
            const float ox = shipX + (b == 0 ? -0.3f : 0.3f), oy = shipY;
            float reach = 20;
            for (int g = 0; g < guns; ++g) {
                const float along = gy[g] - oy, side = gx[g] - ox;
                if (along > 0 && side * side < gun2 && along < reach) reach = along;
            }
            quads[static_cast<std::size_t>(n++)] = {ox, oy + reach / 2, reach, 13};
        }
        // Locking beams: each from the ship to its gun, a contact clock ticking.
        for (int b = 0; b < LOCKING_BEAMS; ++b) {
            const int g = (b * 7) % guns;
            const float dx = gx[g] - shipX, dy = gy[g] - shipY;
            const float length = std::sqrt(dx * dx + dy * dy);
            lockClock[b] += FRAME;
            if (lockClock[b] > 0.5f) lockClock[b] -= 0.5f, ++hits;
            quads[static_cast<std::size_t>(n++)] = {shipX + dx / 2, shipY + dy / 2, length, 15};
        }
        // Missiles: steered onto a gun each, back at the ship on a strike.
        for (int m = 0; m < MISSILES; ++m) {
            const int g = (m * 11) % guns;
            const float dx = gx[g] - mx[m], dy = gy[g] - my[m];
            const float d = std::sqrt(dx * dx + dy * dy);
            const float wantX = d > 0 ? dx / d * 2 : 0, wantY = d > 0 ? dy / d * 2 : 0;
            mvx[m] += (wantX - mvx[m]) * 0.9f * FRAME, mvy[m] += (wantY - mvy[m]) * 0.9f * FRAME;
            mx[m] += mvx[m], my[m] += mvy[m] * 0.8f;
            if (d < 0.3f) mx[m] = shipX, my[m] = shipY, ++hits;
            quads[static_cast<std::size_t>(n++)] = {mx[m], my[m], 0.3f, 17};
        }
        // Satellites: round the ship, catching what comes near it.
        const float sat2 = 1.5f * 1.5f;
        for (int i = 0; i < ENEMY_BULLETS; ++i) {
            const float dx = ex[i] - shipX, dy = ey[i] - shipY;
            caught += dx * dx + dy * dy < sat2 ? 1 : 0;
        }
        for (int k = 0; k < SATELLITES; ++k) {
            satAngle[k] += 2.6f * FRAME;
            quads[static_cast<std::size_t>(n++)] = {shipX + 0.42f * std::cos(satAngle[k]), shipY + 0.42f * std::sin(satAngle[k]), 0.2f, 19};
        }
        return n;
    }
};

// One lean frame, its results kept from the optimiser.
void LeanStep(LeanHeavy& lean, bool everyFamily) {
    benchmark::DoNotOptimize(everyFamily ? lean.FrameWithEveryFamily() : lean.Frame());
    benchmark::DoNotOptimize(lean.near);
    benchmark::DoNotOptimize(lean.hits);
    benchmark::DoNotOptimize(lean.caught);
    benchmark::DoNotOptimize(lean.quads.data());
    benchmark::ClobberMemory();
}

void BM_LeanHeavyFrame(benchmark::State& state) {
    LeanHeavy lean;
    for (auto _ : state) LeanStep(lean, false);
}
BENCHMARK(BM_LeanHeavyFrame)->Unit(benchmark::kMicrosecond);

void BM_LeanHeavyFrameEveryFamily(benchmark::State& state) {
    LeanHeavy lean;
    for (auto _ : state) LeanStep(lean, true);
}
BENCHMARK(BM_LeanHeavyFrameEveryFamily)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The heavy frame and its lean loop in turn, frame by frame: on a shared
// machine the load drifts between two separate runs, while here both meet
// the same load at the same moments. Reports each side's median frame and
// their ratio. Each side runs twice in its turn and only its second frame
// is timed: both meet their own data as warm as in their own benchmarks,
// neither right after the other side has run through the caches. The
// battle's fixed steps run at 50 Hz against 60 frames a second, so one heavy
// frame in six has none and costs a quarter less: every other turn the heavy
// side runs one more untimed frame, so that the timed frames walk through
// every place in that cycle alike instead of only every second one.
void HeavyOverLean(benchmark::State& state, bool everyFamily) {
    Heavy h = Build(everyFamily);
    if (!Ready(state, h, everyFamily)) return;
    LeanHeavy lean;
    using Clock = std::chrono::steady_clock;
    std::vector<double> heavyMicros, leanMicros;
    heavyMicros.reserve(static_cast<std::size_t>(state.max_iterations));
    leanMicros.reserve(static_cast<std::size_t>(state.max_iterations));
    int turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 1) HeavyStep(h);
        HeavyStep(h);
        const auto start = Clock::now();
        HeavyStep(h);
        const auto heavyEnd = Clock::now();
        LeanStep(lean, everyFamily);
        const auto leanStart = Clock::now();
        LeanStep(lean, everyFamily);
        const auto leanEnd = Clock::now();
        heavyMicros.push_back(std::chrono::duration<double, std::micro>(heavyEnd - start).count());
        leanMicros.push_back(std::chrono::duration<double, std::micro>(leanEnd - leanStart).count());
    }
    const double heavy = Median(heavyMicros), leanMedian = Median(leanMicros);
    state.counters["heavyMicros"] = heavy;
    state.counters["leanMicros"] = leanMedian;
    state.counters["ratio"] = leanMedian > 0 ? heavy / leanMedian : 0;
}

void BM_HeavyOverLean(benchmark::State& state) { HeavyOverLean(state, false); }
BENCHMARK(BM_HeavyOverLean)->Unit(benchmark::kMicrosecond);

void BM_HeavyOverLeanEveryFamily(benchmark::State& state) { HeavyOverLean(state, true); }
BENCHMARK(BM_HeavyOverLeanEveryFamily)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
