// The director's choices: wave order, random rounds, end of a wave, drops,
// the combo banner and the targets it hands to the player's weapons.
#include <set>

#include "tests/game/battle/enemy/EnemyTestKit.h"

using namespace quelvar;
using namespace quelvar::enemy_test;

namespace {
// Ids run from 1 to 124. The first 90 are played in order and the random rounds draw from 91 to
// 123, so changing this size shifts the bounds and the draw counts checked below.
constexpr int WAVE_RECORDS = 124;

class Director : public EnemyBattle {
protected:
    void SetUp() override {
        EnemyBattle::SetUp();
        ships->records = {Ship(1, "Enemy1", "1", 10), Ship(2, "Enemy3", "1;2", 10), Ship(3, "Enemy1", "2", 10)};
        // Each wave is a single one-gun ship by default. Tests that need other waves overwrite
        // these records before StartBattle or PrepareEnemy reads them.
        for (int id = 1; id <= WAVE_RECORDS; ++id) waves->records.push_back(Wave(id, "1", 100, 2));
    }
    // Clears the wave on the field: every gun of the director's list destroyed.
    void ClearWave() {
        StepSeconds(ENTRY);
        // The loop walks a copy because a gun that is destroyed leaves the director's own list,
        // which would upset an iteration over that list.
        std::vector<qv::Ref<EnemyGun>> listed = director->lsCurrentEnemyGun;
        for (const qv::Ref<EnemyGun>& ref : listed) {
            if (EnemyGun* gun = ref.Get()) gun->SetHP(0);
        }
    }
};
}  // namespace

TEST_F(Director, PreparingPicksAFormationListFromOneToThreeAndLoadsTheFirstWave) {
    std::set<int> lists;
    // If the three lists are equally likely, 60 draws miss one of them with a chance of about 3 *
    // (2/3)^60, under one in a billion.
    for (int i = 0; i < 60; ++i) {
        director->PrepareEnemy();
        lists.insert(director->indexWaveList);
    }
    EXPECT_EQ(lists, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(director->currentRound, 1);
    // This is a zero-based index, so 124 records give 123.
    EXPECT_EQ(director->maxIndexWave, WAVE_RECORDS - 1);
    EXPECT_EQ(director->currentWaveConfig.id, 1);
    EXPECT_TRUE(director->isPrepare);
}

TEST_F(Director, TheNextWaveSpawnsAThirdOfASecondAfterTheLastGunIsGone) {
    StartBattle();
    EXPECT_EQ(director->WavesSpawned(), 1);
    ClearWave();
    const int cleared = world.Time().frameCount;
    // At 60 frames a second the old wave must still be current after 17 frames (0.283 s) and the
    // new one must be out by frame 19 (0.317 s).
    Step(17);
    EXPECT_EQ(director->WavesSpawned(), 1);
    EXPECT_EQ(director->currentWaveConfig.id, 1);
    Step(2);
    EXPECT_EQ(director->WavesSpawned(), 2);
    EXPECT_EQ(director->currentWaveConfig.id, 2);
    EXPECT_LE(world.Time().frameCount - cleared, 19);
    EXPECT_EQ(director->lsCurrentEnemyGun.size(), 1u);
}

TEST_F(Director, NinetyWavesInTableOrderThenRandomRoundsThatRaiseTheBulletDamage) {
    director->PrepareEnemy();
    std::vector<int> ids{director->currentWaveConfig.id};
    std::vector<int> multipliers{director->rateDame};
    // Entry k of both vectors describes the wave loaded after k calls to EndWave, entry 0 being
    // the one PrepareEnemy loaded. These 182 calls therefore give 183 entries.
    for (int wave = 1; wave <= 90 + 30 + 31 + 31; ++wave) {
        director->EndWave();
        ids.push_back(director->currentWaveConfig.id);
        multipliers.push_back(director->rateDame);
    }
    for (int k = 0; k < 90; ++k) {
        ASSERT_EQ(ids[static_cast<std::size_t>(k)], k + 1);
        ASSERT_EQ(multipliers[static_cast<std::size_t>(k)], 1);
    }
    std::set<int> drawn;
    for (std::size_t k = 90; k < ids.size(); ++k) {
        EXPECT_GE(ids[k], 91);
        EXPECT_LE(ids[k], WAVE_RECORDS - 1);  // the last record is left out of the draw
        drawn.insert(ids[k]);
    }
    // The 93 random waves pick among 33 ids, so about 31 different ones are expected; 20 leaves
    // ample room for chance.
    EXPECT_GT(drawn.size(), 20u);
    // Round 2: thirty random waves at x1; every later round 31 waves, one more each.
    EXPECT_EQ(multipliers[90 + 29], 1);
    // Round 2 fills entries 90 to 119, round 3 entries 120 to 150 and round 4 entries 151 to 181.
    // Entry 182 is the first wave of round 5, hence x4 there.
    EXPECT_EQ(multipliers[90 + 30], 2);
    EXPECT_EQ(multipliers[90 + 30 + 30], 2);
    EXPECT_EQ(multipliers[90 + 30 + 31], 3);
    EXPECT_EQ(multipliers[90 + 30 + 31 + 31], 4);
    EXPECT_EQ(director->currentRound, 5);
}

TEST_F(Director, WithExactlyNinetyOneRecordsTheRandomWaveIsTheLastOne) {
    waves->records.resize(91);
    director->PrepareEnemy();
    // Index 89 is wave 90, the last ordered one, so the very next EndWave already draws at random.
    // Record 91 is then the only candidate and must be picked even though it is the last, which a
    // longer table leaves out.
    director->currentIndexWave = 89;
    for (int i = 0; i < 5; ++i) {
        director->EndWave();
        EXPECT_EQ(director->currentWaveConfig.id, 91);
    }
}

TEST_F(Director, TheComboRisesPerWaveUpToFourAndTheBannerShowsComboMinusTwo) {
    StartBattle();
    std::vector<int> combos{director->combo};
    for (int wave = 0; wave < 4; ++wave) {
        ClearWave();
        // Waiting 0.4 s outlasts the pause between waves, so the combo read next belongs to the
        // new wave.
        StepSeconds(0.4f);
        combos.push_back(director->combo);
    }
    EXPECT_EQ(combos, (std::vector<int>{1, 2, 3, 4, 4}));
    std::vector<Note> banners = TheJournal().All("banner");
    ASSERT_EQ(banners.size(), 3u);  // none after the first wave (combo 1)
    // The four waves are cleared at combos 1, 2, 3 and 4; the last three give 0, 1 and 2.
    EXPECT_EQ(banners[0].value, 0);
    EXPECT_EQ(banners[1].value, 1);
    EXPECT_EQ(banners[2].value, 2);
}

TEST_F(Director, AWeaponDropNeedsAWeaponThatIsNotFull) {
    for (WaveConfigRecord& wave : waves->records) wave.isbulletdrop = 1;
    director->PrepareEnemy();
    director->posDropItem = &player->transform();
    // With both 3 and 5 full, no draw can find a weapon to supply.
    fullWeapons = {3, 5};
    for (int i = 0; i < 20; ++i) director->EndWave();
    EXPECT_EQ(TheJournal().Count("drop:ItemBulletDrop"), 0);
    fullWeapons = {3};
    for (int i = 0; i < 40; ++i) director->EndWave();
    // One draw per wave: a drop when it picked weapon 5, none when it picked the full one.
    const std::vector<Note> drops = TheJournal().All("drop:ItemBulletDrop");
    // About half of the 40 draws should pick weapon 5, so some 20 drops are expected and the
    // limits are deliberately wide.
    EXPECT_GT(drops.size(), 5u);
    EXPECT_LT(drops.size(), 35u);
    for (const Note& drop : drops) EXPECT_EQ(drop.value, 5);
}

TEST_F(Director, SupportOnlyDropsNeedTheSupportItem) {
    for (WaveConfigRecord& wave : waves->records) {
        // The value 2 ties a drop to the bought support item, while 1, used in the repair test
        // below, drops without it.
        wave.hpdrop = 2;
        wave.isbulletdroprandom = 2;
    }
    director->PrepareEnemy();
    director->posDropItem = &player->transform();
    for (int i = 0; i < 10; ++i) director->EndWave();
    EXPECT_EQ(TheJournal().Count("drop:HP"), 0);
    EXPECT_EQ(TheJournal().Count("drop:ItemBulletDropRandom"), 0);
    // The flags change in the middle of the battle without a new PrepareEnemy, so the director has
    // to look at them when each wave ends.
    buyHpDrop = buyBulletDrop = true;
    for (int i = 0; i < 10; ++i) director->EndWave();
    EXPECT_EQ(TheJournal().Count("drop:HP"), 10);
    EXPECT_EQ(TheJournal().Sum("drop:HP"), 300);
    EXPECT_EQ(TheJournal().Count("drop:ItemBulletDropRandom"), 10);
    for (const Note& drop : TheJournal().All("drop:ItemBulletDropRandom")) {
        EXPECT_TRUE(drop.value == 7 || drop.value == 8 || drop.value == 9);
    }
}

TEST_F(Director, AfterTheOrderedWavesARepairDropsOnAboutHalfOfTheWaves) {
    for (WaveConfigRecord& wave : waves->records) wave.hpdrop = 1;
    director->PrepareEnemy();
    director->posDropItem = &player->transform();
    // 89 calls lead from wave 1 to wave 90, which is still in round 1.
    for (int i = 0; i < 89; ++i) director->EndWave();
    EXPECT_EQ(TheJournal().Count("drop:HP"), 89);  // round 1: every wave
    TheJournal().Clear();
    director->EndWave();  // wave 90 cleared: round 2 begins
    ASSERT_EQ(director->currentRound, 2);
    // Whatever the end of wave 90 dropped is discarded, so that only waves of the random rounds
    // are counted.
    TheJournal().Clear();
    constexpr int RANDOM_WAVES = 400;
    for (int i = 0; i < RANDOM_WAVES; ++i) director->EndWave();
    const int drops = TheJournal().Count("drop:HP");
    // At even odds 400 waves give 200 drops with a standard deviation of 10, so the limits of 160
    // and 240 lie four deviations away.
    EXPECT_GT(drops, RANDOM_WAVES * 4 / 10);
    EXPECT_LT(drops, RANDOM_WAVES * 6 / 10);
}

TEST_F(Director, HomingTargetsGoRoundTheGunsByTheirCounters) {
    waves->records[0] = Wave(1, "2", 100, 0);  // one ship, two guns
    StartBattle();
    ASSERT_EQ(director->lsCurrentEnemyGun.size(), 2u);
    EnemyGun* first = director->lsCurrentEnemyGun[0].Get();
    EnemyGun* second = director->lsCurrentEnemyGun[1].Get();
    // The counters go from 0,0 to 1,0, then 1,1, then 2,1: the less used gun is next, and a tie
    // goes to the one earlier in the list.
    EXPECT_EQ(director->GetTargetForPlayer(), first);
    EXPECT_EQ(first->CountTarget(), 1);
    EXPECT_EQ(second->CountTarget(), 0);
    EXPECT_EQ(director->GetTargetForPlayer(), second);
    EXPECT_EQ(second->CountTarget(), 1);
    EXPECT_EQ(director->GetTargetForPlayer(), first);
    EXPECT_EQ(first->CountTarget(), 2);
    // A counter at the top of its range starts again from 0.
    second->CountTargetField() = INT_MAX;
    // Both counters stand at the top so that the tie falls to the first gun again, whose count
    // must wrap to 0; adding one to INT_MAX would be undefined.
    first->CountTargetField() = INT_MAX;
    EXPECT_EQ(director->GetTargetForPlayer(), first);
    EXPECT_EQ(first->CountTarget(), 0);
}

TEST_F(Director, ALockingTargetIsTheFirstGunNobodyHasPicked) {
    waves->records[0] = Wave(1, "1;2", 100, 0);  // three guns
    StartBattle();
    ASSERT_EQ(director->lsCurrentEnemyGun.size(), 3u);
    // A counter above zero marks a gun as picked, so the search has to pass over this one.
    director->lsCurrentEnemyGun[0]->SetCountTarget(1);
    EXPECT_EQ(director->GetOneTargetForPlayer(), director->lsCurrentEnemyGun[1].Get());
    EXPECT_EQ(director->lsCurrentEnemyGun[1]->CountTarget(), 1);
    EXPECT_EQ(director->GetOneTargetForPlayer(), director->lsCurrentEnemyGun[2].Get());
    // All three guns are now picked. Unlike GetTargetForPlayer, this call does not share a gun out
    // twice but returns null, which callers must expect.
    EXPECT_EQ(director->GetOneTargetForPlayer(), nullptr);
    // Negative counts are raised to 0.
    director->lsCurrentEnemyGun[2]->SetCountTarget(-4);
    EXPECT_EQ(director->lsCurrentEnemyGun[2]->CountTarget(), 0);
}

TEST_F(Director, NoTargetsWithoutGuns) {
    // No battle was started, so the director's gun list is empty.
    EXPECT_EQ(director->GetTargetForPlayer(), nullptr);
    EXPECT_EQ(director->GetOneTargetForPlayer(), nullptr);
}

TEST_F(Director, AGunTakenAgainStartsWithItsCounterAtZero) {
    waves->records[0] = Wave(1, "1", 100, 0);
    waves->records[1] = Wave(2, "1", 100, 0);
    StartBattle();
    EnemyGun* gun = director->lsCurrentEnemyGun[0].Get();
    director->GetTargetForPlayer();
    EXPECT_EQ(gun->CountTarget(), 1);
    ClearWave();
    StepSeconds(0.4f);
    ASSERT_EQ(director->lsCurrentEnemyGun.size(), 1u);
    // The gun is read from the list again because the pool decides which object serves the new
    // wave; the count of 1 from the last wave must not survive in it.
    EXPECT_EQ(director->lsCurrentEnemyGun[0]->CountTarget(), 0);
}
