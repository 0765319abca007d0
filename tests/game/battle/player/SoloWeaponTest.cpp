// A battle with one chosen weapon (quelvar --weapon): it takes the place of
// the ship's own list and is raised to the chosen level, never past its top;
// an id with no record is logged and arms nothing.
#include "engine/core/Log.h"
#include "tests/game/battle/player/PlayerTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

class SoloWeaponTest : public PlayerBattle {};

TEST_F(SoloWeaponTest, TheChosenWeaponAloneAtItsLevelCappedByItsTop) {
    struct Case {
        int id, level, expectedLevel;
    };
    // GunA tops out at 3, GunC at 1, GunB (one-shot) at 0.
    for (const Case c : {Case{1, 1, 1}, Case{1, 2, 2}, Case{1, 9, 3}, Case{3, 4, 1}, Case{2, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.id << " level " << c.level);
        Phoenix* ship = MakeShip();
        ship->soloWeaponId = c.id;
        ship->soloWeaponLevel = c.level;
        BattleHost::playerController = ship;
        ship->StartGame(1, nullptr);
        StepSeconds(2.1f);
        ASSERT_EQ(ship->dicBullet.size(), 1u) << "the ship's own weapon 1 is not mounted beside it";
        auto* weapon = dynamic_cast<ProbeWeapon*>(ship->dicBullet.at(c.id).Get());
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->level, c.expectedLevel);
        world.Destroy(&ship->gameObject());
        Step();
    }
}

TEST_F(SoloWeaponTest, AnUnknownWeaponIsLoggedAndArmsNothing) {
    qv::LogCapture log;
    Phoenix* ship = MakeShip();
    ship->soloWeaponId = 77;
    BattleHost::playerController = ship;
    ship->StartGame(1, nullptr);
    StepSeconds(2.1f);
    EXPECT_TRUE(ship->dicBullet.empty());
    EXPECT_TRUE(log.Contains("[BasePlayer] No weapon record 77"));
}

}  // namespace
