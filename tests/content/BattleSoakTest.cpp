// Ten minutes of a real battle (36,000 frames) flown by the bot, headless,
// from a fixed seed, over the shipped tables and templates: the same seed
// gives the same battle, nothing leaks, no pool grows past its cap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/base/BattleHost.h"
#include "game/base/Settings.h"
#include "game/base/SoundSwitches.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/AutoPilot.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/ItemPickup.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GameManager.h"
#include "game/shell/GlobalData.h"
#include "game/tables/ConfigManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/content/BattleRun.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;
using quelvar::test::BattleRun;
using quelvar::test::Mix;
using quelvar::test::MixFloat;

namespace {
constexpr int FRAMES = 36000;
constexpr std::uint64_t SEED = 0xBA771E5u;

struct Soak {
    std::uint64_t hash = 1469598103934665603ull;
    std::size_t objectsAt10k = 0, mostObjectsAfter = 0;
    int mostEnemyBullets = 0;
    int mostPickups = 0;
    int waves = 0;
    BattleResult result;
    bool ended = false;
};


int LivePickups() {
    const qv::SpawnPool* items = qv::PoolManager::Pools()[ItemPickup::POOL_NAME];
    if (items == nullptr) return 0;
    int n = 0;
    for (const char* name : {"ItemBulletDrop", "ItemBulletDropRandom", "HP", "crystal"}) n += items->SpawnedCount(name);
    return n;
}

Soak Fly(int shipId) {
    Soak soak;
    AutoPilot::enabled = true;
    AutoPilot::onBattleEnded = [&soak](const BattleResult& r) {
        soak.result = r;
        soak.ended = true;
    };
    BattleRun battle(shipId, {}, SEED);
    qv::HeadlessRuntime& runtime = battle.runtime;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        runtime.Step();
        if (const BasePlayer* ship = BattleHost::playerController.Get()) {
            const qv::Vector3 p = ship->transform().Position();
            MixFloat(soak.hash, p.x);
            MixFloat(soak.hash, p.y);
            Mix(soak.hash, static_cast<std::uint64_t>(ship->hp));
            Mix(soak.hash, static_cast<std::uint64_t>(static_cast<int>(ship->currentPoint)));
        }
        if (const BulletEnemyPool* bullets = BulletEnemyPool::Current()) {
            soak.mostEnemyBullets = std::max(soak.mostEnemyBullets, bullets->SpawnedTotal());
            if (frame % 60 == 0) Mix(soak.hash, static_cast<std::uint64_t>(bullets->SpawnedTotal()));
        }
        soak.mostPickups = std::max(soak.mostPickups, LivePickups());
        if (frame == 10000) soak.objectsAt10k = qv::ObjectRegistry::LiveCount();
        if (frame > 10000) soak.mostObjectsAfter = std::max(soak.mostObjectsAfter, qv::ObjectRegistry::LiveCount());
    }
    if (const EnemyRateController* director = EnemyRateController::FindInstance()) soak.waves = director->WavesSpawned();
    qv::RandomStream state = qv::Random::Game();
    Mix(soak.hash, state.NextUInt());
    AutoPilot::enabled = false;
    AutoPilot::onBattleEnded = nullptr;
    return soak;
}
}  // namespace

TEST(BattleSoak, TheBotFliesTenMinutesTheSameWayTwiceWithoutLeaksOrGrowth) {
    const Soak first = Fly(1);
    const Soak second = Fly(1);
    EXPECT_EQ(first.hash, second.hash) << "the same seed and inputs give the same battle";
    EXPECT_GT(first.waves, 5) << "the bot gets through some waves";
    EXPECT_LE(first.mostEnemyBullets, 4096) << "the bullet pool's cap";
    EXPECT_LE(first.mostPickups, 4 * 24) << "the pickups' caps";
    // After the battle's start, live objects stay within what the pools hold.
    EXPECT_LE(first.mostObjectsAfter, first.objectsAt10k + 2000) << "objects keep growing";
    EXPECT_TRUE(first.ended) << "the bot's battle ends with its result within ten minutes";
    std::printf("soak: waves %d, score %d, crystals %d, %.0f s, most enemy bullets %d, objects %zu..%zu\n",
                first.waves, first.result.score, first.result.crystals, first.result.seconds, first.mostEnemyBullets,
                first.objectsAt10k, first.mostObjectsAfter);
}

TEST(BattleSoak, ASteadyBattleFrameAllocatesNothing) {
    BattleRun battle(1, {}, SEED);
    qv::HeadlessRuntime& runtime = battle.runtime;
    // Warm-up: every pooled effect and pickup has had its first life (its
    // particle store is sized then); the ship is kept alive throughout.
    for (int i = 0; i < 2400; ++i) {
        if (BasePlayer* s = BattleHost::playerController.Get()) s->hp = 1 << 28;
        runtime.Step();
    }
    BasePlayer* ship = BattleHost::playerController.Get();
    ASSERT_NE(ship, nullptr);
    // Measured from just after a wave has come in.
    const EnemyRateController* director = EnemyRateController::FindInstance();
    const int waveAtWarmUp = director->WavesSpawned();
    ASSERT_TRUE(runtime.RunUntil([&] { return director->WavesSpawned() != waveAtWarmUp; }, 3600));
    runtime.RunFrames(10);
    const int wavesBefore = director->WavesSpawned();
    std::size_t allocations = 0;
    {
        qv::test::AllocationCounter counter;
        for (int i = 0; i < 60; ++i) {
            ship->hp = 1 << 28;  // the load stays the same: no death sequence
            runtime.Step();
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(EnemyRateController::FindInstance()->WavesSpawned(), wavesBefore) << "measured within one wave";
    EXPECT_EQ(allocations, 0u);
}

// A short battle with a scripted finger: the state after 900 frames is pinned
// by its hash, so that any change of the battle's behaviour shows here. A
// change that is meant updates the constant (the test prints the new one).
TEST(BattleSoak, AScriptedBattleMatchesItsGoldenHash) {
    constexpr std::uint64_t GOLDEN = 0x0864032dc87c1e31ull;
    BattleRun battle(4, {"shield"}, 20261224);
    qv::HeadlessRuntime& runtime = battle.runtime;
    std::uint64_t hash = 1469598103934665603ull;
    qv::Vector2 finger{540, 700};
    float leftmost = 1e9f, rightmost = -1e9f;
    for (int frame = 1; frame <= 900; ++frame) {
        // Down at frame 150, then a slow figure of eight, up at frame 800.
        if (frame == 150) runtime.TouchDown(finger);
        if (frame > 150 && frame < 800) {
            const float t = static_cast<float>(frame - 150) / 60.0f;
            finger = {540 + 220 * std::sin(t), 700 + 90 * std::sin(2 * t)};
            runtime.TouchMove(finger);
        }
        if (frame == 800) runtime.TouchUp(finger);
        runtime.Step();
        if (frame % 30 != 0) continue;
        if (const BasePlayer* ship = BattleHost::playerController.Get()) {
            const qv::Vector3 p = ship->transform().Position();
            leftmost = std::min(leftmost, p.x);
            rightmost = std::max(rightmost, p.x);
            MixFloat(hash, p.x);
            MixFloat(hash, p.y);
            Mix(hash, static_cast<std::uint64_t>(ship->hp));
            Mix(hash, static_cast<std::uint64_t>(static_cast<int>(ship->currentPoint)));
        }
        if (const BulletEnemyPool* bullets = BulletEnemyPool::Current()) {
            Mix(hash, static_cast<std::uint64_t>(bullets->SpawnedTotal()));
        }
    }
    EXPECT_GT(rightmost - leftmost, 3.0f) << "the scripted finger steers the ship";
    qv::RandomStream state = qv::Random::Game();
    Mix(hash, state.NextUInt());
    std::printf("scripted battle hash: 0x%016llx\n", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, GOLDEN);
}

// Every particle stream, beam laser and locking laser of the weapon table on
// one ship at their top levels, over a real battle: once warm, a battle frame
// with all of them firing allocates nothing. The enemies are kept alive while
// it is measured, so the load stays the same (no wave change in the middle).
TEST(BattleSoak, ASteadyFrameWithEveryStreamAndBeamAllocatesNothing) {
    BattleRun battle(2, {}, SEED);
    qv::HeadlessRuntime& runtime = battle.runtime;
    ASSERT_TRUE(runtime.RunUntil([] { return BattleHost::playerController && !BattleHost::playerController->dicBullet.empty(); }, 600));
    BasePlayer* ship = BattleHost::playerController.Get();
    for (int id = 10; id <= 20; ++id) {
        const PlayerBulletConfigRecord* record = ConfigManager::playerBulletConfig->GetRecord(id);
        ASSERT_NE(record, nullptr);
        if (ship->dicBullet.count(id) == 0) ship->GetWeapon(*record);
        for (int level = 1; level < record->linemax; ++level) ship->dicBullet[id]->InCreaseBullet();
    }
    auto keepShipAlive = [] {
        if (BasePlayer* s = BattleHost::playerController.Get()) s->hp = 1 << 28;
    };
    // Warm-up: storms and bursts fired again and again, every beam has taken
    // and lost targets, every effect has had its first life.
    for (int i = 0; i < 3000; ++i) {
        keepShipAlive();
        if (i % 300 == 0) {
            ship->dicBullet[14]->ReFire();
            ship->dicBullet[18]->ReFire();
        }
        runtime.Step();
    }
    EnemyRateController* director = EnemyRateController::FindInstance();
    auto keepEnemiesAlive = [director] {
        for (const qv::Ref<EnemyGun>& ref : director->lsCurrentEnemyGun) {
            if (EnemyGun* gun = ref.Get()) {
                gun->SetHP(1 << 28);
                if (EnemyController* enemy = gun->enemyController.Get()) enemy->SetHP(1 << 28);
            }
        }
    };
    // A wave of at least three guns, every one of them in the field and past
    // its second volley (a gun's first volleys set up its pattern's storage).
    auto waveUnderWay = [director] {
        if (director->lsCurrentEnemyGun.size() < 3) return false;
        for (const qv::Ref<EnemyGun>& ref : director->lsCurrentEnemyGun) {
            const EnemyGun* gun = ref.Get();
            if (gun == nullptr || !gun->isStart || gun->VolleyCount() < 2) return false;
        }
        return true;
    };
    bool ready = false;
    for (int i = 0; i < 2400 && !ready; ++i) {
        keepShipAlive();
        if (director->lsCurrentEnemyGun.size() >= 3) keepEnemiesAlive();
        runtime.Step();
        ready = waveUnderWay();
    }
    ASSERT_TRUE(ready);
    ship->dicBullet[14]->ReFire();
    for (int i = 0; i < 60; ++i) {
        keepShipAlive();
        keepEnemiesAlive();
        runtime.Step();
    }
    const int wavesBefore = director->WavesSpawned();
    std::size_t allocations = 0;
    long long damageDealt = 0;  // to the guns and their ships, topped up before every frame
    {
        qv::test::AllocationCounter counter;
        for (int i = 0; i < 60; ++i) {
            keepShipAlive();
            keepEnemiesAlive();
            runtime.Step();
            for (const qv::Ref<EnemyGun>& ref : director->lsCurrentEnemyGun) {
                const EnemyGun* gun = ref.Get();
                if (gun == nullptr) continue;
                damageDealt += (1 << 28) - gun->HP();
                if (const EnemyController* enemy = gun->enemyController.Get()) damageDealt += (1 << 28) - enemy->HP();
            }
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(director->WavesSpawned(), wavesBefore) << "measured within one wave";
    EXPECT_GT(damageDealt, 0) << "the weapons were hitting the enemies while measured";
    EXPECT_EQ(allocations, 0u);
}
