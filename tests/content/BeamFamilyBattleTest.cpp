// A real battle (shipped tables and templates, headless, fixed seed) with one
// particle stream, beam laser or locking laser alone, chosen as `--weapon`
// chooses it: the weapon by itself brings down the first wave. The bot flies
// the ship, except for the charge beam, which shines only while it stands still.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/base/BattleHost.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/AutoPilot.h"
#include "game/battle/player/BasePlayer.h"
#include "tests/content/BattleRun.h"

using namespace quelvar;
using quelvar::test::BattleRun;

namespace {
constexpr std::uint64_t SEED = 0xBEA45u;

struct Family {
    const char* name;
    int ship, weapon, level;
    bool bot;
};

TEST(BeamFamilyBattle, EachStreamAndBeamAloneBringsDownTheFirstWave) {
    const Family families[] = {
        {"thickening stream", 1, 11, 4, true},  {"stream pairs", 3, 10, 3, true},
        {"widening beam", 5, 15, 3, true},      {"fanned thin beams", 2, 16, 1, true},
        {"charge beam", 2, 13, 1, false},       {"locking beams", 1, 17, 4, true},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        AutoPilot::enabled = f.bot;
        {
            BattleRun battle(f.ship, {}, SEED, f.weapon, f.level);
            const EnemyRateController* director = nullptr;
            std::size_t weaponsWhenFirstWaveFell = 0;
            for (int frame = 0; frame < 60 * 45; ++frame) {
                if (BasePlayer* s = BattleHost::playerController.Get(); s != nullptr && !f.bot) s->hp = 1 << 28;
                battle.runtime.Step();
                if (director == nullptr) director = EnemyRateController::FindInstance();
                const BasePlayer* ship = BattleHost::playerController.Get();
                if (ship != nullptr && director != nullptr && director->WavesSpawned() == 2 && weaponsWhenFirstWaveFell == 0) {
                    weaponsWhenFirstWaveFell = ship->dicBullet.size();
                }
            }
            const BasePlayer* ship = BattleHost::playerController.Get();
            ASSERT_NE(ship, nullptr);
            ASSERT_NE(director, nullptr);
            EXPECT_EQ(ship->dicBullet.count(f.weapon), 1u);
            EXPECT_EQ(weaponsWhenFirstWaveFell, 1u) << "the chosen weapon alone cleared the first wave";
            EXPECT_GE(director->WavesSpawned(), 2) << "the first wave falls";
            std::printf("%s: %d waves, score %d\n", f.name, director->WavesSpawned(), static_cast<int>(ship->currentPoint));
        }
        AutoPilot::enabled = false;
    }
}

}  // namespace
