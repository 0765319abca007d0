// The particle-stream guns, stepped frame by frame: strikes turned into
// damage (the medal bonus, several strikes in one report, a gun before its
// ship), and the levels of the pair, single and Phoenix streams.
#include "game/battle/player/ParticleGuns.h"
#include "tests/game/battle/player/WeaponTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

// A stream straight up from a point, one particle per emission, fast enough
// to reach anything in the field within a few steps. Silent until armed.
qv::ParticleSystem* StreamSystem(qv::World& w, const char* name, qv::Transform* parent, int capacity) {
    // Builds the bare particle system that the three stream guns share. Angle and radius 0 keep
    // the particles on one line, so a test knows exactly what they hit.
    qv::GameObject* object = w.CreateObject(name, parent);
    auto* p = object->AddComponent<qv::ParticleSystem>();
    p->playOnAwake = false;
    // In world space, particles already in flight do not follow the gun when it moves.
    p->simulationSpace = qv::ParticleSpace::World;
    p->shape.angle = 0;
    p->shape.radius = 0;
    p->startSpeed = 20;
    p->startSize = 0.1f;
    // With a speed of 20 and one second of life, a particle gets 20 units far. At 60 frames a
    // second it covers a third of a unit per frame.
    p->startLifetime = 1;
    p->maxParticles = capacity;
    // No steady flow, so particles come from explicit Emit calls unless a gun sets a rate of its
    // own.
    p->emission.rateOverTime = 0;
    p->collision.enabled = true;
    // A mask with a single bit: particles strike just what is on the enemy layer.
    p->collision.layerMask = 1u << ENEMY_LAYER;
    return p;
}

// The bullet component sits on the same object as its particle system and has to be given the
// pointer, because arming the stream plays the system through it.
ParticleBullet* StreamBullet(qv::World& w, const char* name, qv::Transform* parent, int capacity = 20) {
    qv::ParticleSystem* p = StreamSystem(w, name, parent, capacity);
    auto* bullet = p->gameObject().AddComponent<ParticleBullet>();
    bullet->particleSystem_ = p;
    return bullet;
}

// Adds the controller to the same object too, so system, bullet and controller share one
// transform.
ParticleBulletController* StreamGun(qv::World& w, const char* name, qv::Transform* parent) {
    ParticleBullet* bullet = StreamBullet(w, name, parent);
    auto* gun = bullet->gameObject().AddComponent<ParticleBulletController>();
    gun->particleBullet = bullet;
    return gun;
}

// Fixture with the three stream weapons. Unlike in the laser tests, the ship is already flying
// when a test begins.
class ParticleStreamTest : public WeaponBattle {
protected:
    void SetUp() override {
        WeaponBattle::SetUp();
        qv::Resources::RegisterTemplate("Player/Gun/Pairs", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Pairs", parent);
            auto* gun = root->AddComponent<BulletLineParticle>();
            // Three guns a side, one pair for each level up to linemax 3, so a raise has a pair to
            // switch on.
            for (int i = 0; i < 3; ++i) {
                gun->left_guns.push_back(StreamGun(w, "Left", &root->transform()));
                gun->right_guns.push_back(StreamGun(w, "Right", &root->transform()));
            }
            return root;
        });
        qv::Resources::RegisterTemplate("Player/Gun/Single", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Single", parent);
            auto* gun = root->AddComponent<BulletLineParticleOne>();
            gun->particleBullet = StreamBullet(w, "Stream", &root->transform(), 20);
            // The gun and its bullet must point at the same system, or a raise would change the
            // rate of a stream that is not the one firing.
            gun->particleSystem = gun->particleBullet->particleSystem_;
            return root;
        });
        qv::Resources::RegisterTemplate("Player/Gun/Twin", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Twin", parent);
            auto* gun = root->AddComponent<Phoenix_1>();
            gun->left_gun = StreamGun(w, "Left", &root->transform());
            gun->right_gun = StreamGun(w, "Right", &root->transform());
            return root;
        });
        // The numbers are linemax: three pairs, four levels for the single stream, and one for the
        // twin, which leaves it nothing to raise.
        weaponTable->records = {Record(1, "Pairs", 3), Record(2, "Single", 4), Record(3, "Twin", 1)};
        ship = FlyingShip();
    }
    Phoenix* ship = nullptr;
};

// A medal value of 0 leaves the damage alone, while 4 turns 10 into 12 and even 1 turns 1 into 2.
TEST_F(ParticleStreamTest, AStreamsDamagePerStrikeCarriesTheMedalBonus) {
    struct Case {
        int damage, medalATK, expected;
    };
    for (const Case c : {Case{10, 4, 12}, Case{10, 0, 10}, Case{7, 10, 10}, Case{1, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.damage << " with " << c.medalATK);
        // Set before Settup, which works out the damage per strike; a later change would not reach
        // a stream already armed here.
        host->medalATK = c.medalATK;
        ParticleBullet* stream = StreamBullet(world, "Stream", nullptr);
        stream->Settup(10, c.damage);
        EXPECT_EQ(stream->damge, c.expected);
        // The first argument of Settup is the starting size of the buffer for strike events.
        EXPECT_EQ(stream->collisionEvents.size(), 10u);
        EXPECT_TRUE(stream->particleSystem_->IsPlaying()) << "armed streams play";
    }
}

TEST_F(ParticleStreamTest, EveryStrikeInOneReportCostsTheGunOneDamage) {
    EnemyGun* gun = AddGun({0, 2}, 1000);
    ParticleBullet* stream = StreamBullet(world, "Stream", nullptr);
    // Half a unit below the gun's position, so the particles arrive within the three frames
    // stepped below.
    stream->transform().SetPosition({0, 1.5f, 0});
    // A buffer of one entry on purpose, smaller than the three strikes to come. If the extra ones
    // were dropped, the gun would lose 7 instead of 21.
    stream->Settup(1, 7);
    Step();
    // Three particles leave together and strike in the same step; the
    // one-entry buffer grows to hold them all.
    stream->particleSystem_->Emit(3);
    Step(3);
    EXPECT_EQ(gun->HP(), 1000 - 3 * 7);
    EXPECT_GE(stream->collisionEvents.size(), 3u);
    EXPECT_EQ(stream->particleSystem_->ParticleCount(), 0) << "struck particles die";
}

// Two setups run side by side: an object with both gun and ship at x = -1, and a ship alone at x =
// 1.
TEST_F(ParticleStreamTest, AnObjectThatIsGunAndShipTakesTheStrikesOnItsGunAndAShipAloneOnItsHull) {
    // The gun and the ship on one object: only the gun pays.
    EnemyGun* gun = AddGun({-1, 2}, 1000);
    auto* both = gun->gameObject().AddComponent<EnemyController>();
    both->isStart = true;
    both->SetHP(500);
    // A ship with no gun on it pays itself.
    qv::GameObject* hull = world.CreateObject("Hull");
    // The layer and the collider are both needed; without either, the stream would pass through
    // the hull.
    hull->SetLayer(ENEMY_LAYER);
    hull->transform().SetPosition({1, 2, 0});
    hull->AddComponent<qv::BoxCollider2D>()->SetSize({1, 0.5f});
    auto* ship = hull->AddComponent<EnemyController>();
    ship->isStart = true;
    ship->SetHP(500);
    // One armed stream straight below each target, sending two particles of 5 damage.
    for (float x : {-1.0f, 1.0f}) {
        ParticleBullet* stream = StreamBullet(world, "Stream", nullptr);
        stream->transform().SetPosition({x, 0, 0});
        stream->Settup(10, 5);
        Step();
        stream->particleSystem_->Emit(2);
    }
    // Ten frames carry a particle about 3.3 units, well past the targets 2 units above.
    Step(10);
    EXPECT_EQ(gun->HP(), 1000 - 2 * 5);
    EXPECT_EQ(both->HP(), 500);
    EXPECT_EQ(ship->HP(), 500 - 2 * 5);
}

TEST_F(ParticleStreamTest, APairGunFiresOneMorePairPerLevelAndIsFullOnTheSecondRaise) {
    ship->GetWeapon(*weaponTable->GetRecord(1));
    auto* gun = dynamic_cast<BulletLineParticle*>(ship->dicBullet[1].Get());
    ASSERT_NE(gun, nullptr);
    // Both lists begin with the state before the first raise, so entry i belongs to i raises.
    std::vector<int> pairs{gun->FiringPairs()};
    std::vector<bool> full{ship->dicBulletFull.count(1) > 0};
    // Three raises with room for two: the last one must leave the three pairs and the full mark as
    // they are.
    for (int raise = 0; raise < 3; ++raise) {
        gun->InCreaseBullet();
        pairs.push_back(gun->FiringPairs());
        full.push_back(ship->dicBulletFull.count(1) > 0);
    }
    EXPECT_EQ(pairs, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(full, (std::vector<bool>{false, false, true, true}));
}

// The cap has to grow along with the rate. With a lifetime of one second, 80 particles a second
// under a cap of 20 would show no more than 20.
TEST_F(ParticleStreamTest, ASingleStreamEmitsItsLevelTimesItsTemplateRate) {
    ship->GetWeapon(*weaponTable->GetRecord(2));
    auto* gun = dynamic_cast<BulletLineParticleOne*>(ship->dicBullet[2].Get());
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->defaultMaxparticle, 20);
    std::vector<float> rates{gun->particleSystem->emission.rateOverTime};
    std::vector<int> caps{gun->particleSystem->maxParticles};
    std::vector<bool> full{ship->dicBulletFull.count(2) > 0};
    // The level goes from 1 to 4 on the first three raises, which gives 20, 40, 60 and 80. The
    // fourth raise is past linemax and changes nothing.
    for (int raise = 0; raise < 4; ++raise) {
        gun->InCreaseBullet();
        rates.push_back(gun->particleSystem->emission.rateOverTime);
        caps.push_back(gun->particleSystem->maxParticles);
        full.push_back(ship->dicBulletFull.count(2) > 0);
    }
    EXPECT_EQ(rates, (std::vector<float>{20, 40, 60, 80, 80}));
    EXPECT_EQ(caps, (std::vector<int>{20, 40, 60, 80, 80}));
    EXPECT_EQ(full, (std::vector<bool>{false, false, false, true, true}));
    // What the level means on screen: about L x 20 particles a second.
    StepSeconds(0.5f);
    // At level 4, half a second of 80 particles a second gives 40. None has expired yet, as they
    // live for one second.
    EXPECT_NEAR(gun->particleSystem->ParticleCount(), 40, 3);
}

// Both sides must play as soon as the weapon is mounted, and with linemax 1 it is full without a
// raise.
TEST_F(ParticleStreamTest, ThePhoenixStreamsBothFireAndAreFullAtOnce) {
    ship->GetWeapon(*weaponTable->GetRecord(3));
    auto* gun = dynamic_cast<Phoenix_1*>(ship->dicBullet[3].Get());
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(ship->dicBulletFull[3]);
    EXPECT_TRUE(gun->left_gun->particleBullet->particleSystem_->IsPlaying());
    EXPECT_TRUE(gun->right_gun->particleBullet->particleSystem_->IsPlaying());
}

}  // namespace
