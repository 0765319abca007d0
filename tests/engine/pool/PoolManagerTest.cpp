// Finding pools by name, per world, and pools' lives.
#include <gtest/gtest.h>

#include "tests/engine/pool/PoolFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using qv::test::PoolTest;

// Checks that pools are looked up by name within one world and live only as long as the object or
// scene that holds them. Tests reach them through PoolManager, which answers for the current
// world, and create most of them with the fixture's MakePool, whose settings give the number to
// preload and then the cap. The last test runs whole rounds of takes and returns under an
// allocation counter.
TEST_F(PoolTest, PoolsAreFoundByNameInTheirOwnWorld) {
    SpawnPool* enemies = MakePool("EnemyPool", "Test/Ship", {});
    EXPECT_EQ(PoolManager::Pools()["EnemyPool"], enemies);
    EXPECT_TRUE(PoolManager::Pools().ContainsKey("EnemyPool"));
    {
        LogCapture log;
        EXPECT_EQ(PoolManager::Pools()["Nope"], nullptr);
        EXPECT_EQ(log.Count("No pool named Nope"), 1);
        EXPECT_EQ(PoolManager::Pools().CreatePool("EnemyPool"), nullptr);
        EXPECT_TRUE(log.Contains("exists already"));
    }
    World other;  // current now
    // Pools() answers for the current world, so the name is unknown here although the first world
    // still holds its pool.
    EXPECT_FALSE(PoolManager::Pools().ContainsKey("EnemyPool"));
    world.MakeCurrent();
    EXPECT_EQ(PoolManager::Of(world).Find("EnemyPool"), enemies);
}

TEST_F(PoolTest, ASpawnPoolAddedToAnObjectRegistersWhenItWakes) {
    GameObject* holder = world.CreateObject("Effects");
    SpawnPool* byObjectName = holder->AddComponent<SpawnPool>();
    EXPECT_EQ(PoolManager::Pools().Find("Effects"), byObjectName);
    {
        // While the scope is open the new object has not woken, so its pool is not registered yet;
        // closing the scope wakes it.
        World::BuildScope scope(world);
        world.CreateObject("Holder")->AddComponent<SpawnPool>("ItemBullet");
        EXPECT_FALSE(PoolManager::Pools().ContainsKey("ItemBullet"));
    }
    EXPECT_TRUE(PoolManager::Pools().ContainsKey("ItemBullet"));
}

TEST_F(PoolTest, APoolInASceneDiesWithItAndTakesItsInstancesAlong) {
    world.Scenes().Register("Battle", 1, [](World&) { PoolManager::Pools().CreatePool("EnemyPool"); });
    world.Scenes().Register("Menu", 2, [](World&) {});
    GameObject* keeper = world.CreateObject("Persistent");
    world.DontDestroyOnLoad(keeper);
    // Placed under an object that survives scene loads, this pool is expected to outlive both
    // scenes, unlike the one the Battle scene builds.
    PoolManager::Pools().CreatePool("ViewManager", &keeper->transform());

    world.Scenes().LoadScene("Battle");
    SpawnPool* enemies = PoolManager::Pools()["EnemyPool"];
    ASSERT_NE(enemies, nullptr);
    enemies->AddTemplate("T", "Test/Ship", {2, 0});
    // One instance stays out and one waits in the pool, so the scene change is tested on both
    // kinds.
    Ref<GameObject> out = enemies->Spawn("T");
    Ref<GameObject> waiting = enemies->Spawn("T");
    enemies->Despawn(waiting.Get());
    GameObject* view = PoolManager::Pools()["ViewManager"]->Spawn("Anything");
    EXPECT_EQ(view, nullptr);

    world.Scenes().LoadScene("Menu");
    EXPECT_FALSE(PoolManager::Pools().ContainsKey("EnemyPool"));
    EXPECT_TRUE(PoolManager::Pools().ContainsKey("ViewManager"));
    EXPECT_FALSE(out);
    EXPECT_FALSE(waiting);
}

TEST_F(PoolTest, DestroyingAPoolDestroysTheInstancesItHasOut) {
    SpawnPool* pool = MakePool("BulletPool", "Test/Bullet", {2, 0});
    GameObject* holder = world.CreateObject("Holder");
    Ref<GameObject> free = pool->Spawn("T");
    // This one hangs under another object, so destroying the pool's own hierarchy would not reach
    // it; the pool has to destroy it itself.
    Ref<GameObject> held = pool->Spawn("T", &holder->transform());
    world.Destroy(&pool->gameObject());
    EXPECT_FALSE(free);
    EXPECT_FALSE(held);
    EXPECT_EQ(holder->transform().ChildCount(), 0);
    EXPECT_FALSE(PoolManager::Pools().ContainsKey("BulletPool"));
}

TEST_F(PoolTest, TakingAndReturningPreloadedInstancesAllocatesNothing) {
    SpawnPool* bullets = MakePool("BulletPool", "Test/QuietShot", {8, 8});
    SpawnPool* effects = MakePool("Effects", "Test/Ship", {4, 4});
    GameObject* gun = world.CreateObject("Gun");
    std::vector<GameObject*> out;
    // Room for all eight up front, and clear() keeps it, so the test's own list adds nothing to
    // the count.
    out.reserve(8);
    auto cycle = [&] {
        for (int i = 0; i < 8; ++i)
            out.push_back(bullets->Spawn("T", {0, static_cast<float>(i), 0}, 0, &gun->transform()));
        // This ninth take returns out[0], which is already in the list, so the loop below still
        // returns all eight.
        bullets->Spawn("T");  // at the cap: the oldest is reused
        for (GameObject* b : out) {
            if (bullets->IsSpawned(b)) bullets->Despawn(b);
        }
        out.clear();
        for (int i = 0; i < 4; ++i) effects->Despawn(effects->Spawn("T", {1, 1, 0}, 0), 0.05f);
        // Four frames are about 0.067 s, past the 0.05 s delay, so the effects are back before the
        // next round.
        Steps(4);
    };
    cycle();  // the first round settles the lists' sizes
    test::AllocationCounter counter;
    for (int round = 0; round < 50; ++round) cycle();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(bullets->SpawnedCount("T"), 0);
    EXPECT_EQ(effects->SpawnedCount("T"), 0);
}
