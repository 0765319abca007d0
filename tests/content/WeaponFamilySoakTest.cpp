// The bot flies a real battle (shipped tables and templates, headless, fixed
// seed) with one weapon family at a time, chosen as `--weapon` chooses it,
// and with the two companions; and steady battle frames with the homing
// weapons and the companions allocate nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/AutoPilot.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/ConvoyShip.h"
#include "game/battle/player/ProtectedSat.h"
#include "tests/content/BattleRun.h"
#include "tests/support/AllocationCounter.h"

using namespace quelvar;
using quelvar::test::BattleRun;

namespace {
constexpr std::uint64_t SEED = 0x5EEDF00Du;

struct Family {
    const char* name;
    int ship, weapon, level;
    const char* bullets;  // the bullet template that shows the weapon fired
    // False: no finger; the ship stands still (kept alive), as a weapon that
    // fires while the ship idles needs: the bot never stops dodging for long.
    bool bot = true;
};

// Live instances of a weapon's bullet template, from its pool (named by the weapon).
int Out(const std::string& weaponName, const char* bullets) {
    const qv::SpawnPool* pool = qv::PoolManager::Pools()[weaponName];
    return pool != nullptr ? pool->SpawnedCount(bullets) : 0;
}

class WeaponFamilySoak : public ::testing::Test {
protected:
    void SetUp() override { AutoPilot::enabled = true; }
    void TearDown() override { AutoPilot::enabled = false; }
};

TEST_F(WeaponFamilySoak, TheBotClearsWavesWithEachWeaponFamilyAlone) {
    const Family families[] = {
        {"line gun", 1, 1, 5, "BlueLineBullet"},
        {"pair missiles", 1, 21, 3, "PairHomingMissile"},
        {"salvo missiles", 1, 22, 1, "SalvoHomingMissile"},
        {"Striker's idle salvos", 4, 23, 1, "StrikerSkillMissile", false},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        AutoPilot::enabled = f.bot;
        BattleRun battle(f.ship, {}, SEED, f.weapon, f.level);
        int mostOut = 0;
        std::size_t weaponsWhenFirstWaveFell = 0;
        const EnemyRateController* director = nullptr;
        for (int frame = 0; frame < 60 * 45; ++frame) {
            if (BasePlayer* s = BattleHost::playerController.Get(); s != nullptr && !f.bot) s->hp = 1 << 28;
            battle.runtime.Step();
            if (director == nullptr) director = EnemyRateController::FindInstance();
            const BasePlayer* ship = BattleHost::playerController.Get();
            if (ship != nullptr && director != nullptr && director->WavesSpawned() == 2 && weaponsWhenFirstWaveFell == 0) {
                weaponsWhenFirstWaveFell = ship->dicBullet.size();
            }
            if (ship != nullptr && frame % 10 == 0) {
                auto held = ship->dicBullet.find(f.weapon);
                if (held != ship->dicBullet.end() && held->second) {
                    mostOut = std::max(mostOut, Out(held->second->playerBulletConfigRecord.name, f.bullets));
                }
            }
        }
        const BasePlayer* ship = BattleHost::playerController.Get();
        ASSERT_NE(ship, nullptr);
        ASSERT_NE(director, nullptr);
        EXPECT_EQ(ship->dicBullet.count(f.weapon), 1u);
        EXPECT_EQ(weaponsWhenFirstWaveFell, 1u) << "the chosen weapon alone cleared the first wave";
        EXPECT_GT(mostOut, 0) << "it fires";
        std::printf("%s: %d waves, score %d, most bullets out %d\n", f.name, director->WavesSpawned(),
                    static_cast<int>(ship->currentPoint), mostOut);
        EXPECT_GE(director->WavesSpawned(), 2) << "the first wave falls";
    }
}

TEST_F(WeaponFamilySoak, TheEscortStrikesAndTheSatellitesZapInABotBattle) {
    BattleRun battle(1, {"convoy", "satellites"}, SEED);
    for (int frame = 0; frame < 60 * 40; ++frame) {
        if (BasePlayer* s = BattleHost::playerController.Get()) s->hp = 1 << 28;
        battle.runtime.Step();
    }
    const BasePlayer* ship = BattleHost::playerController.Get();
    ASSERT_NE(ship, nullptr);
    const qv::GameObject* convoy = ship->convoyShip_.Get();
    const qv::GameObject* sats = ship->protectedSat_.Get();
    ASSERT_NE(convoy, nullptr);
    ASSERT_NE(sats, nullptr);
    const auto* stream = convoy->GetComponentInChildren<PaticleBulletConvoy>(true);
    ASSERT_NE(stream, nullptr);
    int zaps = 0;
    for (const qv::Ref<BulletProtectedSat>& sat : sats->GetComponent<ProtectedSat>()->bulletSats) zaps += sat->Zaps();
    std::printf("escort strikes %d, satellite zaps %d\n", stream->Strikes(), zaps);
    EXPECT_GT(stream->Strikes(), 0);
    EXPECT_GT(zaps, 0);
}

// Steady frames: the ship held still (the bot's finger is not measured) and
// kept alive, after every pooled missile, explosion and effect has had its
// first life; measured within one wave once its ships have come in and fire
// (their first volleys are the enemy side's, not the weapons'). A wave that
// ends inside the window is skipped and the next one measured. Kills inside
// the window count too: the display's labels relay their figures then.
void ExpectSteadyFramesAllocateNothing(int shipId, std::vector<std::string> items, int weapon, int level) {
    AutoPilot::enabled = false;
    BattleRun battle(shipId, std::move(items), SEED, weapon, level);
    qv::HeadlessRuntime& runtime = battle.runtime;
    auto step = [&runtime] {
        if (BasePlayer* s = BattleHost::playerController.Get()) s->hp = 1 << 28;
        runtime.Step();
    };
    for (int i = 0; i < 2400; ++i) step();
    const BasePlayer* ship = BattleHost::playerController.Get();
    ASSERT_NE(ship, nullptr);
    const EnemyRateController* director = EnemyRateController::FindInstance();
    ASSERT_NE(director, nullptr);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const int waveAtStart = director->WavesSpawned();
        for (int i = 0; i < 3600 && director->WavesSpawned() == waveAtStart; ++i) step();
        ASSERT_NE(director->WavesSpawned(), waveAtStart) << "a wave comes";
        for (int i = 0; i < 130; ++i) step();  // the 2 s entry, and the guns' first volley
        const int wavesBefore = director->WavesSpawned();
        std::size_t allocations = 0;
        const int scoreBefore = ship->currentPoint;
        {
            qv::test::AllocationCounter counter;
            for (int i = 0; i < 120; ++i) step();
            allocations = counter.Count();
        }
        if (director->WavesSpawned() != wavesBefore) continue;
        EXPECT_EQ(allocations, 0u) << "score went from " << scoreBefore << " to " << ship->currentPoint;
        return;
    }
    ADD_FAILURE() << "no wave lasted long enough to be measured";
}

TEST_F(WeaponFamilySoak, SteadyFramesWithPairMissilesAndBothCompanionsAllocateNothing) {
    ExpectSteadyFramesAllocateNothing(1, {"convoy", "satellites"}, 21, 3);
}

TEST_F(WeaponFamilySoak, SteadyFramesWithTheStrikersSalvosAllocateNothing) {
    // Standing still, the Striker schedules a salvo every idle period.
    ExpectSteadyFramesAllocateNothing(4, {}, 23, 1);
}

}  // namespace
