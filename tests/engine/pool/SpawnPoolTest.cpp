// Taking instances out of a pool and putting them back.
#include <gtest/gtest.h>

#include "engine/pool/PooledRef.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

#include "tests/engine/pool/PoolFixture.h"

using namespace qv;
using qv::test::PoolProbe;
using qv::test::PoolTest;

// Follows an instance through its lives: built ahead and parked inactive under the pool, taken
// with Spawn, returned with Despawn, and taken again as the same object. The probes write each
// callback to the fixture's journal, so tests clear it after setup and compare the exact order.
// Many tests preload a single instance, so that the next take must hand back the same address and
// anything left from its last life would show. Others fill a pool to its cap, where a take reuses
// the oldest instance out.
TEST_F(PoolTest, PreloadCreatesInactiveInstancesUnderThePoolThatHaveWoken) {
    SpawnPool* pool = MakePool("BulletPool", "Test/Bullet", {3, 0});
    Transform& home = pool->transform();
    ASSERT_EQ(home.ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(home.GetChild(i)->gameObject().ActiveSelf());
        EXPECT_FALSE(pool->IsSpawned(&home.GetChild(i)->gameObject()));
    }
    EXPECT_EQ(pool->DespawnedCount("T"), 3);
    EXPECT_EQ(pool->SpawnedCount("T"), 0);
    // Woken when built, then put to sleep: Awake-time work is done before the battle.
    const std::vector<std::string> once = {"bullet.Awake",  "bullet.OnEnable",  "glow.Awake",
                                           "glow.OnEnable", "bullet.OnDisable", "glow.OnDisable"};
    std::vector<std::string> expected;
    // The six entries repeat as a block, so each instance is woken and put to sleep before the
    // next is built. Neither OnSpawned nor OnDespawned appears, since preloading is not a take.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(journal, expected);
}

TEST_F(PoolTest, TakeAndReturnRunTheirCallbacksInOrder) {
    SpawnPool* pool = MakePool("BulletPool", "Test/Bullet", {1, 0});
    // Drops the entries of the preload, so that only the take is compared.
    journal.clear();
    GameObject* bullet = pool->Spawn("T", {2, 3, 0}, 45);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"bullet.OnEnable", "glow.OnEnable", "bullet.OnSpawned",
                                                 "glow.OnSpawned"}));
    EXPECT_TRUE(bullet->ActiveInHierarchy());
    // No parent was given, so the instance leaves the pool's transform and becomes a root object.
    EXPECT_EQ(bullet->transform().Parent(), nullptr);
    EXPECT_EQ(bullet->transform().Position(), (Vector3{2, 3, 0}));
    EXPECT_EQ(bullet->transform().RotationZ(), 45);
    EXPECT_TRUE(pool->IsSpawned(bullet));

    journal.clear();
    EXPECT_TRUE(pool->Despawn(bullet));
    // OnDespawned comes before OnDisable, so a component hears of its return while it is still
    // enabled. In both steps the root goes before its child.
    EXPECT_EQ(journal, (std::vector<std::string>{"bullet.OnDespawned", "glow.OnDespawned", "bullet.OnDisable",
                                                 "glow.OnDisable"}));
    EXPECT_FALSE(bullet->ActiveSelf());
    EXPECT_EQ(bullet->transform().Parent(), &pool->transform());
    EXPECT_FALSE(pool->IsSpawned(bullet));
}

TEST_F(PoolTest, ASpawnWithoutAPositionUsesTheTemplatesOwnPoseUnderTheParent) {
    SpawnPool* pool = MakePool("BulletPool", "Test/Bullet", {1, 0});
    GameObject* gun = world.CreateObject("Gun");
    gun->transform().SetPosition({10, 0, 0});
    GameObject* bullet = pool->Spawn("T", {-4, -4, 0}, 90);
    // Together with the rotation of 90 above, this leaves a pose unlike the template's, which the
    // next take has to replace.
    bullet->transform().SetLocalPosition({7, 7, 0});
    pool->Despawn(bullet);
    ASSERT_EQ(pool->Spawn("T", &gun->transform()), bullet);
    EXPECT_EQ(bullet->transform().Parent(), &gun->transform());
    // This is the local pose the template sets on its root, now relative to the gun: with the gun
    // at x = 10 the bullet stands at (10, 0.5, 0) in the world.
    EXPECT_EQ(bullet->transform().LocalPosition(), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(bullet->transform().LocalRotationZ(), 0);
}

TEST_F(PoolTest, AtTheCapTheOldestInstanceOutIsReturnedAndReused) {
    SpawnPool* pool = MakePool("BulletPool", "Test/Bullet", {2, 3});
    GameObject* a = pool->Spawn("T");
    GameObject* b = pool->Spawn("T");
    GameObject* c = pool->Spawn("T");  // past the preload, below the cap: a new instance
    // Both preloaded instances are out and the third was built for its taker, so nothing is parked
    // under the pool.
    EXPECT_EQ(pool->transform().ChildCount(), 0);
    EXPECT_EQ(pool->SpawnedCount("T"), 3);
    // Returning b and taking it again moves it to the back of the order: a, b, c becomes a, c, b,
    // which leaves a as the oldest.
    pool->Despawn(b);
    GameObject* b2 = pool->Spawn("T");
    EXPECT_EQ(b2, b) << "a waiting instance comes before reuse";

    journal.clear();
    GameObject* d = pool->Spawn("T");
    EXPECT_EQ(d, a) << "the oldest out is reused";
    // Reuse is a full return followed by a full take, so cleanup in OnDespawned and OnDisable runs
    // here just as in a plain Despawn.
    EXPECT_EQ(journal, (std::vector<std::string>{"bullet.OnDespawned", "glow.OnDespawned", "bullet.OnDisable",
                                                 "glow.OnDisable", "bullet.OnEnable", "glow.OnEnable",
                                                 "bullet.OnSpawned", "glow.OnSpawned"}));
    // Each reuse moves the instance to the back: after a the order is c, b, a, so c comes next,
    // then b, which ends at a, c, b.
    EXPECT_EQ(pool->Spawn("T"), c);
    EXPECT_EQ(pool->Spawn("T"), b);
    EXPECT_EQ(pool->SpawnedInstances("T"), (std::vector<GameObject*>{a, c, b}));
    EXPECT_EQ(pool->SpawnedCount("T") + pool->DespawnedCount("T"), 3) << "never more than the cap";
}

TEST_F(PoolTest, ATakenInstanceIsResetByItsTakeCallbackAndPooledRefsToItsLastLifeReadNull) {
    SpawnPool* pool = MakePool("BulletPool", "Test/Bullet", {1, 0});
    GameObject* bullet = pool->Spawn("T");
    PoolProbe* probe = bullet->GetComponent<PoolProbe>();
    // A leftover from the first life, which the probe's OnSpawned sets back to 0 at the next take.
    probe->hits = 5;
    PooledRef<GameObject> oldObject = bullet;
    PooledRef<PoolProbe> oldProbe = probe;
    // A pooled ref to a component or to a child follows the life of the whole instance, not just
    // that of the object it names.
    PooledRef<Transform> oldGlow = bullet->transform().GetChild(0);
    Ref<Transform> ownPart = bullet->transform().GetChild(0);
    EXPECT_TRUE(oldObject && oldProbe && oldGlow);
    pool->Despawn(bullet);
    EXPECT_FALSE(oldObject) << "a returned instance is no longer the life it was aimed at";

    ASSERT_EQ(pool->Spawn("T"), bullet);
    EXPECT_EQ(probe->hits, 0);
    // The object is out again at the same address, so only a ref that tells one life from the next
    // can read null here.
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldProbe);
    EXPECT_FALSE(oldGlow);
    EXPECT_EQ(ownPart.Get(), &bullet->transform().GetChild(0)->transform())
        << "plain refs, such as an instance's refs to its own parts, live across lives";
    // A ref made after the second take aims at the present life and so resolves.
    EXPECT_EQ(PooledRef<GameObject>(bullet).Get(), bullet);
    GameObject* plain = world.CreateObject("Rock");
    PooledRef<GameObject> plainRef = plain;
    EXPECT_EQ(plainRef.Get(), plain) << "an object from no pool behaves as a plain ref";
    world.Destroy(plain);
    EXPECT_FALSE(plainRef);
}

TEST_F(PoolTest, DespawnOfAnotherPoolsInstanceOrOfAPlainObjectIsRefusedAndLogged) {
    SpawnPool* bullets = MakePool("BulletPool", "Test/Bullet", {1, 0});
    SpawnPool* ships = MakePool("ShipPool", "Test/Ship", {1, 0});
    GameObject* bullet = bullets->Spawn("T");
    GameObject* plain = world.CreateObject("Rock");
    struct Case {
        GameObject* object;
        const char* logged;
    };
    for (const Case& c : {Case{bullet, "belongs to pool BulletPool"}, Case{plain, "comes from no pool"}}) {
        LogCapture log;
        EXPECT_FALSE(ships->Despawn(c.object));
        EXPECT_FALSE(ships->Despawn(c.object, 1.0f));
        // Two lines per case: the immediate and the delayed return are each refused at the call,
        // and the delayed one does not wait for its time to run out.
        EXPECT_EQ(log.Count(c.logged), 2) << c.logged;
    }
    // A refused return changes nothing: the bullet is still out and active, and its own pool still
    // owns it.
    EXPECT_TRUE(bullets->IsSpawned(bullet));
    EXPECT_FALSE(ships->IsSpawned(bullet));
    EXPECT_TRUE(bullet->ActiveSelf());

    bullets->Despawn(bullet);
    LogCapture log;
    EXPECT_FALSE(bullets->Despawn(bullet));
    EXPECT_TRUE(log.Contains("already despawned"));
}

TEST_F(PoolTest, DelayedDespawnHappensOnTheFrameItsGameTimeIsUp) {
    struct Case {
        float timeScale;
        int frame;
    };
    // The delay counts scaled time: 0.5 s at 60 frames a second is 30 frames, while at half speed
    // each frame adds only 1/120 s, so it takes 60.
    for (const Case& c : {Case{1, 30}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.timeScale);
        // Each case has a world of its own, which becomes current when built, so Pools() below
        // means this world and neither the time scale nor the pool name carries over.
        World w;
        SpawnPool* pool = PoolManager::Pools().CreatePool("Effects");
        pool->AddTemplate("T", "Test/Ship", {1, 0});
        GameObject* effect = pool->Spawn("T");
        w.Time().timeScale = c.timeScale;
        EXPECT_TRUE(pool->Despawn(effect, 0.5f));
        // Stops one frame short, so the instance must still be out after frame 29 (or 59) and be
        // returned by exactly the next step.
        for (int frame = 1; frame < c.frame; ++frame) {
            w.Step(1.0f / 60.0f);
            ASSERT_TRUE(pool->IsSpawned(effect)) << "frame " << frame;
        }
        w.Step(1.0f / 60.0f);
        EXPECT_FALSE(pool->IsSpawned(effect));
        EXPECT_FALSE(effect->ActiveSelf());
    }
}

TEST_F(PoolTest, ADelayedDespawnLapsesWhenTheInstanceIsReturnedAndTakenAgain) {
    SpawnPool* pool = MakePool("Effects", "Test/Ship", {1, 0});
    GameObject* effect = pool->Spawn("T");
    pool->Despawn(effect, 0.5f);
    // Ten frames are about 0.17 s, so the delayed return is still pending when the plain one
    // overtakes it.
    Steps(10);
    pool->Despawn(effect);
    ASSERT_EQ(pool->Spawn("T"), effect);  // a new life
    // Now 50 frames, about 0.83 s, have passed since the delayed call, well beyond its 0.5 s. Were
    // the request tied to the object and not to its life, it would have ended the new one.
    Steps(40);
    EXPECT_TRUE(pool->IsSpawned(effect));
}

TEST_F(PoolTest, UnknownTemplatesAreLoggedAndYieldNothing) {
    SpawnPool* pool = PoolManager::Pools().CreatePool("BulletPool");
    LogCapture log;
    EXPECT_FALSE(pool->AddTemplate("Missing", "Test/Missing", {2, 0}));
    EXPECT_TRUE(log.Contains("Test/Missing"));
    EXPECT_EQ(pool->Spawn("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("has no template Missing"));
    EXPECT_TRUE(pool->AddTemplate("T", "Test/Ship", {1, 0}));
    EXPECT_FALSE(pool->AddTemplate("T", "Test/Bullet", {4, 0})) << "a name is registered once";
    // Still the single ship of the first registration: the refused one preloaded none of its four.
    EXPECT_EQ(pool->DespawnedCount("T"), 1);
}

TEST_F(PoolTest, AnInstanceDestroyedElsewhereLeavesThePool) {
    SpawnPool* pool = MakePool("ShipPool", "Test/Ship", {2, 2});
    GameObject* a = pool->Spawn("T");
    GameObject* b = pool->Spawn("T");
    // This goes past the pool, which must notice the loss itself; otherwise a would still count
    // against the cap and the next take would reuse b.
    world.Destroy(a);
    EXPECT_EQ(pool->SpawnedCount("T"), 1);
    GameObject* c = pool->Spawn("T");  // room again below the cap: a new instance, not a reuse
    EXPECT_NE(c, b);
    EXPECT_TRUE(pool->IsSpawned(b));
    EXPECT_EQ(pool->SpawnedInstances("T"), (std::vector<GameObject*>{b, c}));
}

namespace {
// Takes one more instance of its own template when it is returned, as a ship
// returned at the cap might; the cap must still hold.
class TakesOneOnReturn : public Component {
public:
    explicit TakesOneOnReturn(SpawnPool* pool_) : pool(pool_) {}
    void OnDespawned() override {
        // Disarmed before the nested take, so that if the take comes back to this component it
        // does not take yet another.
        if (armed) {
            armed = false;
            takenInside = pool->Spawn("T");
        }
    }
    SpawnPool* pool;
    // Off by default, so returns do nothing special until a test arms one instance.
    bool armed = false;
    GameObject* takenInside = nullptr;
};
}  // namespace

TEST_F(PoolTest, ATakeFromInsideAReturnCallbackAtTheCapReusesTheNextOldest) {
    SpawnPool* pool = PoolManager::Pools().CreatePool("EnemyPool");
    // The template hands the pool to its component, so the pool has to exist first. MakePool would
    // not do, since it adds the template in the same call that creates the pool.
    Resources::RegisterTemplate("Test/Greedy", [pool](World& w, Transform* parent) {
        GameObject* root = w.CreateObject("Greedy", parent);
        root->AddComponent<TakesOneOnReturn>(pool);
        return root;
    });
    pool->AddTemplate("T", "Test/Greedy", {2, 2});
    GameObject* a = pool->Spawn("T");
    GameObject* b = pool->Spawn("T");
    a->GetComponent<TakesOneOnReturn>()->armed = true;

    // The order out is a, b. Returning a runs its callback, whose Spawn is still at the cap and so
    // reuses b. Only then does the outer take bring a out again, giving b, a with the total still
    // at 2.
    GameObject* c = pool->Spawn("T");  // reuses a, whose return takes one more: b
    EXPECT_EQ(c, a);
    EXPECT_EQ(a->GetComponent<TakesOneOnReturn>()->takenInside, b);
    EXPECT_EQ(pool->SpawnedInstances("T"), (std::vector<GameObject*>{b, a}));
    EXPECT_EQ(pool->SpawnedCount("T") + pool->DespawnedCount("T"), 2);
}

TEST_F(PoolTest, AReturnedInstanceIsNoLongerMovedByTheTweensOfItsLastLife) {
    SpawnPool* pool = MakePool("EffectPool", "Test/Bullet", {1, 0});
    GameObject* effect = pool->Spawn("T", Vector3{0, 0, 0}, 0);
    Transform& glow = *effect->transform().GetChild(0);
    bool completed = false;
    Tweens::Primary().LocalMove(effect->transform(), {0, 10, 0}, 1.0f).OnComplete([&] { completed = true; });
    // A tween on a child, and from the other tween set, so the return has to stop tweens across
    // the whole instance and in both sets.
    Tweens::Secondary().LocalMove(glow, {5, 0, 0}, 1.0f);
    // Ten frames are about a sixth of the one-second tweens, so both are still running at the
    // return.
    Steps(10);
    ASSERT_TRUE(Tweens::IsTweening(effect));
    pool->Despawn(effect);
    EXPECT_FALSE(Tweens::IsTweening(effect));
    EXPECT_FALSE(Tweens::IsTweening(&glow.gameObject()));
    // Taken again at a new place, it stays there: nothing of the old life moves it.
    ASSERT_EQ(pool->Spawn("T", Vector3{3, 3, 0}, 0), effect);
    // Read after the take, so the comparison below shows only movement during the new life.
    const Vector3 glowAt = glow.LocalPosition();
    // With the ten before, 70 frames exceed the 60 the tweens needed, so a survivor would have
    // moved its object and called OnComplete by now.
    Steps(60);
    EXPECT_EQ(effect->transform().Position(), (Vector3{3, 3, 0}));
    EXPECT_EQ(glow.LocalPosition(), glowAt);
    EXPECT_FALSE(completed);
}

namespace {
// Hears the pool's calls through the handlers of its base class.
class InheritedListener : public PoolProbe {
public:
    using PoolProbe::PoolProbe;
};
// Overrides none of the callbacks; it fills places in the component list between the listeners.
class Silent : public Component {};
}  // namespace

TEST_F(PoolTest, PoolCallbacksReachEveryComponentThatHandlesThemWhereverItSits) {
    // Two listeners among silent components: one near the front that
    // inherits its handlers, one far behind (past the 64th component).
    Resources::RegisterTemplate("Test/Crowded", [this](World& w, Transform* parent) {
        GameObject* root = w.CreateObject("Crowded", parent);
        root->AddComponent<Silent>();
        root->AddComponent<InheritedListener>(&journal, "near");
        // Places counted from 0: one silent at 0, the near listener at 1, these at 2 to 71, so the
        // far one lands at 72.
        for (int i = 0; i < 70; ++i) root->AddComponent<Silent>();
        root->AddComponent<PoolProbe>(&journal, "far");
        return root;
    });
    SpawnPool* pool = MakePool("Crowd", "Test/Crowded", {1, 0});
    journal.clear();
    GameObject* crowd = pool->Spawn("T");
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"near.OnEnable", "far.OnEnable", "near.OnSpawned", "far.OnSpawned"}));

    // A component removed in front of them: both move down one place and are still heard.
    world.Destroy(crowd->GetComponent<Silent>());  // outside a frame: at once
    journal.clear();
    // The near listener is now at place 0 and the far one at 71, so any places noted for them
    // before the removal no longer fit.
    ASSERT_TRUE(pool->Despawn(crowd));
    EXPECT_EQ(journal, (std::vector<std::string>{"near.OnDespawned", "far.OnDespawned", "near.OnDisable",
                                                 "far.OnDisable"}));
    journal.clear();
    ASSERT_EQ(pool->Spawn("T"), crowd);
    EXPECT_EQ(journal, (std::vector<std::string>{"near.OnEnable", "far.OnEnable", "near.OnSpawned", "far.OnSpawned"}));
}

TEST_F(PoolTest, AnInstanceReusedAtTheCapIsPlacedByItsNewTakeWhereverItWas) {
    // With a cap of 1, each take while the instance is out must reuse it.
    SpawnPool* pool = MakePool("EffectPool", "Test/Bullet", {1, 1});
    GameObject* ship = world.CreateObject("Ship");
    ship->transform().SetPosition({10, 0, 0});
    // The ship is turned as well as moved, so a pose still measured from the old parent would show
    // in both position and rotation.
    ship->transform().SetLocalRotationZ(90);
    GameObject* gun = world.CreateObject("Gun");
    gun->transform().SetPosition({0, -5, 0});
    GameObject* effect = pool->Spawn("T", Vector3{11, 1, 0}, 0, &ship->transform());
    ASSERT_NE(effect, nullptr);
    Transform& glow = *effect->transform().GetChild(0);
    // Kept to show that moving the root between parents leaves the child's own offset alone.
    const Vector3 glowLocal = glow.LocalPosition();

    // Reused at the cap, from under the ship: at a world point under the gun, then at the template's pose under no parent.
    ASSERT_EQ(pool->Spawn("T", Vector3{2, 3, 0}, 45, &gun->transform()), effect);
    EXPECT_EQ(effect->transform().Parent(), &gun->transform());
    // The position given to Spawn is a world point, whatever the parent: under the gun at (0, -5,
    // 0) it amounts to a local (2, 8, 0).
    EXPECT_EQ(effect->transform().Position(), (Vector3{2, 3, 0}));
    EXPECT_FLOAT_EQ(effect->transform().RotationZ(), 45);
    EXPECT_EQ(glow.Parent(), &effect->transform());
    EXPECT_EQ(glow.LocalPosition(), glowLocal);
    // The old parent must have let go of it, and it must not be left among the pool's parked
    // children either.
    EXPECT_EQ(ship->transform().ChildCount(), 0);
    EXPECT_EQ(pool->transform().ChildCount(), 0);
    EXPECT_TRUE(effect->ActiveInHierarchy());

    ASSERT_EQ(pool->Spawn("T"), effect);
    EXPECT_EQ(effect->transform().Parent(), nullptr);
    // Without a parent the template's local pose is also the world pose, so neither the gun's
    // offset nor the 45 degrees' take leaves a trace in the position.
    EXPECT_EQ(effect->transform().Position(), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(gun->transform().ChildCount(), 0);
    EXPECT_EQ(pool->SpawnedCount("T"), 1);

    // A plain return still parks it under the pool.
    ASSERT_TRUE(pool->Despawn(effect));
    EXPECT_EQ(effect->transform().Parent(), &pool->transform());
    EXPECT_FALSE(effect->ActiveSelf());
}
