// The pool "BulletEnemy": taking under a template name with a count and a
// cap, returning, the enemy bullet's record through its life, the leaving
// test, the ship's test hook, the shot's draw order 4k + 2 and sprite
// "EB_" + TypeIndex, and steady frames without allocation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "tests/support/AllocationCounter.h"

using namespace quelvar;
using qv::BulletId;
using qv::Vector2;

namespace {

// Drives a real BulletEnemyPool inside a small world and checks its bookkeeping, motion, hooks and
// drawing against numbers worked out by hand. Bullets come either straight from Spawn and Launch
// or through a gun's Shot; world.Step then moves them, tests them against the field and the ship,
// and builds the draw list. Tests hold refs and ids and expect a ref to turn false once its bullet
// is returned. Time passes only through Step, in slices of this length, so frame counts are exact.
constexpr float FRAME = 1.0f / 60.0f;

class BulletEnemy : public ::testing::Test {
protected:
    // The field follows from this screen: at 100 pixels a unit, 1080 x 1920 gives half sizes of
    // 5.4 and 9.6, the limits used throughout the tests. The screen size and the sprites are in
    // place before the pool component is added.
    void SetUp() override {
        qv::Screen::SetSize(1080, 1920);
        qv::SortingLayers::ResetToDefaults();
        sheet = qv::Textures::Create("EnemyBulletSheet", qv::Image(64, 16));
        qv::SpriteAtlas& atlas = qv::Sprites::CreateAtlas("EnemyBulletSheet", sheet);
        atlas.Add("EB_1", qv::Rect(0, 0, 16, 16));
        atlas.Add("EB_2", qv::Rect(16, 0, 16, 16));
        pool = world.CreateObject("BulletEnemy")->AddComponent<BulletEnemyPool>();
    }
    // TearDown runs before the members are destroyed, so the shared sprites and textures are
    // cleared while the world still stands, and the next test can create the sheet under the same
    // name.
    void TearDown() override {
        qv::Sprites::Clear();
        qv::Textures::Clear();
    }

    // A call to Shot on this gun asks for three bullets, one round of a 3-way, which is the number
    // the tests below count on. The pattern is open to change after the return, as the allocation
    // test does.
    EnemyBulletShot* MakeGun(Vector2 at, int typeIndex) {
        qv::GameObject* gun = world.CreateObject("Gun");
        gun->transform().SetPosition(at);
        auto* shot = gun->AddComponent<EnemyBulletShot>();
        shot->TypeIndex = typeIndex;
        shot->pattern.kind = qv::BulletPatternKind::NWay;
        shot->pattern.bulletNum = 1;
        shot->pattern.wayNum = 3;
        shot->pattern.speed = 2;
        return shot;
    }

    qv::World world;
    BulletEnemyPool* pool = nullptr;
    qv::TextureId sheet = 0;
};

TEST_F(BulletEnemy, TakesUnderATemplateNameCountsAndReturns) {
    EnemyBullet values;
    values.damge = 4;
    // The record passed here is the start value for the bullets of this template, which is why
    // damge reads 4 after a plain Spawn. BigBullet is added without one.
    ASSERT_TRUE(pool->AddTemplate("BulletEnemy", {.preload = 8, .cap = 0}, values));
    ASSERT_TRUE(pool->AddTemplate("BigBullet", {.preload = 2, .cap = 0}));
    {
        qv::LogCapture log;
        qv::Log::SetEcho(false);
        EXPECT_FALSE(pool->AddTemplate("BulletEnemy"));  // taken
        qv::Log::SetEcho(true);
        EXPECT_TRUE(log.Contains("[BulletEnemy] The bullet template BulletEnemy is there already"));
    }
    // 8 + 2 = 10: the refused second BulletEnemy adds no room.
    EXPECT_EQ(pool->Field().Capacity(), 10);  // the preloads are room reserved

    const EnemyBulletRef a = pool->Spawn("BulletEnemy", {1, 2, 0}, 0);
    const EnemyBulletRef b = pool->Spawn("BulletEnemy", {0, 0, 0}, 0);
    const EnemyBulletRef big = pool->Spawn("BigBullet", {0, 0, 0}, 0);
    ASSERT_TRUE(a && b && big);
    EXPECT_EQ(pool->SpawnedCount("BulletEnemy"), 2);
    EXPECT_EQ(pool->SpawnedCount("BigBullet"), 1);
    EXPECT_EQ(pool->TemplateOf(big.Id()), "BigBullet");
    // Taken: the template's values, then half the visible field in world units.
    EXPECT_EQ(a->damge, 4);
    EXPECT_FALSE(a->Shooting);
    EXPECT_FALSE(a->isCachedBySat);
    EXPECT_FLOAT_EQ(a->width, 5.4f);
    EXPECT_FLOAT_EQ(a->height, 9.6f);
    EXPECT_EQ(a.Position(), (Vector2{1, 2}));

    EXPECT_TRUE(a.Despawn());
    EXPECT_FALSE(a);  // reads stale from now on
    // A second return through the same ref reports false and leaves the count alone, so two owners
    // of a ref cannot return one bullet twice.
    EXPECT_FALSE(a.Despawn());
    EXPECT_EQ(pool->SpawnedCount("BulletEnemy"), 1);
    // Its slot carries the next bullet; the old ref stays stale.
    const EnemyBulletRef c = pool->Spawn("BulletEnemy", {0, 0, 0}, 0);
    // Equal slots with a still stale show that a slot alone does not identify a bullet: code that
    // keeps only the slot would take c for a.
    EXPECT_EQ(c.Id().slot, a.Id().slot);
    EXPECT_FALSE(a);
    EXPECT_TRUE(c);

    pool->DespawnAll();
    EXPECT_EQ(pool->SpawnedTotal(), 0);
    EXPECT_FALSE(b || big || c);
}

TEST_F(BulletEnemy, AtTheCapTheOldestBulletOutIsReturnedFirst) {
    pool->AddTemplate("BulletEnemy", {.preload = 3, .cap = 3});
    std::vector<BulletId> returned;
    pool->onReturn = [&](EnemyBulletRef b) {
        // The ref is good only during the hook, so the id is copied out for the comparison after
        // the bullet has gone.
        ASSERT_TRUE(b);  // still good inside the hook
        returned.push_back(b.Id());
    };
    std::vector<EnemyBulletRef> refs;
    for (int i = 0; i < 3; ++i) refs.push_back(pool->Spawn("BulletEnemy", {0, 0, 0}, 0));
    refs[1].Despawn();
    // Drops what the hook noted for refs[1], so that the list checked below holds only the return
    // forced by the cap.
    returned.clear();
    refs.push_back(pool->Spawn("BulletEnemy", {0, 0, 0}, 0));  // 3 out again
    // Bullets 0, 2 and 3 are out here. Taking the fourth entry makes room by returning 0, which
    // leaves 2, 3 and 4; the Spawn itself still succeeds.
    refs.push_back(pool->Spawn("BulletEnemy", {0, 0, 0}, 0));  // at the cap: the oldest (0) goes
    EXPECT_EQ(pool->SpawnedCount("BulletEnemy"), 3);
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], refs[0].Id());
    EXPECT_FALSE(refs[0]);
    EXPECT_TRUE(refs[2] && refs[3] && refs[4]);
    const std::vector<BulletId> out = pool->SpawnedBullets("BulletEnemy");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], refs[2].Id());  // oldest first
    EXPECT_EQ(out[2], refs[4].Id());
}

TEST_F(BulletEnemy, TheFieldIsSizedForTheCapsAtOnceAndNeverRegrowsUpToThem) {
    pool->AddTemplate("BulletEnemy", {.preload = 4, .cap = 48});
    pool->AddTemplate("Unbounded", {.preload = 8, .cap = 0});
    // 48 + 8 = 56: a template with a cap reserves the cap and not its preload of 4, while one with
    // cap 0 reserves its preload.
    EXPECT_EQ(pool->Field().Capacity(), 56);
    qv::LogCapture log;
    // Both templates are filled to exactly the reserved room, so a capacity that still reads 56
    // means the field did not grow on the way.
    for (int i = 0; i < 48; ++i) ASSERT_TRUE(pool->Spawn("BulletEnemy", {0, 0, 0}, 0));
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(pool->Spawn("Unbounded", {0, 0, 0}, 0));
    EXPECT_EQ(pool->Field().Capacity(), 56);
    EXPECT_FALSE(log.Contains("[Bullets]"));
}

TEST_F(BulletEnemy, AMissingBulletIsReportedAsNullAndSkipped) {
    pool->AddTemplate("BulletEnemy", {.preload = 4});
    // An unknown template name gives a null ref and takes nothing; callers must test the ref
    // before using it.
    EXPECT_FALSE(pool->Spawn("Nope", {0, 0, 0}, 0));
    EnemyBulletShot* shot = MakeGun({0, 3}, 1);
    shot->bulletName = "Nope";
    qv::LogCapture log;
    // Echo is off only around the shot that logs errors on purpose; the capture still receives the
    // lines.
    qv::Log::SetEcho(false);
    // Shot reports true even though no bullet came out, so its result says nothing about how many
    // were taken.
    ASSERT_TRUE(shot->Shot(2, 5));
    qv::Log::SetEcho(true);
    EXPECT_EQ(pool->SpawnedTotal(), 0);
    ASSERT_EQ(log.Lines().size(), 3u);  // one per bullet of the 3-way
    for (const qv::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.level, qv::LogLevel::Error);
        EXPECT_EQ(line.text, "null");
    }
}

TEST_F(BulletEnemy, LaunchScalesTheMotionOnceAndIsIgnoredWhileShooting) {
    pool->AddTemplate("BulletEnemy", {.preload = 4});
    // 1080 x 1920: width / 768 = 1.40625, height / 1024 = 1.875.
    EXPECT_FLOAT_EQ(pool->scaleRatioWidth, 1.40625f);
    EXPECT_FLOAT_EQ(pool->scaleRatioHeight, 1.875f);
    int launches = 0;
    pool->onLaunch = [&](EnemyBulletRef) { ++launches; };
    // Spawn only places the bullet. It starts to fly, and gets its damage, with Launch.
    const EnemyBulletRef b = pool->Spawn("BulletEnemy", {0, 0, 0}, 0);
    qv::BulletMotion m;
    m.angle = 180;
    m.speed = 2;
    m.acceleration = 1;
    m.turn = 10;
    // Speed, acceleration and turn are multiplied by the height ratio and the bullet's size by the
    // width ratio: 2 x 1.875 = 3.75, 1 x 1.875 = 1.875, 10 x 1.875 = 18.75, and a size of 1.40625.
    pool->Launch(b.Id(), m, 7);
    EXPECT_TRUE(b->Shooting);
    EXPECT_EQ(b->damge, 7);
    EXPECT_FLOAT_EQ(pool->Field().Speed(b.Id()), 3.75f);
    EXPECT_FLOAT_EQ(pool->Field().Scale(b.Id()), 1.40625f);
    m.speed = 100;
    // Without the guard on Shooting the second launch would replace the damage with 99, change the
    // speed and fire onLaunch again.
    pool->Launch(b.Id(), m, 99);  // in flight: ignored
    EXPECT_EQ(b->damge, 7);
    EXPECT_FLOAT_EQ(pool->Field().Speed(b.Id()), 3.75f);
    EXPECT_EQ(launches, 1);

    // One frame: speed 3.75 + 1.875 * t, turned by 18.75 degrees a second.
    world.Step(FRAME);
    EXPECT_NEAR(pool->Field().Speed(b.Id()), 3.75f + 1.875f * FRAME, 1e-5f);
    EXPECT_NEAR(pool->Field().Rotation(b.Id()), 180 + 18.75f * FRAME, 1e-4f);
}

TEST_F(BulletEnemy, ValuesSetWhileAScopeIsOpenSurviveAwake) {
    BulletEnemyPool* built = nullptr;
    {
        // Components added inside the scope wake when it closes, so the values set here are
        // written before Awake runs. Awake must fill in only what was left alone: the height ratio
        // stays 1, the width ratio becomes 1.40625.
        qv::World::BuildScope scope(world);
        built = world.CreateObject("Scene pool")->AddComponent<BulletEnemyPool>();
        built->scaleRatioHeight = 1;
        built->AddTemplate("BulletEnemy", {.preload = 4});
        // Taken before the pool wakes: its books must still be kept.
        const EnemyBulletRef early = built->Spawn("BulletEnemy", {0, 0, 0}, 0);
        qv::BulletMotion up;
        up.angle = 0;
        // With the height ratio held at 1 the speed stays 600, and 600 / 60 = 10 units a frame,
        // beyond the half height of 9.6 after a single step.
        up.speed = 600;
        built->Launch(early.Id(), up, 1);
    }
    EXPECT_FLOAT_EQ(built->scaleRatioHeight, 1);
    EXPECT_FLOAT_EQ(built->scaleRatioWidth, 1.40625f);
    // The fixture's own pool also exists, and the one that woke later is the current one.
    EXPECT_EQ(BulletEnemyPool::Current(), built);
    world.Step(FRAME);  // 10 units up: out of the field, returned through the pool
    EXPECT_EQ(built->SpawnedCount("BulletEnemy"), 0);
    EXPECT_EQ(built->SpawnedTotal(), 0);
}

TEST_F(BulletEnemy, ABulletIsReturnedOnTheFrameItLeavesTheVisibleField) {
    pool->AddTemplate("BulletEnemy", {.preload = 4});
    // Keeps speeds unscaled, so that 6 units a second really is 0.1 a frame.
    pool->scaleRatioHeight = 1;
    int returns = 0;
    pool->onReturn = [&](EnemyBulletRef b) {
        ++returns;
        EXPECT_LT(b.Position().y, -9.6f);  // just outside the half height
    };
    // The way from 9.05 to -9.6 is 18.65 units, or 186.5 steps of 0.1. The start is chosen so that
    // the border falls halfway between two frames and rounding errors in the sum cannot shift the
    // result.
    const EnemyBulletRef b = pool->Spawn("BulletEnemy", {0, 9.05f, 0}, 0);
    qv::BulletMotion down;
    down.angle = 180;
    down.speed = 6;  // 0.1 units a frame
    pool->Launch(b.Id(), down, 1);
    // From 9.05 down past -9.6 takes 187 frames.
    int frames = 0;
    // The ref itself ends the loop when the bullet is returned; the limit of 400 only stops a
    // bullet that never leaves.
    while (b && frames < 400) {
        world.Step(FRAME);
        ++frames;
    }
    EXPECT_EQ(frames, 187);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(pool->SpawnedCount("BulletEnemy"), 0);
}

TEST_F(BulletEnemy, TheShipTestSeesNearBulletsOnlyWhileTheBattleRuns) {
    pool->AddTemplate("BulletEnemy", {.preload = 8});
    qv::GameObject* hitPoint = world.CreateObject("posHp");
    hitPoint->transform().SetPosition({0, -3, 0});
    bool running = false;
    std::vector<std::pair<EnemyBulletRef, float>> offered;
    // The test holds a pointer to the transform, so the hit point's object must outlive its use by
    // the pool. The isGameStart callback reads the local flag by reference, which lets the test
    // switch the battle on between two steps.
    pool->shipTest.hitPoint = &hitPoint->transform();
    pool->shipTest.radius = 1.0f;
    pool->shipTest.isGameStart = [&] { return running; };
    pool->shipTest.hitTest = [&](EnemyBulletRef b, float d) { offered.push_back({b, d}); };

    const EnemyBulletRef nearBullet = pool->Spawn("BulletEnemy", {0.6f, -3, 0}, 0);
    const EnemyBulletRef farBullet = pool->Spawn("BulletEnemy", {0, 0, 0}, 0);
    // Launched at 1 x 1.875 units a second it moves 0.03125 in one frame, from -9.59 to about
    // -9.621, past the border at -9.6.
    const EnemyBulletRef leaving = pool->Spawn("BulletEnemy", {0, -9.59f, 0}, 0);
    qv::BulletMotion still;
    still.speed = 0;
    pool->Launch(nearBullet.Id(), still, 1);
    pool->Launch(farBullet.Id(), still, 1);
    qv::BulletMotion down;
    down.angle = 180;
    down.speed = 1;
    pool->Launch(leaving.Id(), down, 1);

    world.Step(FRAME);  // not running: only the leaving test
    EXPECT_TRUE(offered.empty());
    EXPECT_FALSE(leaving);
    EXPECT_TRUE(nearBullet);

    running = true;
    world.Step(FRAME);
    // Only the near bullet is offered: it lies 0.6 from the hit point, inside the radius of 1,
    // while the far one is 3 away. The distance handed over is the real one, not its square.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].first, nearBullet);
    EXPECT_NEAR(offered[0].second, 0.6f, 1e-5f);

    // A satellite takes the bullet and keeps its ref across frames; the
    // bullet is returned by something else meanwhile; the ref reads null, so
    // the satellite does not return it a second time.
    EnemyBulletRef taken = offered[0].first;
    taken->isCachedBySat = true;
    nearBullet.Despawn();
    world.Step(FRAME);
    EXPECT_FALSE(taken);
    EXPECT_FALSE(taken.Despawn());
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_TRUE(farBullet);
}

TEST_F(BulletEnemy, ABlastReturnsTheBulletsInsideItsRadius) {
    pool->AddTemplate("BulletEnemy", {.preload = 8});
    const EnemyBulletRef inside = pool->Spawn("BulletEnemy", {0.5f, 0, 0}, 0);
    const EnemyBulletRef edge = pool->Spawn("BulletEnemy", {0, -1, 0}, 0);
    const EnemyBulletRef outside = pool->Spawn("BulletEnemy", {1.01f, 0, 0}, 0);
    // The radius is inclusive: the bullet at exactly 1.0 goes, the one at 1.01 stays. None of the
    // three was launched, so a blast also takes bullets that do not fly yet.
    EXPECT_EQ(pool->DespawnWithin({0, 0}, 1.0f), 2);
    EXPECT_FALSE(inside);
    EXPECT_FALSE(edge);
    EXPECT_TRUE(outside);
    EXPECT_EQ(pool->DespawnWithin({0, 0}, 1.0f), 0);
}

TEST_F(BulletEnemy, ShotBulletsOfShipKDrawAtOrder4kPlus2WithTheirPicture) {
    pool->AddTemplate("BulletEnemy", {.preload = 64});
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "ship " << k);
        EnemyBulletShot* shot = MakeGun({static_cast<float>(k) - 1.5f, 3}, 1 + k % 2);
        const int gunOrder = 4 * k + 1;  // the gun draws at 4k + 1
        // The caller passes the order for the bullets, one above the gun. For ship 2 the gun draws
        // at 9 and its bullets at 10, below the next hull at 12.
        ASSERT_TRUE(shot->Shot(gunOrder + 1, 10 + k));
        EXPECT_EQ(shot->damge, 10 + k);
        const std::vector<BulletId> all = pool->SpawnedBullets("BulletEnemy");
        ASSERT_EQ(all.size(), static_cast<std::size_t>(3 * (k + 1)));
        // SpawnedBullets lists the oldest first, so the last three entries belong to this gun: for
        // k = 2 there are nine, and entries 6 to 8 are checked.
        for (std::size_t j = all.size() - 3; j < all.size(); ++j) {
            EXPECT_EQ(pool->Field().Order(all[j]), 4 * k + 2);
            EXPECT_EQ(pool->Find(all[j])->damge, 10 + k);
            EXPECT_EQ(pool->Field().SpriteName(pool->Field().SpriteOf(all[j])),
                      "EB_" + std::to_string(1 + k % 2));
            EXPECT_EQ(pool->Field().Position(all[j]), (Vector2{static_cast<float>(k) - 1.5f, 3}));
        }
    }
    world.Step(FRAME);
    const qv::DrawList& list = world.System<qv::RenderSystem>().LastList();
    // One mesh per ship's order on the sheet, a quad per bullet.
    int quads[4] = {0, 0, 0, 0};
    int meshes = 0;
    for (const qv::DrawItem& item : list.Items()) {
        if (item.texture != sheet) continue;
        // The order maps back to the ship: 10 gives (10 - 2) / 4 = 2. An order off this grid would
        // be counted for the wrong ship, so it ends the test first.
        ASSERT_EQ((item.order - 2) % 4, 0);
        EXPECT_EQ(item.kind, qv::DrawKind::QuadInstances);
        quads[(item.order - 2) / 4] += static_cast<int>(item.count);
        ++meshes;
    }
    // Bullets that share a sheet and an order are drawn as one mesh, so twelve bullets make four
    // draws.
    EXPECT_EQ(meshes, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(quads[k], 3);
}

TEST_F(BulletEnemy, SteadyBattleFramesAllocateNothing) {
    pool->AddTemplate("BulletEnemy", {.preload = 4096, .cap = 4096});
    std::vector<EnemyBulletShot*> shots;
    const qv::BulletPatternKind kinds[] = {qv::BulletPatternKind::Circle, qv::BulletPatternKind::SpiralNWay,
                                           qv::BulletPatternKind::Random, qv::BulletPatternKind::Homing};
    for (int k = 0; k < 4; ++k) {
        EnemyBulletShot* shot = MakeGun({static_cast<float>(k) - 1.5f, 4}, 1 + k % 2);
        shot->pattern.kind = kinds[k];
        shot->pattern.bulletNum = 12;
        shot->pattern.stepDelay = 0.05f;
        shot->pattern.speed = 4;
        shots.push_back(shot);
    }
    qv::GameObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, -4, 0});
    pool->shipTest.hitPoint = &player->transform();
    pool->shipTest.radius = 0.5f;
    // Bullets are returned from inside the pool's own ship test, so this path is part of the
    // measured frames too.
    pool->shipTest.hitTest = [](EnemyBulletRef b, float d) {
        if (d < 0.3f) b.Despawn();
    };
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            // Each gun shoots every 20 frames, 30 times in a run of 600.
            if (f % 20 == 0) {
                for (int k = 0; k < 4; ++k) shots[k]->Shot(4 * k + 2, 1);
            }
            world.Step(FRAME);
        }
    };
    // The first run lets buffers and lists grow to their working size. Counting starts afterwards,
    // and the check on more than 50 bullets makes sure the measured run has real work.
    run(600);
    ASSERT_GT(pool->SpawnedTotal(), 50);
    qv::test::AllocationCounter counter;
    run(600);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
