// The target-locking lasers, stepped frame by frame: claims that keep two
// beams off one gun, the last-hit-point rule, the hand-over to the next free
// gun when a held one dies, the beam pool's cap, the Mirage's reach, the
// Shogun's stillness gate and the storm's one beam per gun.
#include <algorithm>
#include <set>

#include "game/battle/player/LazerTargetWeapons.h"
#include "tests/game/battle/player/WeaponTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

// The factory captures prefab by value, since it may be called long after this function has
// returned and its reference argument has gone.
template <typename Beam>
void RegisterBeam(const std::string& prefab) {
    qv::Resources::RegisterTemplate("Player/Bullet/" + prefab, [prefab](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(prefab, parent);
        // Beam and renderer sit on one object, and the beam is handed its own renderer here. The
        // right side of the assignment is evaluated first, so the renderer is added before the
        // beam component.
        root->AddComponent<Beam>()->lineRenderer = root->AddComponent<qv::LineRenderer>();
        return root;
    });
}

// The gun-side twin of RegisterBeam. The name passed here must match the gun name in a weapon
// record, or arming that record finds no template under "Player/Gun/".
template <typename Weapon>
void RegisterWeapon(const std::string& name) {
    qv::Resources::RegisterTemplate("Player/Gun/" + name, [name](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(name, parent);
        root->AddComponent<Weapon>();
        return root;
    });
}

// Fixture for the beam weapons. Tests arm a weapon by record id and then look at the beams it has
// out and at the HP and claim counter of the guns.
class LockLaserTest : public WeaponBattle {
protected:
    // The base set-up runs first, because the weapon table filled at the end is used here without
    // being created. The templates go in under the same gun and beam names that the records carry.
    void SetUp() override {
        WeaponBattle::SetUp();
        RegisterBeam<LineTarget>("Lock");
        RegisterBeam<LineTagerWithTime>("Storm");
        RegisterBeam<LineTargetMirage3>("MirageLock");
        RegisterBeam<LineTargetShogun4>("ShogunLock");
        RegisterWeapon<BulletLazerTarget>("Target");
        RegisterWeapon<BulletLazerTargetRandom_2>("StormGun");
        RegisterWeapon<BulletSkillMirage3>("Mirage");
        RegisterWeapon<BulletSkillShogun4>("Shogun");
        // A record here gives the id, gun name, linemax, beam prefab and damage per tick. With
        // linemax 4 and damage 20, "Target" is full on its third raise and takes a gun from 30 to
        // 10 in one tick.
        weaponTable->records = {Record(1, "Target", 4, "Lock", 20), Record(2, "StormGun", 0, "Storm", 15),
                                Record(3, "Mirage", 3, "MirageLock", 8), Record(4, "Shogun", 3, "ShogunLock", 12)};
    }

    // The gun each beam out of the weapon's pool holds, oldest beam first (null: none).
    static std::vector<EnemyGun*> HeldGuns(const LockLaserWeapon& weapon) {
        // Idle beams stay in the result as null, so the positions match BeamsOut() and two
        // snapshots can be compared beam by beam.
        std::vector<EnemyGun*> held;
        for (LockLaserBeam* beam : weapon.BeamsOut()) held.push_back(beam->Target());
        return held;
    }
    // Drops order and merges repeats. Comparing with as many guns as there are beams therefore
    // also shows sharing: two beams on a give {a}, not {a, b}. Several idle beams merge into a
    // single null.
    static std::set<EnemyGun*> Set(const std::vector<EnemyGun*>& guns) { return {guns.begin(), guns.end()}; }
    // Searches oldest first and returns null if no beam holds the gun. Passing a null gun would
    // return the oldest idle beam instead.
    static LockLaserBeam* BeamOn(const LockLaserWeapon& weapon, const EnemyGun* gun) {
        for (LockLaserBeam* beam : weapon.BeamsOut())
            if (beam->Target() == gun) return beam;
        return nullptr;
    }
};

// Two beams face three guns, so exactly one gun stays free to be handed over later. At 20 damage a
// tick, 100000 HP outlasts the test, and a gun dies only where the test kills it.
TEST_F(LockLaserTest, BeamsHoldTheFirstFreeGunsAndTheNextOneOnlyWhenAHeldGunDies) {
    Phoenix* ship = FlyingShip();
    EnemyGun* a = AddGun({-2, 3}, 100000);
    EnemyGun* b = AddGun({0, 3}, 100000);
    EnemyGun* c = AddGun({2, 3}, 100000);
    auto* weapon = Arm<BulletLazerTarget>(*ship, *weaponTable->GetRecord(1));
    // The weapon starts with one beam, and this raise adds the second.
    weapon->InCreaseBullet();
    StepSeconds(2);
    EXPECT_EQ(Set(HeldGuns(*weapon)), (std::set<EnemyGun*>{a, b})) << "the first two of the list";
    EXPECT_EQ(a->CountTarget(), 1);
    EXPECT_EQ(b->CountTarget(), 1);
    EXPECT_EQ(c->CountTarget(), 0);
    EXPECT_LT(a->HP(), 100000);
    EXPECT_EQ(c->HP(), 100000) << "never held, never hit";
    // The first gun dies: its beam lets it go at once and takes the free one.
    LockLaserBeam* first = BeamOn(*weapon, a);
    // Both beams are looked up before the kill. Afterwards the first one no longer holds a, so
    // searching by that gun would not find it.
    LockLaserBeam* second = BeamOn(*weapon, b);
    ASSERT_NE(first, nullptr);
    a->SetHP(0);
    EXPECT_FALSE(Alive(a));
    // Two frames are enough for the hand-over. The second beam must keep b, which shows that a
    // death moves just the beam that held the dead gun.
    Step(2);
    EXPECT_EQ(first->Target(), c);
    EXPECT_EQ(second->Target(), b);
    StepSeconds(1);
    EXPECT_LT(c->HP(), 100000);
    // The beam ends on its gun.
    EXPECT_NEAR(first->BeamEnd().x, c->transform().Position().x, 1e-4);
    EXPECT_NEAR(first->BeamEnd().y, c->transform().Position().y, 1e-4);
    // The other end of the beam stays at the ship's first gun position.
    EXPECT_NEAR(first->BeamStart().y, ship->lsPosGun[0]->Position().y, 1e-4);
}

// Covers both sides of the rule with damage 20. From 1 HP a plain subtraction would give -19, but
// the tick must leave 0. From 30 HP the full damage applies twice, even though the second tick
// takes the gun below zero.
TEST_F(LockLaserTest, TheLastHitPointRule) {
    struct Case {
        int hp;
        std::vector<int> afterTicks;  // the gun's HP after each tick
        // Whether the beam must have dropped the gun, and returned its claim, by the end of the
        // frame in which the HP changed.
        bool freedAtOnce;
    };
    // Damage 20: a gun at 1 loses exactly 1 and is let go; at 30 it drops to
    // 10, then -10, and dies held.
    for (const Case& c : {Case{1, {0}, true}, Case{30, {10, -10}, false}}) {
        SCOPED_TRACE(c.hp);
        Phoenix* ship = FlyingShip();
        EnemyGun* gun = AddGun({0, 3}, c.hp);
        AddGun({3, 3}, 100000);  // a second gun keeps the wave going
        auto* weapon = Arm<BulletLazerTarget>(*ship, *weaponTable->GetRecord(1));
        // A freshly armed weapon has a single beam out, so the front one is the beam under test.
        LockLaserBeam* beam = weapon->BeamsOut().front();
        std::vector<int> seen;
        // Stops once the expected number of ticks has been seen. The limit of 180 frames keeps a
        // missing tick from hanging the test; the shorter list then fails the comparison below.
        for (int frame = 0; frame < 180 && seen.size() < c.afterTicks.size(); ++frame) {
            // Ticks are found by comparing HP around a single frame, so the test does not depend
            // on the tick interval.
            const int before = gun->HP();
            Step();
            if (gun->HP() != before) {
                seen.push_back(gun->HP());
                if (c.freedAtOnce) {
                    EXPECT_NE(beam->Target(), gun) << "let go in the tick itself";
                    EXPECT_EQ(gun->CountTarget(), 0);
                }
            }
        }
        EXPECT_EQ(seen, c.afterTicks);
        EXPECT_FALSE(Alive(gun));
        // Each case flies its own ship, so this one is removed and a frame stepped before the next
        // case begins.
        world.Destroy(&ship->gameObject());
        Step();
    }
}

// Three beams from each weapon make six beams for eight guns. There is a free gun for every beam,
// so sharing one could not be put down to a shortage.
TEST_F(LockLaserTest, TwoBeamsNeverHoldOneGunAcrossWeapons) {
    Phoenix* ship = FlyingShip();
    std::vector<EnemyGun*> guns;
    for (int i = 0; i < 8; ++i) guns.push_back(AddGun({-3.5f + i, 1}, 100000));
    auto* target = Arm<BulletLazerTarget>(*ship, *weaponTable->GetRecord(1));
    target->InCreaseBullet();
    target->InCreaseBullet();
    auto* mirage = Arm<BulletSkillMirage3>(*ship, *weaponTable->GetRecord(3));
    EXPECT_TRUE(ship->dicBulletFull[3]);
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        std::set<EnemyGun*> held;
        int holding = 0;
        // The casts give both entries the common base type, without which the braced list has no
        // single element type to loop over.
        for (const LockLaserWeapon* w : {static_cast<LockLaserWeapon*>(target), static_cast<LockLaserWeapon*>(mirage)}) {
            for (EnemyGun* g : HeldGuns(*w)) {
                // Idle beams are left out of both counts. Two nulls would add two to holding but
                // just one to the set, and look like a shared gun.
                if (g == nullptr) continue;
                ++holding;
                held.insert(g);
            }
        }
        // The set merges repeats while holding counts every beam with a gun, so six beams with one
        // shared gun would give 5 against 6. Checking in each frame also catches a sharing that
        // lasts for a single frame.
        ASSERT_EQ(static_cast<int>(held.size()), holding) << "frame " << frame;
    }
    // Out of the Mirage's reach its beams still hold their guns.
    for (const LockLaserWeapon* w : {static_cast<LockLaserWeapon*>(target), static_cast<LockLaserWeapon*>(mirage)}) {
        const std::vector<EnemyGun*> held = HeldGuns(*w);
        // The first weapon has one beam plus two raises, and the Mirage has its three from the
        // start.
        EXPECT_EQ(held.size(), 3u);
        EXPECT_EQ(std::count(held.begin(), held.end(), nullptr), 0);
    }
}

// Storm beams aim at guns without claiming them, so a recalled storm beam has no claim to return.
// If it lowered the counter anyway, guns[0] would look free while the locking beam still held it.
TEST_F(LockLaserTest, AStormBeamTheCapTakesBackLeavesAnotherBeamsClaimAlone) {
    Phoenix* ship = FlyingShip();
    std::vector<EnemyGun*> guns;
    for (int i = 0; i < 16; ++i) guns.push_back(AddGun({-3.75f + 0.5f * i, 1.5f}, 100000));
    auto* target = Arm<BulletLazerTarget>(*ship, *weaponTable->GetRecord(1));
    // The locking beam needs its gun before the storm starts, so that guns[0] carries one real
    // claim when the storm beam aimed at it is recalled.
    Step(2);
    ASSERT_EQ(HeldGuns(*target), (std::vector<EnemyGun*>{guns[0]}));
    // Sixteen guns, a cap of fifteen: the last storm beam takes back the first, which holds guns[0].
    auto* storm = Arm<BulletLazerTargetRandom_2>(*ship, *weaponTable->GetRecord(2));
    Step();
    EXPECT_EQ(qv::PoolManager::Of(world).Find("StormGun")->SpawnedCount("Storm"), 15);
    EXPECT_EQ(guns[0]->CountTarget(), 1) << "the locking beam's claim stands";
    auto* mirage = Arm<BulletSkillMirage3>(*ship, *weaponTable->GetRecord(3));
    // guns[0] stands first in the list, so a Mirage beam would take it at once if its counter had
    // wrongly dropped to 0.
    Step(2);
    for (EnemyGun* held : HeldGuns(*mirage)) EXPECT_NE(held, guns[0]) << "no second beam on a claimed gun";
    (void)storm;
}

// Six guns for at most four beams leave spare targets, so a recycled beam can find a gun again.
TEST_F(LockLaserTest, ARaisePastTheTopRecyclesTheOldestBeamAndFreesItsGun) {
    Phoenix* ship = FlyingShip();
    std::vector<EnemyGun*> guns;
    for (int i = 0; i < 6; ++i) guns.push_back(AddGun({-2.5f + i, 2}, 100000));
    auto* weapon = Arm<BulletLazerTarget>(*ship, *weaponTable->GetRecord(1));
    std::vector<bool> full;
    for (int raise = 0; raise < 3; ++raise) {
        weapon->InCreaseBullet();
        // Asks with count, which merely looks the key up. Indexing a standard map would insert the
        // key and make the later readings true.
        full.push_back(ship->dicBulletFull.count(1) > 0);
    }
    EXPECT_EQ(full, (std::vector<bool>{false, false, true})) << "full on the raise to linemax 4";
    StepSeconds(0.5f);
    qv::SpawnPool* pool = qv::PoolManager::Of(world).Find("Target");
    EXPECT_EQ(pool->SpawnedCount("Lock"), 4);
    EXPECT_EQ(Set(HeldGuns(*weapon)), (std::set<EnemyGun*>{guns[0], guns[1], guns[2], guns[3]}));
    // Read before the raise, because afterwards the oldest beam has been taken back and no longer
    // leads to this gun.
    EnemyGun* oldestsGun = weapon->BeamsOut().front()->Target();
    ASSERT_NE(oldestsGun, nullptr);
    // With linemax 4 reached, this raise still goes through once: the level becomes 5 while the
    // pool keeps four beams out.
    weapon->InCreaseBullet();
    EXPECT_EQ(weapon->numberCurrent, 5);
    EXPECT_EQ(pool->SpawnedCount("Lock"), 4) << "the cap takes the oldest beam back";
    // Checked before another frame runs, so no beam has had the chance to claim the gun again.
    EXPECT_EQ(oldestsGun->CountTarget(), 0) << "the recycled beam's gun is free again";
    StepSeconds(0.5f);
    const std::vector<EnemyGun*> held = HeldGuns(*weapon);
    // Four different entries for four beams: the recycled beam did not settle on a gun that
    // another one holds.
    EXPECT_EQ(std::set<EnemyGun*>(held.begin(), held.end()).size(), 4u);
    weapon->InCreaseBullet();
    EXPECT_EQ(weapon->numberCurrent, 5) << "nothing beyond one past the top";
}

// The reach follows from the screen height: 0.003 x 1280 = 3.84 units. The gun starts 4.2 units
// above the muzzle, out of reach, and a move of 0.6 brings that down to 3.6, within reach.
TEST_F(LockLaserTest, TheMirageBeamsReachPointZeroZeroThreeOfTheScreenHeight) {
    // disLimit is checked straight after arming, so the screen size has to be set before it.
    runtime.SetScreenSize(720, 1280);
    Phoenix* ship = FlyingShip();
    const qv::Vector3 origin = ship->lsPosGun[0]->Position();
    EnemyGun* far = AddGun({origin.x, origin.y + 4.2f}, 1000);
    auto* weapon = Arm<BulletSkillMirage3>(*ship, *weaponTable->GetRecord(3));
    auto* beam = dynamic_cast<LineTargetMirage3*>(weapon->BeamsOut().front());
    ASSERT_NE(beam, nullptr);
    EXPECT_NEAR(beam->disLimit, 3.84f, 1e-4);
    StepSeconds(2);
    EXPECT_EQ(beam->Target(), far) << "held out of reach";
    EXPECT_EQ(far->HP(), 1000) << "but not damaged";
    EXPECT_FLOAT_EQ(beam->BeamEnd().y, beam->BeamStart().y) << "collapsed while out of reach";
    ASSERT_NE(beam->effectCollision.Get(), nullptr);
    EXPECT_FALSE(beam->effectCollision->gameObject().ActiveSelf());
    ship->transform().SetPosition(ship->transform().Position() + qv::Vector3{0, 0.6f, 0});
    // This window fits one tick and no second one, which allows the exact value 1000 - 8 below.
    StepSeconds(0.6f);
    EXPECT_EQ(far->HP(), 1000 - 8) << "within reach: one tick";
    EXPECT_TRUE(beam->effectCollision->gameObject().ActiveSelf());
    // Out of reach again: the beam collapses and its hit effect goes.
    ship->transform().SetPosition(ship->transform().Position() + qv::Vector3{0, -0.6f, 0});
    // The gun is 4.2 units away again. The claim survives, and just the drawing and the damage
    // stop.
    Step(2);
    EXPECT_EQ(beam->Target(), far);
    EXPECT_FALSE(beam->effectCollision->gameObject().ActiveSelf());
}

TEST_F(LockLaserTest, TheShogunBeamsDealNothingWhileTheShipMovesAndResumeOnTheSameGuns) {
    Shogun* ship = FlyingShip<Shogun>();
    std::vector<EnemyGun*> guns;
    for (int i = 0; i < 3; ++i) guns.push_back(AddGun({-1.0f + i, 0}, 100000));
    auto* weapon = Arm<BulletSkillShogun4>(*ship, *weaponTable->GetRecord(4));
    // The weapon has its three beams from the start, one for each gun, so no raise is needed.
    ASSERT_EQ(weapon->lsbullet.size(), 3u);
    // Still for a while: the beams lock and deal.
    StepSeconds(3);
    // Kept as an ordered list, so the later comparisons show that each beam stays on its own gun
    // and not merely that the same guns are held.
    const std::vector<EnemyGun*> held = HeldGuns(*weapon);
    EXPECT_EQ(Set(held), Set(guns));
    for (EnemyGun* g : guns) EXPECT_LT(g->HP(), 100000);
    // Moving: nothing, for as long as it moves; the guns stay held.
    std::vector<int> before;
    for (EnemyGun* g : guns) before.push_back(g->HP());
    for (int frame = 0; frame < 120; ++frame) {
        // Swings 0.01 to the right and back again. The ship moves in every frame yet ends where it
        // began, so the distances to the guns hardly change and the movement alone must stop the
        // damage.
        ship->transform().SetPosition(ship->transform().Position() + qv::Vector3{frame % 2 == 0 ? 0.01f : -0.01f, 0, 0});
        Step();
    }
    for (std::size_t i = 0; i < guns.size(); ++i) EXPECT_EQ(guns[i]->HP(), before[i]);
    EXPECT_EQ(HeldGuns(*weapon), held);
    // Still again: the first idle period (2 s) passes with no damage, then they resume on the same guns.
    StepSeconds(1.5f);
    // 1.5 s falls short of the idle period, so the HP must still be exactly as it was when the
    // ship began to move.
    for (std::size_t i = 0; i < guns.size(); ++i) EXPECT_EQ(guns[i]->HP(), before[i]);
    // 3 s of stillness in total, past the idle period, so every gun has been hit again.
    StepSeconds(1.5f);
    for (std::size_t i = 0; i < guns.size(); ++i) EXPECT_LT(guns[i]->HP(), before[i]);
    EXPECT_EQ(HeldGuns(*weapon), held);
}

TEST_F(LockLaserTest, AStormWaitsForTheFirstGunThenSendsOneBeamToEachForThreeSeconds) {
    Phoenix* ship = FlyingShip();
    // Armed on an empty field, so the storm has nothing to aim at and must hold back instead of
    // using up its shot.
    auto* storm = Arm<BulletLazerTargetRandom_2>(*ship, *weaponTable->GetRecord(2));
    EXPECT_TRUE(ship->dicBulletFull[2]);
    StepSeconds(1);
    EXPECT_TRUE(storm->IsWaiting());
    EXPECT_TRUE(storm->BeamsOut().empty()) << "no gun on the field yet";
    std::vector<EnemyGun*> guns;
    for (int i = 0; i < 5; ++i) guns.push_back(AddGun({-2.0f + i, 2}, 100000));
    Step();
    EXPECT_FALSE(storm->IsWaiting());
    std::vector<EnemyGun*> held = HeldGuns(*storm);
    EXPECT_EQ(held, guns) << "one beam per gun, in the list's order";
    for (EnemyGun* g : guns) EXPECT_EQ(g->CountTarget(), 0) << "the storm claims nothing";
    // In 2.9 s the ticks at 0.5, 1, 1.5, 2 and 2.5 s fall due, five in all, and cost a gun 5 x 15
    // = 75 HP.
    StepSeconds(2.9f);
    for (EnemyGun* g : guns) EXPECT_EQ(g->HP(), 100000 - 5 * 15) << "a tick every 0.5 s";
    StepSeconds(0.2f);
    // The finished beams are still listed as out. They have stopped without going back to the
    // pool, which matters for the count after the second storm.
    for (LockLaserBeam* beam : storm->BeamsOut()) EXPECT_FALSE(beam->isStart) << "three seconds each";
    // The HP is read after the beams have ended rather than computed, so the check below proves
    // that no later damage arrives without fixing what happens at the three-second mark itself.
    const std::vector<int> after = [&] {
        std::vector<int> hp;
        for (EnemyGun* g : guns) hp.push_back(g->HP());
        return hp;
    }();
    StepSeconds(1);
    for (std::size_t i = 0; i < guns.size(); ++i) EXPECT_EQ(guns[i]->HP(), after[i]);
    // Fired anew: a second storm on the guns of now, from the same pool.
    guns[0]->SetHP(0);
    storm->ReFire();
    Step();
    // The five finished beams of the first storm are still out, and four new ones go to the guns
    // left alive: 5 + 4 = 9.
    EXPECT_EQ(qv::PoolManager::Of(world).Find("StormGun")->SpawnedCount("Storm"), 9);
    int running = 0;
    // Counting started beams tells the second storm apart from the finished beams in the same
    // list.
    for (LockLaserBeam* beam : storm->BeamsOut()) running += beam->isStart ? 1 : 0;
    EXPECT_EQ(running, 4);
}

}  // namespace
