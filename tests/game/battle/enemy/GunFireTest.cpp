// A gun's volleys: when they come, what they fire (draw order, damage), the
// recoil of its picture, its turn toward the player, and nothing while the
// battle does not run.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/bullets/BulletPattern.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "engine/tween/Tween.h"
#include "tests/game/battle/enemy/EnemyTestKit.h"

using namespace quelvar;
using namespace quelvar::enemy_test;

namespace {
class GunFire : public EnemyBattle {
protected:
    bool running = true;

    void SetUp() override {
        EnemyBattle::SetUp();
        EnemySeams::isGameStart = [this] { return running; };
        ships->records = {Ship(1, "Enemy1", "1", 10), Ship(2, "Enemy1", "2", 10)};
        // Ship 1 carries the kit's armed Gun1 (three ways), ship 2 a gun without a pattern.
        for (int id = 1; id <= 91; ++id) waves->records.push_back(Wave(id, "2;1;1", 100, 0));
        guns->records[0].damage = 3;
    }
    // The armed gun of the wave's ship at position k.
    EnemyGun* ArmedGunOf(int k) {
        EnemyController* ship = ShipsInOrder()[static_cast<std::size_t>(k)];
        return ship->lsCurrentEnemyGun[0].Get();
    }
    int BulletsOut() const { return bullets->SpawnedTotal(); }
};
}  // namespace

TEST_F(GunFire, TheFirstVolleyComesWithTheEndOfTheEntryThenAtTheGunsPeriods) {
    director->rateDame = 2;
    StartBattle();
    EnemyGun* gun = ArmedGunOf(1);
    gun->timeRepeatShot = 0.5f;
    gun->repeatRate = 1.0f;
    StepSeconds(ENTRY - 0.1f);
    EXPECT_EQ(BulletsOut(), 0);
    EXPECT_EQ(gun->VolleyCount(), 0);
    StepSeconds(0.2f);
    ASSERT_TRUE(gun->isStart);
    EXPECT_EQ(gun->VolleyCount(), 1);
    const int firstVolley = BulletsOut();
    EXPECT_EQ(firstVolley, 2 * 3);  // two armed guns, three ways each
    StepSeconds(0.5f);
    EXPECT_EQ(gun->VolleyCount(), 2);
    StepSeconds(1.0f);
    EXPECT_EQ(gun->VolleyCount(), 3);
    // Every bullet carries the gun's damage times the round's multiplier and
    // draws just above its own ship's guns: 4k + 2.
    for (qv::BulletId id : bullets->SpawnedBullets(EnemyBulletShot::DEFAULT_BULLET)) {
        EXPECT_EQ(bullets->Find(id)->damge, 6);
        const int order = bullets->Field().Order(id);
        EXPECT_TRUE(order == 4 * 1 + 2 || order == 4 * 2 + 2) << order;
    }
}

TEST_F(GunFire, ThePictureRecoilsAndComesBackAtEachVolley) {
    StartBattle();
    EnemyGun* gun = ArmedGunOf(1);
    StepSeconds(ENTRY + 0.05f);
    const qv::Transform& picture = gun->imageGun->transform();
    StepSeconds(0.15f);
    EXPECT_GT(picture.LocalPosition().y, 0.05f);
    StepSeconds(0.3f);
    EXPECT_NEAR(picture.LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(GunFire, NoBulletsWhileTheBattleIsNotRunning) {
    running = false;
    StartBattle();
    EnemyGun* gun = ArmedGunOf(1);
    StepSeconds(ENTRY + 2.5f);
    EXPECT_GT(gun->VolleyCount(), 1);  // it still goes through its volleys
    EXPECT_EQ(BulletsOut(), 0);
    running = true;
    StepSeconds(1.5f);
    EXPECT_GT(BulletsOut(), 0);
}

TEST_F(GunFire, TheGunsPictureTurnsItsDownSideTowardThePlayer) {
    StartBattle();
    EnemyGun* gun = ArmedGunOf(1);
    StepSeconds(ENTRY + 3.0f);
    const qv::Transform& picture = gun->imageGun->transform();
    const qv::Vector3 away = picture.Position() - player->transform().Position();
    const qv::Vector3 up = picture.Up();
    const float cosine = (up.x * away.x + up.y * away.y) / std::sqrt(away.x * away.x + away.y * away.y);
    EXPECT_GT(cosine, 0.95f);
}

TEST_F(GunFire, AGunReturnedToItsPoolStopsFiring) {
    StartBattle();
    EnemyGun* gun = ArmedGunOf(1);
    StepSeconds(ENTRY + 0.1f);
    gun->SetHP(0);
    const int volleys = gun->VolleyCount();
    StepSeconds(3.0f);
    EXPECT_EQ(gun->VolleyCount(), volleys);
    EXPECT_FALSE(gun->gameObject().ActiveInHierarchy());
}

TEST_F(GunFire, EveryStepOfAVolleyLeavesFromTheMuzzleWhereverTheTurretHasTurned) {
    StartBattle();
    EnemyGun* gun = ArmedGunOf(1);
    gun->isRotate = false;  // the test turns the turret itself
    gun->isBack = false;
    gun->timeRepeatShot = 1.0f;
    gun->repeatRate = 1.0f;
    EnemyBulletShot* shot = gun->shot.Get();
    ASSERT_NE(shot, nullptr);
    shot->pattern.wayNum = 1;
    shot->pattern.bulletNum = 3;  // three steps, a quarter second apart
    shot->pattern.stepDelay = 0.25f;
    qv::Transform& picture = gun->imageGun->transform();
    // Off the turret's centre, so that a turn carries it round.
    qv::GameObject* muzzle = world.CreateObject("Muzzle", &picture);
    muzzle->transform().SetLocalPosition({0.1f, -0.4f, 0});
    gun->anchorPosShot = &muzzle->transform();
    ASSERT_TRUE(runtime.RunUntil([&] { return gun->isStart; }, 600));
    // The ship holds still (its drift would move the muzzle after the volley's step in the frame).
    ASSERT_NE(gun->enemyController.Get(), nullptr);
    qv::Tween::Cancel(&gun->enemyController->gameObject());
    std::vector<qv::BulletId> seen = bullets->SpawnedBullets(EnemyBulletShot::DEFAULT_BULLET);
    int checked = 0;
    for (int frame = 0; frame < 150; ++frame) {
        // Turned between every two frames, in a volley or between two.
        picture.SetLocalRotationZ(picture.LocalRotationZ() + 7.0f);
        Step();
        const qv::Vector3 mouth = muzzle->transform().Position();
        for (qv::BulletId id : bullets->SpawnedBullets(EnemyBulletShot::DEFAULT_BULLET)) {
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            // The other ship's gun fires too: its bullets draw at its own order.
            if (bullets->Find(id) == nullptr || bullets->Field().Order(id) != gun->indexSorttinglayer + 1) continue;
            const qv::Vector2 from = bullets->Field().Position(id);
            EXPECT_NEAR(from.x, mouth.x, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(from.y, mouth.y, 1e-4f) << "frame " << frame;
            ++checked;
        }
    }
    // The rest of the first volley (two steps) and at least the second one.
    EXPECT_GE(checked, 5);
}
