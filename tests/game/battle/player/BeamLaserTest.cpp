// The beam lasers, stepped frame by frame: the damage tick every half second
// of contact and the first enemy on the ray, the beam layer, the Corsair's
// charge beam (growth while still, off on a move, damage by charge and
// medals), the four-second burst beam, the widening beam's levels and the
// fanned thin beams.
#include <cmath>

#include "game/battle/player/BulletLazer.h"
#include "game/battle/player/LineLazer.h"
#include "tests/game/battle/player/WeaponTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

template <typename T>
void RegisterBeamWeapon(const std::string& name) {
    qv::Resources::RegisterTemplate("Player/Gun/" + name, [name](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(name, parent);
        auto* beam = root->AddComponent<T>();
        beam->lineRenderer = root->AddComponent<qv::LineRenderer>();
        if constexpr (std::is_same_v<T, BulletLazerLine>) {
            qv::GameObject* hit = w.CreateObject("Hit", &root->transform());
            beam->particalEffect_1 = w.CreateObject("Spark1", &hit->transform())->AddComponent<qv::ParticleSystem>();
            beam->particalEffect_2 = w.CreateObject("Spark2", &hit->transform())->AddComponent<qv::ParticleSystem>();
            beam->effectCollision = &hit->transform();
        }
        return root;
    });
}

class BeamLaserTest : public WeaponBattle {
protected:
    void SetUp() override {
        WeaponBattle::SetUp();
        RegisterBeamWeapon<BulletLazerLine>("Charge");
        RegisterBeamWeapon<BulletLazerRandom4>("Burst");
        RegisterBeamWeapon<TrinityLazerLine>("Widening");
        qv::Resources::RegisterTemplate("Player/Gun/Fan", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Fan", parent);
            auto* weapon = root->AddComponent<BulletLazerNLine>();
            weapon->numberLazer = 2;
            weapon->indexOgin = 1;
            weapon->angle = 0.5f;
            return root;
        });
        qv::Resources::RegisterTemplate("Player/Bullet/Thin", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Thin", parent);
            root->AddComponent<LineLazer>()->lineRenderer = root->AddComponent<qv::LineRenderer>();
            return root;
        });
        weaponTable->records = {Record(1, "Charge", 5), Record(2, "Burst", 0), Record(3, "Widening", 3),
                                Record(4, "Fan", 1, "Thin", 14)};
    }

    template <typename Ship = Phoenix>
    Ship* Fly() {
        Ship* ship = FlyingShip<Ship>();
        SpreadMounts(*ship);
        Step();
        return ship;
    }

    qv::Vector3 MainMount(const BasePlayer& ship) const { return ship.lsPosGun[0]->Position(); }

    // Seconds of fixed steps from now until `gun` loses hit points, stepping
    // frame by frame for at most `limit` seconds; -1 if it never does.
    float SecondsToNextHit(EnemyGun* gun, float limit) {
        const int before = gun->HP();
        const double start = world.Time().fixedTime;
        for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
            Step();
            if (gun->HP() != before) return static_cast<float>(world.Time().fixedTime - start);
        }
        return -1;
    }
};

TEST_F(BeamLaserTest, ABeamTicksJustAfterHalfASecondOfContactAndEveryHalfSecondAfter) {
    Phoenix* ship = Fly();
    const qv::Vector3 mount = MainMount(*ship);
    EnemyGun* gun = AddGun({mount.x, mount.y + 4}, 1000);
    Arm<TrinityLazerLine>(*ship, *weaponTable->GetRecord(3));
    // Contact counts in fixed steps of 0.02 s: the tick comes on the step
    // that takes the count past 0.5 (25 or 26 steps, as the float sum falls).
    const float first = SecondsToNextHit(gun, 2);
    EXPECT_GE(first, 0.5f - 1e-4f) << "half a second of contact first";
    EXPECT_LE(first, 0.52f + 1e-4f);
    EXPECT_EQ(gun->HP(), 990) << "one tick of damage 10 at level 1";
    for (int tick = 0; tick < 3; ++tick) {
        const float gap = SecondsToNextHit(gun, 2);
        EXPECT_GE(gap, 0.5f - 1e-4f);
        EXPECT_LE(gap, 0.52f + 1e-4f);
    }
    EXPECT_EQ(gun->HP(), 960);
}

TEST_F(BeamLaserTest, TheBeamStopsAtTheFirstEnemyOnItsRayAndSparesTheOneBehind) {
    Phoenix* ship = Fly();
    const qv::Vector3 mount = MainMount(*ship);
    EnemyGun* behind = AddGun({mount.x, mount.y + 6}, 1000);
    EnemyGun* first = AddGun({mount.x, mount.y + 3}, 1000);
    EnemyGun* aside = AddGun({mount.x + 2, mount.y + 2}, 1000);
    auto* beam = Arm<TrinityLazerLine>(*ship, *weaponTable->GetRecord(3));
    StepSeconds(2);
    EXPECT_LT(first->HP(), 1000);
    EXPECT_EQ(behind->HP(), 1000);
    EXPECT_EQ(aside->HP(), 1000);
    // The beam ends at the near gun's edge, where the hit effect shows.
    EXPECT_NEAR(beam->BeamEnd().y, mount.y + 3 - 0.3f, 0.02f);
    EXPECT_NEAR(beam->BeamEnd().x, mount.x, 1e-4);
    ASSERT_NE(beam->effectCollision.Get(), nullptr);
    EXPECT_TRUE(beam->effectCollision->gameObject().ActiveSelf());
    EXPECT_NEAR(beam->effectCollision->Position().y, beam->BeamEnd().y, 1e-4);
}

TEST_F(BeamLaserTest, ABeamThatTouchesNothingDealsNothingAndReachesTheTopOfTheField) {
    Phoenix* ship = Fly();
    const qv::Vector3 mount = MainMount(*ship);
    EnemyGun* aside = AddGun({mount.x + 1.5f, mount.y + 3}, 1000);
    // An enemy off the beam layer is never hit, even straight above.
    EnemyGun* offLayer = AddGun({mount.x, mount.y + 2}, 1000);
    offLayer->gameObject().SetLayer(0);
    auto* beam = Arm<TrinityLazerLine>(*ship, *weaponTable->GetRecord(3));
    StepSeconds(3);
    EXPECT_EQ(aside->HP(), 1000);
    EXPECT_EQ(offLayer->HP(), 1000);
    EXPECT_NEAR(beam->BeamEnd().y, mount.y + 10.24f, 1e-3) << "0.01 x the screen height";
    EXPECT_FALSE(beam->effectCollision->gameObject().ActiveSelf());
}

TEST_F(BeamLaserTest, ABeamGoesDarkWithItsWeaponAndComesBackWithIt) {
    Phoenix* ship = Fly();
    const qv::Vector3 mount = MainMount(*ship);
    EnemyGun* gun = AddGun({mount.x, mount.y + 3}, 1000);
    auto* beam = Arm<TrinityLazerLine>(*ship, *weaponTable->GetRecord(3));
    StepSeconds(0.6f);
    ASSERT_LT(gun->HP(), 1000);
    ASSERT_TRUE(beam->effectCollision->gameObject().ActiveSelf());
    // The weapons are put away while the ship waits for the revive decision:
    // the hit effect, which lives outside the weapon, goes dark with it.
    beam->gameObject().SetActive(false);
    EXPECT_FALSE(beam->effectCollision->gameObject().ActiveSelf());
    const int before = gun->HP();
    StepSeconds(2);
    EXPECT_EQ(gun->HP(), before) << "no ticks while put away";
    beam->gameObject().SetActive(true);
    StepSeconds(0.6f);
    EXPECT_LT(gun->HP(), before);
    EXPECT_TRUE(beam->effectCollision->gameObject().ActiveSelf());
}

TEST_F(BeamLaserTest, TheChargeBeamGrowsWhileTheShipStandsStillAndGoesOffWhenItMoves) {
    Corsair* ship = Fly<Corsair>();
    std::vector<int> raised;
    ship->OnMovePlayer.Subscribe([&raised](int index) { raised.push_back(index); });
    auto* beam = Arm<BulletLazerLine>(*ship, *weaponTable->GetRecord(1));
    EXPECT_TRUE(ship->dicBulletFull[1]) << "its level comes from standing still";
    // A move: dark at once.
    ship->transform().SetPosition(ship->transform().Position() + qv::Vector3{0.3f, 0, 0});
    Step();
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), 0);
    EXPECT_EQ(beam->indexWidth, 0);
    EXPECT_FLOAT_EQ(beam->BeamEnd().y, beam->BeamStart().y) << "collapsed onto the mount";
    // Standing still: each idle period raises the charge by one, up to linemax 5,
    // in the frame the ship's idle timer raises it.
    std::vector<int> charges;
    bool onWithItsPeriod = true;
    for (int frame = 0; frame < 600 && raised.back() < 8; ++frame) {
        const std::size_t before = raised.size();
        Step();
        if (raised.size() == before) continue;
        charges.push_back(beam->indexWidth);
        if (raised.back() == 1) onWithItsPeriod = ship->time > ship->timeRateIncreaseLazer;
    }
    EXPECT_EQ(charges, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 5, 5}));
    EXPECT_TRUE(onWithItsPeriod) << "charge 1 once the ship has been still for one idle period";
    EXPECT_NEAR(beam->lineRenderer->StartWidth(), 0.1f * 5, 1e-5) << "five steps of width";
    const qv::Vector3 mount = MainMount(*ship);
    EXPECT_NEAR(beam->BeamEnd().y, mount.y + 10.24f, 1e-3) << "shining up the whole field";
    // Moving again switches it off in that frame.
    ship->transform().SetPosition(ship->transform().Position() + qv::Vector3{-0.3f, 0, 0});
    Step();
    EXPECT_EQ(beam->indexWidth, 0);
    EXPECT_FLOAT_EQ(beam->BeamEnd().y, beam->BeamStart().y);
}

TEST_F(BeamLaserTest, TheChargeBeamsTickIsItsChargeTimesTheDamageWithTheMedalBonus) {
    Corsair* ship = Fly<Corsair>();
    const qv::Vector3 mount = MainMount(*ship);
    EnemyGun* gun = AddGun({mount.x, mount.y + 3}, 1000);
    auto* beam = Arm<BulletLazerLine>(*ship, *weaponTable->GetRecord(1));
    // The charge is held at 3 by hand: the ship's own idle timer stops talking to the beam.
    ship->OnMovePlayer.Clear();
    beam->OnPlayerMove(3);
    struct Case {
        int medalATK;
        int expected;
    };
    for (const Case c : {Case{4, 36}, Case{0, 30}}) {
        SCOPED_TRACE(c.medalATK);
        host->medalATK = c.medalATK;
        EXPECT_EQ(beam->TickDamage(), c.expected);
        const int before = gun->HP();
        ASSERT_GT(SecondsToNextHit(gun, 1), 0);
        EXPECT_EQ(before - gun->HP(), c.expected);
    }
}

TEST_F(BeamLaserTest, TheBurstBeamShinesFourSecondsAfterMountingAndAgainOnEachRefire) {
    Phoenix* ship = Fly();
    auto* beam = Arm<BulletLazerRandom4>(*ship, *weaponTable->GetRecord(2));
    EXPECT_TRUE(ship->dicBulletFull[2]);
    auto shining = [&] { return beam->isStart && beam->BeamEnd().y > beam->BeamStart().y + 1; };
    StepSeconds(3.9f);
    EXPECT_TRUE(shining());
    StepSeconds(0.2f);
    EXPECT_FALSE(shining()) << "dark 4 s after it was mounted";
    StepSeconds(2);
    EXPECT_FALSE(shining());
    beam->ReFire();
    StepSeconds(3);
    EXPECT_TRUE(shining());
    // Fired again while still shining: a fresh 4 s from now.
    beam->ReFire();
    StepSeconds(3.9f);
    EXPECT_TRUE(shining());
    StepSeconds(0.2f);
    EXPECT_FALSE(shining());
}

TEST_F(BeamLaserTest, TheWideningBeamIsFullOnTheRaiseToItsTopAndStopsOneAbove) {
    Phoenix* ship = Fly();
    auto* beam = Arm<TrinityLazerLine>(*ship, *weaponTable->GetRecord(3));
    EXPECT_EQ(beam->indexWidth, 1);
    std::vector<int> widths;
    std::vector<bool> full;
    for (int raise = 0; raise < 4; ++raise) {
        beam->InCreaseBullet();
        widths.push_back(beam->indexWidth);
        full.push_back(ship->dicBulletFull.count(3) > 0);
    }
    EXPECT_EQ(widths, (std::vector<int>{2, 3, 4, 4}));
    EXPECT_EQ(full, (std::vector<bool>{false, true, true, true}));
    EXPECT_NEAR(beam->lineRenderer->StartWidth(), 0.4f, 1e-5);
}

TEST_F(BeamLaserTest, TheFannedBeamsLeanOutwardFromTheWingMountsAndHitAlongTheirTilt) {
    Phoenix* ship = Fly();
    auto* weapon = Arm<BulletLazerNLine>(*ship, *weaponTable->GetRecord(4));
    ASSERT_EQ(weapon->lazers.size(), 2u);
    EXPECT_TRUE(ship->dicBulletFull[4]);
    Step(2);
    const qv::Vector3 left = ship->lsPosGun[1]->Position(), right = ship->lsPosGun[2]->Position();
    LineLazer* a = weapon->lazers[0].Get();
    LineLazer* b = weapon->lazers[1].Get();
    EXPECT_NEAR(a->BeamEnd().x, left.x - 0.5f, 1e-4);
    EXPECT_NEAR(b->BeamEnd().x, right.x + 0.5f, 1e-4);
    EXPECT_NEAR(a->BeamEnd().y, left.y + 10.24f, 1e-3);
    // A gun on the right beam's tilted line, halfway up, takes its ticks (the record's damage, no bonus).
    host->medalATK = 10;
    EnemyGun* gun = AddGun({right.x + 0.25f, right.y + 5.12f}, 100);
    StepSeconds(1.1f);
    EXPECT_EQ(gun->HP(), 100 - 2 * 14);
    EXPECT_NEAR(b->BeamEnd().x, right.x + 0.5f * (b->BeamEnd().y - right.y) / 10.24f, 1e-3) << "the end lies on the ray";
}

TEST_F(BeamLaserTest, ASweepingBeamRunsBetweenItsOffsetAndStraightUp) {
    struct Case {
        float origin;
    };
    for (const Case c : {Case{0.5f}, Case{-0.5f}}) {
        SCOPED_TRACE(c.origin);
        LineLazer& beam = *world.CreateObject("Sweep")->AddComponent<LineLazer>();
        beam.angle = beam.ogrinAngle = c.origin;
        beam.speed = 1;
        float lowest = 1e9f, highest = -1e9f;
        for (int step = 0; step < 200; ++step) {
            beam.ChangeAngle(0.02f);
            lowest = std::min(lowest, beam.angle);
            highest = std::max(highest, beam.angle);
        }
        EXPECT_NEAR(lowest, std::min(0.0f, c.origin), 1e-5);
        EXPECT_NEAR(highest, std::max(0.0f, c.origin), 1e-5);
    }
}

}  // namespace
