// Homing missiles: targets from the wave director, the swerve and the
// steering bounds, the lost-target course, strikes, one explosion per
// impact, the pair launcher's groups by level, the salvo launcher and the
// Striker's idle salvos. Everything stepped frame by frame on the headless
// runtime from a fixed seed.
#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/HommingBullet.h"
#include "game/battle/player/HommingControllers.h"
#include "tests/game/battle/player/PlayerTestKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

// Registers a launcher template under "Player/Gun/". The name must match the gun name in the
// record, and the factory holds its own copies of both arguments.
template <typename Launcher>
void RegisterLauncher(const std::string& name, int numberHomming = 0) {
    qv::Resources::RegisterTemplate("Player/Gun/" + name, [name, numberHomming](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(name, parent);
        auto* launcher = root->AddComponent<Launcher>();
        // Decided at compile time, so launcher types that do not derive from HommingOneShot need
        // no numberHomming member. For those the argument is ignored. The test is also true for
        // HommingOneShot itself.
        if constexpr (std::is_base_of_v<HommingOneShot, Launcher>) launcher->numberHomming = numberHomming;
        return root;
    });
}

class MissileTest : public PlayerBattle {
protected:
    // Builds what a battle with missiles needs: templates for missile, gun, explosions and
    // launchers, the weapon records, and the pool the guns come from. The base set-up comes first,
    // since effects and weaponTable are used here without being created.
    void SetUp() override {
        PlayerBattle::SetUp();
        qv::Resources::RegisterTemplate("Player/Bullet/Missile", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Missile", parent);
            // The sprite sits on a child object, apart from the missile component on the root.
            w.CreateObject("Sprite", &root->transform())->AddComponent<qv::SpriteRenderer>();
            root->AddComponent<HommingBullet>();
            return root;
        });
        qv::Resources::RegisterTemplate("Test/EnemyGun", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Gun", parent);
            // Tagged as an enemy gun, as well as carrying the component.
            root->SetTag("EnemyGun");
            root->AddComponent<EnemyGun>();
            return root;
        });
        for (const char* name : {"collision_rocket1", "collision_rocket2"}) {
            // Copied into a string so that the factory owns its name.
            const std::string n = name;
            qv::Resources::RegisterTemplate("Test/Effects/" + n,
                                            [n](qv::World& w, qv::Transform* parent) { return w.CreateObject(n, parent); });
            // Both explosion kinds go into the effects pool, where Explosions() counts them.
            effects->AddTemplate(name, std::string("Test/Effects/") + name, {.preload = 4, .cap = 64});
        }
        RegisterLauncher<HommingController>("Pairs");
        RegisterLauncher<HommingOneShot>("Salvo", 5);
        RegisterLauncher<BulletSkillStriker5>("Skill", 3);
        // Weapon 1 stays the ship's own probe gun: the launchers are mounted by hand.
        weaponTable->records = {Weapon(1, "GunA", 3), Missiles(11, "Pairs", 3), Missiles(12, "Salvo", 0),
                                Missiles(13, "Skill", 0)};
        // The guns are pooled so that a test can despawn one and get the same instance back for a
        // second life.
        guns = qv::PoolManager::Of(world).CreatePool(EnemyGun::POOL_NAME);
        guns->AddTemplate("Gun", "Test/EnemyGun", {.preload = 4, .cap = 8});
    }
    // Starts from an ordinary weapon record and replaces the prefab and the damage. The prefab
    // must stay "Missile", the name Flying() counts by, and the damage of 30 equals what Launch()
    // passes by hand.
    static PlayerBulletConfigRecord Missiles(int id, std::string name, int linemax) {
        PlayerBulletConfigRecord r = Weapon(id, std::move(name), linemax);
        r.prefab = "Missile";
        r.damage = 30;
        return r;
    }
    // A ship at the bottom of the field and the wave director, made after the
    // ship's start so that no wave is spawned.
    template <typename T = Phoenix>
    T* Battle() {
        T* s = FlyingShip<T>();
        s->transform().SetPosition({0, -3, 0});
        director = world.CreateObject("EnemyRateController")->AddComponent<EnemyRateController>();
        // One frame lets the new director start. The recorded calls are then emptied, so what
        // remains in the record comes from the test itself.
        Step();
        Calls().clear();
        return s;
    }
    // Puts a live gun on the field without a wave. It is started and given HP by hand, then
    // reported to the director, which missiles get their targets from. Battle() must have run
    // first, since it makes the director, and guns have to be added before the missile that should
    // pick them.
    EnemyGun* Gun(qv::Vector3 at, int hp = 1000) {
        qv::GameObject* object = guns->Spawn("Gun", at, 0);
        auto* gun = object->GetComponent<EnemyGun>();
        gun->isStart = true;
        gun->SetHP(hp);
        director->OnAddEnemyGun(gun);
        return gun;
    }
    // Fires one missile without a launcher. The pool is made on the first call if none of that
    // name exists. The bias sets the side of the swerve: 8 goes right and -8 goes left. The other
    // arguments include a maxSpeed of 2, a swerve time of 0.1 s and a damage of 30. The ship must
    // be set, as the missile starts from its position.
    HommingBullet* Launch(float bias, const char* poolName = "Pairs") {
        qv::SpawnPool* pool = qv::PoolManager::Of(world).Find(poolName);
        if (pool == nullptr) {
            pool = qv::PoolManager::Of(world).CreatePool(poolName);
            pool->AddTemplate("Missile", "Player/Bullet/Missile", {.preload = 4, .cap = 24});
        }
        qv::GameObject* m = pool->Spawn("Missile", ship->transform().Position(), 0);
        auto* missile = m->GetComponent<HommingBullet>();
        missile->SetStart(0.9f, 2, bias, 0.1f, 0.8f, poolName, 30);
        return missile;
    }
    // Missiles out of the weapon's pool at this moment. A pool that has not been made yet counts
    // as 0, so this can be asked before the first launch.
    int Flying(const char* weapon) {
        const qv::SpawnPool* pool = qv::PoolManager::Of(world).Find(weapon);
        return pool != nullptr ? pool->SpawnedCount("Missile") : 0;
    }
    // Either explosion kind counts, so tests do not depend on which one an impact shows.
    int Explosions() const { return effects->SpawnedCount("collision_rocket1") + effects->SpawnedCount("collision_rocket2"); }
    // Mounts the weapon through the ship, as the game would, and returns it as the base type;
    // tests cast it to the launcher they expect.
    BaseBulletPlayer* Arm(int id) {
        ship->GetWeapon(*weaponTable->GetRecord(id));
        return ship->dicBullet[id].Get();
    }

    // Set by each test from Battle(), and needed by Launch() and Arm().
    BasePlayer* ship = nullptr;
    // Made in Battle(), after the ship has started.
    EnemyRateController* director = nullptr;
    qv::SpawnPool* guns = nullptr;
};

// A launch raises the chosen gun's counter, so the second missile finds [1, 0] and goes to the gun
// with fewer claims. The strike lowers it again; otherwise later missiles would avoid a gun that
// nothing is flying at.
TEST_F(MissileTest, MissilesShareTheGunsAndAStrikeGivesItsClaimBack) {
    ship = Battle();
    EnemyGun* left = Gun({-2, 3, 0});
    EnemyGun* right = Gun({2, 3, 0});
    HommingBullet* first = Launch(8);
    HommingBullet* second = Launch(-8);
    EXPECT_EQ(first->target.Get(), left) << "counters [0, 0]: the first gun";
    EXPECT_EQ(second->target.Get(), right) << "counters [1, 0]: the second";
    EXPECT_EQ(left->CountTarget(), 1);
    EXPECT_EQ(right->CountTarget(), 1);
    ASSERT_TRUE(runtime.RunUntil([&] { return Flying("Pairs") == 0; }, 240)) << "both strike within 4 s";
    EXPECT_EQ(left->HP(), 1000 - 30);
    EXPECT_EQ(right->HP(), 1000 - 30);
    EXPECT_EQ(left->CountTarget(), 0) << "a strike gives the claim back";
    EXPECT_EQ(right->CountTarget(), 0);
    EXPECT_EQ(Explosions(), 2);
}

// Runs the same flight with both signs of the bias. The gun has 1000 HP and loses 30 a strike, so
// it is still there for the second missile.
TEST_F(MissileTest, SteeringNeverOutrunsMaxSpeedAndTheSwerveOpensToTheBiasSide) {
    ship = Battle();
    Gun({0, 4, 0});
    for (const float bias : {8.0f, -8.0f}) {
        SCOPED_TRACE(bias);
        HommingBullet* missile = Launch(bias);
        const float maxSpeed = missile->maxSpeed;
        EXPECT_FLOAT_EQ(maxSpeed, 2);
        EXPECT_FLOAT_EQ(missile->timeUndefind, 0.1f);
        // Starting from the launch position puts the very first frame under the speed limit too.
        qv::Vector3 last = missile->transform().Position();
        int frames = 0;
        // The movement in x times the bias is positive when both have the same sign, so one test
        // serves both sides: -0.1 x -8 = 0.8 is a move to the correct side.
        bool sideways = true;
        while (missile->isStart && frames < 300) {
            Step();
            ++frames;
            const qv::Vector3 now = missile->transform().Position();
            EXPECT_LE(qv::Vector3::Distance(now, last), maxSpeed + 1e-4f) << "a displacement per frame, at most maxSpeed";
            // During the swerve (the first 0.1 s) the missile moves out to its side.
            if (frames <= 6 && (now.x - last.x) * bias <= 0) sideways = false;
            last = now;
        }
        EXPECT_TRUE(sideways) << "the swerve opens toward the side of the bias";
        // Tells a strike from a run that merely reached the limit of 300 frames.
        EXPECT_FALSE(missile->isStart) << "it struck";
        EXPECT_LT(frames, 300);
    }
}

TEST_F(MissileTest, WithNoGunAMissileFliesAboveTheScreenAndExplodesHarmlessly) {
    ship = Battle();
    HommingBullet* missile = Launch(8);
    EXPECT_EQ(missile->target.Get(), nullptr);
    Step(3);
    EXPECT_GT(missile->transform().Position().x, 0) << "it still swerves";
    // Starts far below the field, so the first reading replaces it.
    float highest = -1e9f;
    ASSERT_TRUE(runtime.RunUntil(
        [&] {
            // Recorded while the missile flies, inside the condition, because once it has stopped
            // it is back in its pool. With a screen height of 1024 the point lies at y = 10.24,
            // and the check asks for more than 9.74.
            highest = std::max(highest, missile->transform().Position().y);
            return !missile->isStart;
        },
        600));
    // The lost-target point is 0.01 x screen height above the centre: above the top edge.
    EXPECT_GT(highest, 0.01f * 1024 - 0.5f);
    EXPECT_EQ(Flying("Pairs"), 0) << "back in its pool";
    EXPECT_EQ(Explosions(), 1);
}

// A pooled gun keeps its address from one life to the next, so a plain pointer would look valid
// again. The target must read as null after the despawn, even though the same object is back in
// play.
TEST_F(MissileTest, AGunLostToSomethingElseIsNeverChasedAgain) {
    ship = Battle();
    EnemyGun* target = Gun({0, 3, 0});
    EnemyGun* other = Gun({3, 3, 0});
    HommingBullet* missile = Launch(8);
    ASSERT_EQ(missile->target.Get(), target);
    // A few frames in, the missile is under way but has not struck yet.
    Step(5);
    // Destroyed by something else, and taken out again at once by a new wave.
    guns->Despawn(&target->gameObject());
    EnemyGun* reused = guns->Spawn("Gun", {-3, 2, 0}, 0)->GetComponent<EnemyGun>();
    ASSERT_EQ(reused, target) << "the pool hands out the same instance";
    reused->isStart = true;
    // The new life gets its own HP, so a wrong strike would show as 970.
    reused->SetHP(1000);
    EXPECT_EQ(missile->target.Get(), nullptr) << "the claim was on the gun's last life";
    ASSERT_TRUE(runtime.RunUntil([&] { return !missile->isStart; }, 600));
    EXPECT_EQ(reused->HP(), 1000) << "the new life is not struck";
    EXPECT_EQ(other->HP(), 1000) << "no other target is picked";
    // The counter is checked as well, since a claim could be taken without a strike ever
    // following.
    EXPECT_EQ(other->CountTarget(), 0);
}

// The gun is 0.1 above the ship, so the first step reaches it. Both ways for a missile to end then
// fall into one step, and the explosion must not be shown twice.
TEST_F(MissileTest, FuelOutAndStrikeInOneStepShowOneExplosion) {
    ship = Battle();
    EnemyGun* gun = Gun({0, -2.9f, 0});
    HommingBullet* missile = Launch(0);
    missile->usesFuel = true;
    missile->fuelAmount = 0.001f;  // runs out in the first step, which also strikes
    Step();
    EXPECT_FALSE(missile->isStart);
    EXPECT_EQ(gun->HP(), 1000 - 30) << "the step the fuel ran out in still strikes";
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(Flying("Pairs"), 0);
}

// There is no gun on the field, so the missile can end early just by burning out, and not by a
// strike.
TEST_F(MissileTest, AReusedMissileStartsWithAFullTank) {
    ship = Battle();
    HommingBullet* missile = Launch(8);
    missile->usesFuel = true;
    missile->fuelAmount = 0.05f;
    // Set after the launch, so the current life keeps its small tank of 0.05. The next launch of
    // this instance is the one that fills up from 0.5.
    missile->fuelAtLaunch = 0.5f;
    ASSERT_TRUE(runtime.RunUntil([&] { return !missile->isStart; }, 20)) << "burnt out";
    HommingBullet* again = Launch(8);
    ASSERT_EQ(again, missile) << "the pool hands out the same missile";
    // Running on the leftover tank, the missile would have stopped already.
    Step(10);
    EXPECT_TRUE(again->isStart) << "a fresh tank, not the last life's empty one";
}

TEST_F(MissileTest, PairGroupsGrowWithTheLevelAndTheTopLevelMarksTheWeaponFull) {
    ship = Battle();
    // 1 << 28 is about 268 million HP, far more than strikes of 30 can use up, so the target lasts
    // through all the cases.
    Gun({0, 4, 0}, 1 << 28);
    auto* launcher = dynamic_cast<HommingController*>(Arm(11));
    ASSERT_NE(launcher, nullptr);
    qv::SpawnPool* pool = qv::PoolManager::Of(world).Find("Pairs");
    ASSERT_NE(pool, nullptr) << "the weapon's pool, named by its record";
    struct Case {
        int pairs;
        bool full;
    };
    // The last case repeats the top level: a raise past linemax 3 must change neither the pair
    // count nor the full mark.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{3, true}}) {
        SCOPED_TRACE(c.pairs);
        EXPECT_EQ(launcher->numberFireInGroup, c.pairs);
        EXPECT_EQ(ship->dicBulletFull.count(11) > 0, c.full);
        // Count launches over two whole cycles, from the start of a group.
        launcher->time = 0;
        launcher->countFire = 0;
        // One cycle lasts (pairs + 1) x 0.5 s: the pairs 0.5 s apart, then
        // the rest. Each frame's launches are counted and put back at once.
        int launched = 0;
        // 60 x (pairs + 1) frames are two cycles. With three pairs that is 240 frames, or 4 s, and
        // a cycle lasts 2 s.
        for (int frame = 0; frame < 60 * (c.pairs + 1); ++frame) {
            Step();
            launched += pool->SpawnedCount("Missile");
            // Returned at once so that a missile is not counted again in the next frame and the
            // pool does not fill up to its cap.
            pool->DespawnAll();
        }
        // Two missiles a pair over two groups give 4, 8 and 12 for one, two and three pairs.
        EXPECT_EQ(launched, 2 * c.pairs * 2) << "pairs per group, two groups";
        // Raises the weapon for the next case, so the order of the cases matters.
        launcher->InCreaseBullet();
    }
}

// The delay is bracketed from both sides: nothing at 1.95 s, and the salvo is out at 2.05 s.
TEST_F(MissileTest, ASalvoComesTwoSecondsAfterMountingAndAfterEachRefire) {
    ship = Battle();
    Gun({0, 4, 0}, 1 << 28);
    auto* launcher = dynamic_cast<HommingOneShot*>(Arm(12));
    ASSERT_NE(launcher, nullptr);
    EXPECT_TRUE(ship->dicBulletFull[12]) << "nothing to raise";
    StepSeconds(1.95f);
    EXPECT_EQ(Flying("Salvo"), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Flying("Salvo"), 5) << "numberHomming missiles";
    // Cleared so that the ten missiles counted later belong to the two refires alone.
    qv::PoolManager::Of(world).Find("Salvo")->DespawnAll();
    // Two refires in a row must queue two salvos; the second does not replace the first or restart
    // its wait.
    launcher->ReFire();
    launcher->ReFire();
    EXPECT_EQ(launcher->PendingSalvos(), 2);
    StepSeconds(1.95f);
    EXPECT_EQ(Flying("Salvo"), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Flying("Salvo"), 10) << "both waiting salvos";
}

// The idle timer adds one fixed step (0.02 s) a frame, so at 60 frames a
// second its 2 s idle period is 100 frames; each salvo follows 2 s later.
TEST_F(MissileTest, AStrikerStandingStillLaunchesASalvoTwoSecondsAfterEachIdlePeriod) {
    // The ship has to be a Striker, because on another ship this skill stays silent.
    auto* striker = Battle<Striker>();
    ship = striker;
    Gun({0, 4, 0}, 1 << 28);
    auto* skill = dynamic_cast<BulletSkillStriker5*>(Arm(13));
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(ship->dicBulletFull.count(13), 0u) << "the skill is never marked full";
    // A move, then standing still from frame 0.
    ship->transform().SetPosition({0.5f, -3, 0});
    Step();
    // The launch times in seconds, one entry per salvo however many missiles it holds.
    std::vector<float> launches;
    int before = 0;
    // Nine seconds, enough for the three expected salvos. The move at frame 390 (6.5 s) comes
    // after the third idle period ends at 5 s and before its salvo at 7 s. It also cuts off a
    // fourth period, due at frame 400, and a salvo from the period after that would fall beyond
    // the loop.
    for (int frame = 1; frame <= 9 * 60; ++frame) {
        // Moving after the third idle period cancels nothing already waiting.
        if (frame == 390) ship->transform().SetPosition({-1, -3, 0});
        before = Flying("Skill");
        Step();
        if (Flying("Skill") > before) launches.push_back(static_cast<float>(frame) / 60.0f);
        // Emptying the pool in each frame makes the next salvo show up as a rise from 0.
        qv::PoolManager::Of(world).Find("Skill")->DespawnAll();
    }
    ASSERT_EQ(launches.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // A frame adds 0.02 s to the idle timer, which makes 1.2 s of idle time per real second.
        // The periods therefore end at about 1.67, 3.33 and 5 s, and the salvos come at 3.67, 5.33
        // and 7 s.
        const float idle = 2.0f * static_cast<float>(i + 1) / (qv::Time::FixedDeltaTime() * 60.0f);
        EXPECT_NEAR(launches[i], idle + 2.0f, 0.1f) << i;
    }
}

// A Striker standing still for these 8 s would have launched three salvos, so a count of 0 is down
// to the ship and not to a short wait.
TEST_F(MissileTest, TheSkillOnAnotherShipNeverFires) {
    ship = Battle<Phoenix>();
    Gun({0, 4, 0}, 1 << 28);
    Arm(13);
    StepSeconds(8);
    EXPECT_EQ(Flying("Skill"), 0);
}

}  // namespace
