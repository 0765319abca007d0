// A scripted battle with the weapon families that think for themselves: the
// Shogun with every weapon it can win (its widening beam, its locking beams
// that work while it stands still, the pair missiles) and the satellites,
// under a finger that steers, then rests, then steers again. Its state after
// 1,200 frames is pinned by a hash; a change that is meant updates the
// constant (the test prints the new one).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/HommingBullet.h"
#include "game/battle/player/ProtectedSat.h"
#include "tests/content/BattleRun.h"

using namespace quelvar;
using quelvar::test::BattleRun;
using quelvar::test::Mix;
using quelvar::test::MixFloat;

namespace {

// Every missile in flight: where it is and what it chases.
void MixMissiles(std::uint64_t& hash, const BasePlayer& ship) {
    for (const auto& [id, weapon] : ship.dicBullet) {
        const BaseBulletPlayer* w = weapon.Get();
        const qv::SpawnPool* pool = w != nullptr ? qv::PoolManager::Pools()[w->playerBulletConfigRecord.name] : nullptr;
        if (pool == nullptr) continue;
        Mix(hash, static_cast<std::uint64_t>(id));
        for (const qv::GameObject* object : pool->SpawnedInstances(w->playerBulletConfigRecord.prefab)) {
            const qv::Vector3 p = object->transform().Position();
            MixFloat(hash, p.x);
            MixFloat(hash, p.y);
            if (const auto* missile = object->GetComponent<HommingBullet>()) Mix(hash, missile->target ? 1 : 0);
        }
    }
}

TEST(WeaponBattleGoldenHash, AScriptedBattleWithBeamsLockingLasersMissilesAndSatellitesMatchesItsHash) {
    constexpr std::uint64_t GOLDEN = 0x63211a8b27f2686eull;
    BattleRun battle(3, {"fullweapon", "satellites", "shield"}, 20261225);
    qv::HeadlessRuntime& runtime = battle.runtime;
    std::uint64_t hash = quelvar::test::HASH_START;
    qv::Vector2 finger{540, 700};
    for (int frame = 1; frame <= 1200; ++frame) {
        // Down at 150; a sweep to 450; still until 800 (the idle weapons work); a sweep to 1100.
        if (frame == 150) runtime.TouchDown(finger);
        const bool sweeping = (frame > 150 && frame < 450) || (frame > 800 && frame < 1100);
        if (sweeping) {
            const float t = static_cast<float>(frame) / 60.0f;
            finger = {540 + 240 * std::sin(t), 700 + 80 * std::sin(2 * t)};
            runtime.TouchMove(finger);
        }
        if (frame == 1100) runtime.TouchUp(finger);
        runtime.Step();
        if (frame % 30 != 0) continue;
        const BasePlayer* ship = BattleHost::playerController.Get();
        if (ship == nullptr) continue;
        const qv::Vector3 p = ship->transform().Position();
        MixFloat(hash, p.x);
        MixFloat(hash, p.y);
        Mix(hash, static_cast<std::uint64_t>(ship->hp));
        Mix(hash, static_cast<std::uint64_t>(static_cast<int>(ship->currentPoint)));
        Mix(hash, ship->dicBullet.size());
        MixMissiles(hash, *ship);
        if (const BulletEnemyPool* bullets = BulletEnemyPool::Current()) {
            Mix(hash, static_cast<std::uint64_t>(bullets->SpawnedTotal()));
        }
        if (const EnemyRateController* director = EnemyRateController::FindInstance()) {
            Mix(hash, static_cast<std::uint64_t>(director->WavesSpawned()));
            for (const qv::Ref<EnemyGun>& gun : director->lsCurrentEnemyGun) {
                const EnemyGun* g = gun.Get();
                Mix(hash, g != nullptr ? static_cast<std::uint64_t>(g->HP()) : 0);
            }
        }
        if (const qv::GameObject* sats = ship->protectedSat_.Get()) {
            for (const qv::Ref<BulletProtectedSat>& sat : sats->GetComponent<ProtectedSat>()->bulletSats) {
                Mix(hash, static_cast<std::uint64_t>(sat->Zaps()));
            }
        }
    }
    const BasePlayer* ship = BattleHost::playerController.Get();
    ASSERT_NE(ship, nullptr);
    // Its widening beam, its locking beams and the pair missiles, each with its weapon in place.
    for (const int id : {15, 20, 21}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(ship->dicBullet.count(id), 1u);
        EXPECT_NE(ship->dicBullet.at(id).Get(), nullptr);
    }
    EXPECT_GT(static_cast<int>(ship->currentPoint), 0) << "the weapons destroy enemy ships";
    qv::RandomStream state = qv::Random::Game();
    Mix(hash, state.NextUInt());
    std::printf("weapon battle hash: 0x%016llx\n", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, GOLDEN);
}

}  // namespace
