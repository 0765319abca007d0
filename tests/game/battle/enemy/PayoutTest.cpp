// What a wave pays and how much a ship and its guns can take.
#include "tests/game/battle/enemy/EnemyTestKit.h"

using namespace quelvar;
using namespace quelvar::enemy_test;

namespace {
class Payout : public EnemyBattle {
protected:
    void SetUp() override {
        EnemyBattle::SetUp();
        // Ships of 2, 2 and 3 guns: seven guns in all.
        ships->records = {Ship(1, "Enemy3", "1;2", 100), Ship(2, "Enemy4", "1;2", 100), Ship(3, "Enemy5", "1;2;3", 100)};
        waves->records = {Wave(1, "1;2;3", 1000, 7), Wave(2, "1;2;3", 1000, 7)};
        for (int id = 3; id <= 91; ++id) waves->records.push_back(Wave(id, "1", 100, 1));
    }
};
}  // namespace

TEST_F(Payout, TheWavesPointsAndCrystalsAreSharedOutPerGunAndCarriedByTheShips) {
    StartBattle();
    std::vector<EnemyController*> wave = ShipsInOrder();
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_EQ(director->combo, 1);
    EXPECT_EQ(wave[0]->numberPoint, 284);
    EXPECT_EQ(wave[1]->numberPoint, 284);
    EXPECT_EQ(wave[2]->numberPoint, 426);
    EXPECT_EQ(wave[0]->numberCrystal, 2);
    EXPECT_EQ(wave[1]->numberCrystal, 2);
    EXPECT_EQ(wave[2]->numberCrystal, 3);

    // The ships pay when they go back to their pool.
    StepSeconds(ENTRY);
    for (EnemyController* ship : wave) DestroyGuns(*ship);
    StepSeconds(1.6f);  // the longest death sequence is 1 s
    EXPECT_EQ(TheJournal().Sum("points"), 994);
    EXPECT_EQ(TheJournal().Sum("drop:crystal"), 7);
}

TEST_F(Payout, AtComboFourEveryGunIsWorthFourTimesItsShare) {
    director->combo = 3;  // three waves without a hit
    StartBattle();
    EXPECT_EQ(director->combo, 4);
    for (EnemyController* ship : ShipsInOrder()) {
        EXPECT_EQ(ship->numberPoint, 568 * ship->GunCount());
    }
    director->combo = 4;
    director->EndWave();  // the next wave starts at once; the combo stays at its top
    Step();
    EXPECT_EQ(director->combo, 4);
}

TEST_F(Payout, TheHullHoldsItsOwnPointsAndTwiceItsGunsAndEachGunASharePlusItsOwn) {
    guns->records[0].hp = 20;
    guns->records[1].hp = 30;
    ships->records[0].HP = 100;
    StartBattle();
    EnemyController* ship = ShipsInOrder()[0];
    EXPECT_EQ(ship->HP(), 200);
    ASSERT_EQ(ship->lsCurrentEnemyGun.size(), 2u);
    EXPECT_EQ(ship->lsCurrentEnemyGun[0]->HP(), 70);
    EXPECT_EQ(ship->lsCurrentEnemyGun[1]->HP(), 80);
}

TEST_F(Payout, TheHullsShareIsTruncated) {
    ships->records[2].HP = 10;  // three guns: 10 / 3 = 3.33
    StartBattle();
    EnemyController* ship = ShipsInOrder()[2];
    for (int i = 0; i < 3; ++i) {
        const EnemyGun* gun = ship->lsCurrentEnemyGun[static_cast<std::size_t>(i)].Get();
        EXPECT_EQ(gun->HP(), 3 + gun->gunConfigRecord.hp);
    }
}

TEST_F(Payout, BulletDamageIsTheGunsDamageTimesTheRoundsMultiplier) {
    guns->records[0].damage = 5;
    director->rateDame = 2;
    StartBattle();
    EXPECT_EQ(ShipsInOrder()[0]->lsCurrentEnemyGun[0]->damge, 10);
}

TEST_F(Payout, AShipTheFullPoolTakesBackPaysLikeADestroyedOne) {
    // Five one-gun ships of a template capped at four.
    ships->records = {Ship(1, "Enemy1", "1", 10)};
    waves->records[0] = Wave(1, "1;1;1;1;1", 500, 5);
    StartBattle();
    EXPECT_EQ(LiveShips().size(), 4u);
    // The first ship went back when the fifth was taken: 100 points and a crystal.
    EXPECT_EQ(TheJournal().Count("points"), 1);
    EXPECT_EQ(TheJournal().Sum("points"), 100);
    EXPECT_EQ(TheJournal().Sum("drop:crystal"), 1);
    // Its gun went with it and no longer counts toward the wave's end.
    EXPECT_EQ(director->lsCurrentEnemyGun.size(), 4u);
}

TEST_F(Payout, AShipSetUpAgainStartsFromItsNewRecord) {
    ships->records = {Ship(1, "Enemy1", "1", 10), Ship(2, "Enemy1", "2", 500)};
    waves->records[0] = Wave(1, "1", 10, 0);
    waves->records[1] = Wave(2, "2", 10, 0);
    StartBattle();
    EnemyController* first = ShipsInOrder()[0];
    StepSeconds(ENTRY);
    first->SetHP(first->HP() - 5);
    DestroyGuns(*first);
    StepSeconds(1.0f);
    std::vector<EnemyController*> next = ShipsInOrder();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->HP(), 500 + 2 * 20);
    EXPECT_FALSE(next[0]->isStart);
}
