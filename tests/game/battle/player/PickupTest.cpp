// Pickups: their hops, the drift toward the ship's side of the field, being
// collected whenever the ship is near, and frozen while the battle stops.
#include "tests/game/battle/player/PlayerTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

class PickupTest : public PlayerBattle {
protected:
    // Spawns a named pickup from the item pool without starting it. The tests call SetUp
    // themselves, after any change to the hop ranges. Null when the pool yields no object.
    template <typename T>
    T* Drop(const char* name, qv::Vector3 at) {
        qv::GameObject* object = items->Spawn(name, at, 0);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
};

TEST_F(PickupTest, CrystalsHopTwiceAndWeaponItemsFourTimesBeforeTheyDrift) {
    Phoenix* ship = FlyingShip();
    ship->transform().SetPosition({0, -3.84f, 0});
    auto* crystal = Drop<ItemCrystal>("crystal", {2, 2, 0});
    auto* kit = Drop<ItemHP>("HP", {-2, 2, 0});
    crystal->SetUp(5);
    kit->SetUp(30);
    // 0.95 s is 57 frames and the next 0.1 s adds 6, so the two checks fall at 0.95 s and 1.05 s,
    // either side of the crystal's 1 s of hops.
    StepSeconds(0.95f);
    EXPECT_FALSE(crystal->isMove);
    StepSeconds(0.1f);
    EXPECT_TRUE(crystal->isMove) << "two hops of 0.5 s";
    // Brings the total to 531 frames or 8.85 s, and the next step to 543 or 9.05 s: both sides of
    // the kit's 9 s.
    StepSeconds(7.8f);
    EXPECT_FALSE(kit->isMove);
    StepSeconds(0.2f);
    EXPECT_TRUE(kit->isMove) << "3 s + 2 s + 2 s + 2 s";
}

TEST_F(PickupTest, ADriftingPickupSettlesTwoUnitsFromTheCentreTowardTheShip) {
    Phoenix* ship = FlyingShip();
    ship->transform().SetPosition({0, -3.84f, 0});
    auto* crystal = Drop<ItemCrystal>("crystal", {0, 1, 0});
    crystal->rangeMove_1 = crystal->rangeMove_2 = {0, 0};
    crystal->SetUp(5);
    StepSeconds(30);
    const qv::Vector3 p = crystal->transform().Position();
    EXPECT_NEAR(p.x, 0, 1e-3);
    // The ship waits at y = -3.84, so the resting place is 1.84 away from it, outside the
    // collecting distance.
    EXPECT_NEAR(p.y, -2, 1e-2);
    EXPECT_TRUE(items->IsSpawned(&crystal->gameObject())) << "the ship never came within 0.6";
}

TEST_F(PickupTest, APickupTouchedWhileHoppingIsCollectedAtOnce) {
    Phoenix* ship = FlyingShip();
    const int crystalsBefore = profile->playerData.Crystal;
    // 0.3 to the side is within the 0.6 at which a pickup is collected, so one frame is enough.
    auto* crystal = Drop<ItemCrystal>("crystal", ship->transform().Position() + qv::Vector3{0.3f, 0, 0});
    crystal->rangeMove_1 = crystal->rangeMove_2 = {0, 0};
    crystal->SetUp(7);
    Step();
    EXPECT_FALSE(items->IsSpawned(&crystal->gameObject()));
    EXPECT_EQ(ship->currentCrystal, 7);
    EXPECT_EQ(profile->playerData.Crystal, crystalsBefore + 7) << "crystals are banked as they are collected";

    auto* kit = Drop<ItemHP>("HP", ship->transform().Position());
    ship->SetDamge(-50);
    BattleHost::isGameStart = false;
    kit->SetUp(30);
    StepSeconds(1);
    EXPECT_TRUE(items->IsSpawned(&kit->gameObject())) << "nothing is collected while the battle stops";
    BattleHost::isGameStart = true;
    Step();
    // 150 - 50 + 30 = 130: the kit heals on the first frame after the battle resumes.
    EXPECT_EQ(ship->hp, SHIP_HP - 20);
}

}  // namespace
