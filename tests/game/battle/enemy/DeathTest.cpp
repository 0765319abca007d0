// Entry, damage, and how ships and guns die: explosions, sounds, shakes,
// burning marks and the return to the pools.
#include "tests/game/battle/enemy/EnemyTestKit.h"

using namespace quelvar;
using namespace quelvar::enemy_test;

namespace {
// Plays single waves through entry, damage and death and reads the results from the journal, the
// pools and the director. Ships 1 to 4 carry two to five guns, and ship 5 a single gun without a
// pattern, so a formation string picks the gun count under test. Only rewrites the first wave
// before starting the battle and returns null unless exactly one ship came out, which its callers
// assert at once. Most checks begin once ENTRY has passed, because earlier damage is ignored.
class Death : public EnemyBattle {
protected:
    void SetUp() override {
        EnemyBattle::SetUp();
        ships->records = {Ship(1, "Enemy3", "1;2", 100),       Ship(2, "Enemy5", "1;2;3", 100),
                          Ship(3, "Enemy7", "1;2;3;4", 100),   Ship(4, "Enemy9", "1;2;3;4;5", 100),
                          Ship(5, "Enemy1", "2", 100)};
        for (int id = 1; id <= 91; ++id) waves->records.push_back(Wave(id, "1", 100, 0));
    }
    EnemyController* Only(const char* formation) {
        waves->records[0] = Wave(1, formation, 100, 0);
        StartBattle();
        std::vector<EnemyController*> live = LiveShips();
        return live.size() == 1 ? live[0] : nullptr;
    }
    qv::SpawnPool& Pool(const char* name) { return *qv::PoolManager::Of(world).Find(name); }
};
}  // namespace

TEST_F(Death, DamageBeforeTheEntryEndsChangesNoHitPoints) {
    EnemyController* ship = Only("1");
    ASSERT_NE(ship, nullptr);
    EnemyGun* gun = ship->lsCurrentEnemyGun[0].Get();
    const int hull = ship->HP(), gunHp = gun->HP();
    // Stops 0.1 s short of the end of the entry. Both the hull and the gun are set to 0 here, and
    // neither loses points nor leaves its pool; the same call counts once isStart is true.
    StepSeconds(ENTRY - 0.1f);
    ship->SetHP(0);
    gun->SetHP(0);
    EXPECT_EQ(ship->HP(), hull);
    EXPECT_EQ(gun->HP(), gunHp);
    EXPECT_FALSE(ship->isStart);
    EXPECT_TRUE(Pool(EnemyGun::POOL_NAME).IsSpawned(&gun->gameObject()));
    StepSeconds(0.2f);
    ASSERT_TRUE(ship->isStart);
    ASSERT_TRUE(gun->isStart);
    ship->SetHP(hull - 7);
    EXPECT_EQ(ship->HP(), hull - 7);
    // The hit that counted also leaves the director's drop position on this ship.
    EXPECT_EQ(director->posDropItem.Get(), &ship->transform());
}

// One row of the table: the formation is a ship id and not a gun count, so "1" brings two guns and
// "4" brings five. The explosions counted are the large effects of the ship itself, and large
// tells which sound goes with them.
struct LastGunCase {
    const char* formation;
    int guns, explosions;
    bool large;
    float shake;  // 0: none
};

class LastGun : public Death, public ::testing::WithParamInterface<LastGunCase> {};

TEST_P(LastGun, TheDeathSequenceGoesByTheShipsGunCount) {
    const LastGunCase c = GetParam();
    EnemyController* ship = Only(c.formation);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->GunCount(), c.guns);
    StepSeconds(ENTRY);
    TheJournal().Clear();
    DestroyGuns(*ship);
    const int destroyedAt = world.Time().frameCount;
    // Each gun: a burning mark, a small explosion and its sound.
    EXPECT_EQ(TheJournal().Count("effect:Burning"), c.guns);
    EXPECT_EQ(TheJournal().Count("effect:fireExplosion"), c.guns);
    // 1.6 s is 96 frames, enough for the longest case: three blasts at frames 0, 30 and 60 after
    // the last gun.
    StepSeconds(1.6f);
    std::vector<Note> blasts = TheJournal().All("effect:fireExplosion_Large");
    ASSERT_EQ(static_cast<int>(blasts.size()), c.explosions);
    EXPECT_EQ(blasts[0].frame, destroyedAt);
    for (std::size_t i = 1; i < blasts.size(); ++i) EXPECT_EQ(blasts[i].frame - blasts[i - 1].frame, 30);
    EXPECT_EQ(TheJournal().Count("large"), c.large ? c.explosions : 0);
    // Guns always sound small. A ship with two guns adds its one blast to them, 2 + 1 = 3, while a
    // ship with three guns sounds large and leaves 3.
    EXPECT_EQ(TheJournal().Count("small"), c.guns + (c.large ? 0 : c.explosions));
    if (c.shake > 0) {
        ASSERT_EQ(TheJournal().Count("shake"), 1);
        EXPECT_FLOAT_EQ(TheJournal().All("shake")[0].value, c.shake);
        // The shake comes with the last blast, not with the first.
        EXPECT_EQ(TheJournal().All("shake")[0].frame, blasts.back().frame);
    } else {
        EXPECT_EQ(TheJournal().Count("shake"), 0);
    }
    // Back in the pool with its marks after the last explosion, and paid out
    // once (the next wave may already have taken it again).
    EXPECT_EQ(Pool(DeStructEffect::POOL_NAME).SpawnedCount("Burning"), 0);
    // The payout falls on the frame of the last blast, so a ship that is still exploding has not
    // paid yet.
    ASSERT_EQ(TheJournal().Count("points"), 1);
    EXPECT_EQ(TheJournal().All("points")[0].frame, blasts.back().frame);
}

INSTANTIATE_TEST_SUITE_P(GunCounts, LastGun,
                         ::testing::Values(LastGunCase{"1", 2, 1, false, 0}, LastGunCase{"2", 3, 2, true, 0.6f},
                                           LastGunCase{"4", 5, 3, true, 1.0f}));

TEST_F(Death, AHullKilledAtOnceReturnsItsGunsWithoutMarksAndShakesByGunCount) {
    EnemyController* ship = Only("3");  // four guns
    ASSERT_NE(ship, nullptr);
    StepSeconds(ENTRY);
    TheJournal().Clear();
    // No step follows this call, so everything checked below happens inside SetHP: a single blast,
    // the shake for four guns and the return of the ship, without the 30-frame sequence that the
    // loss of the last gun starts.
    ship->SetHP(0);
    EXPECT_EQ(Pool(EnemyGun::POOL_NAME).SpawnedCount("Gun1") + Pool(EnemyGun::POOL_NAME).SpawnedCount("Gun4"), 0);
    EXPECT_TRUE(director->lsCurrentEnemyGun.empty());
    EXPECT_EQ(TheJournal().Count("effect:Burning"), 0);
    EXPECT_EQ(TheJournal().Count("large"), 1);
    EXPECT_EQ(TheJournal().Count("small"), 0);
    ASSERT_EQ(TheJournal().Count("shake"), 1);
    EXPECT_FLOAT_EQ(TheJournal().All("shake")[0].value, 1.0f);
    EXPECT_EQ(TheJournal().Count("effect:fireExplosion_Large"), 1);
    EXPECT_FALSE(Pool(EnemyController::POOL_NAME).IsSpawned(&ship->gameObject()));
}

TEST_F(Death, AGunWithoutAPatternNeitherFiresNorRecoilsButCanBeDestroyed) {
    EnemyController* ship = Only("5");
    ASSERT_NE(ship, nullptr);
    EnemyGun* gun = ship->lsCurrentEnemyGun[0].Get();
    // Three seconds past the entry leave a gun time to fire; the picture still at local zero shows
    // that it was not pushed back either.
    StepSeconds(ENTRY + 3.0f);
    EXPECT_TRUE(gun->isStart);
    EXPECT_EQ(gun->VolleyCount(), 0);
    EXPECT_EQ(gun->imageGun->transform().LocalPosition(), qv::Vector3::Zero());
    gun->SetHP(0);
    EXPECT_TRUE(gun->isDestroy);
    EXPECT_FALSE(Pool(EnemyGun::POOL_NAME).IsSpawned(&gun->gameObject()));
}

TEST_F(Death, ALaterShipOfTheWaveDrawsOverAnEarlierOneWithAllItsParts) {
    waves->records[0] = Wave(1, "5;1;5", 100, 0);
    StartBattle();
    std::vector<EnemyController*> wave = ShipsInOrder();
    ASSERT_EQ(wave.size(), 3u);
    // Ship 1 with two guns sits between two ships with one. Each ship owns a block of four orders,
    // hull at 4k and guns at 4k + 1, whatever its gun count.
    for (int k = 0; k < 3; ++k) {
        EnemyController* ship = wave[static_cast<std::size_t>(k)];
        EXPECT_EQ(ship->shipSprite->SortingOrder(), 4 * k);
        for (const qv::Ref<EnemyGun>& gun : ship->lsCurrentEnemyGun) {
            EXPECT_EQ(gun->indexSorttinglayer, 4 * k + 1);
            EXPECT_EQ(gun->imageGun->SortingOrder(), 4 * k + 1);
        }
    }
}

TEST_F(Death, AShipEntersFromAboveTheFieldAndDriftsWithinItsRanges) {
    EnemyController* ship = Only("3");  // more than three guns: the narrow upper band
    ASSERT_NE(ship, nullptr);
    // 1024 pixels at 0.01 units each are 10.24 units. In rangeMove_2 x is the upper limit, 0.375 x
    // 10.24 = 3.84, and y the lower one, 10.24 / 3 = 3.413.
    const float top = 0.01f * 1024;
    EXPECT_NEAR(ship->height, top, 1e-4f);
    EXPECT_NEAR(ship->transform().LocalPosition().y, top, 0.01f);  // one frame into its entry
    EXPECT_NEAR(ship->rangeMove_2.x, 0.375f * top, 1e-4f);
    EXPECT_NEAR(ship->rangeMove_2.y, top / 3, 1e-4f);
    // The first leg ends the entry and the others sample the drift every 3 s; the small margins
    // absorb float rounding.
    for (int leg = 0; leg < 6; ++leg) {
        StepSeconds(leg == 0 ? ENTRY : 3.0f);
        const qv::Vector3 at = ship->transform().LocalPosition();
        EXPECT_LE(std::abs(at.x), 0.5f * ship->width + 1e-4f);
        EXPECT_GE(at.y, top / 3 - 1e-4f);
        EXPECT_LE(at.y, 0.375f * top + 1e-4f);
    }
}
