// The bullet-pattern gallery headless: every kind's cell fires its whole
// first volley through the pool, the bullets stay on screen and draw in one
// mesh per order, and the next round starts from a clear field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/demo/BulletPatternDemo.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using namespace quelvar;
using namespace quelvar::content;
using N = BulletPatternDemoNames;

namespace {

HeadlessOptions Options(const std::filesystem::path& folder) {
    HeadlessOptions o;
    o.seed = 3;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    o.dataFolder = folder;
    return o;
}

// How many bullets a pattern's volley holds, counted from its own steps.
int VolleySize(const BulletPattern& p) {
    RandomStream random(1);
    std::vector<BulletMotion> out;
    for (int s = 0; s < p.StepCount(); ++s) p.StepBullets(s, 180, random, out);
    return static_cast<int>(out.size());
}

// The runtime points the data folder at a temporary one; put it back after.
struct PathsBack {
    ~PathsBack() { Paths::ResetOverrides(); }
};

TEST(BulletPatternDemo, EveryKindFiresItsFirstVolleyOnScreen) {
    PathsBack paths;
    test::TempFolder data;
    World world;
    HeadlessRuntime runtime(world, Options(data.Path()));
    RegisterBulletPatternDemoScene(world);
    world.Scenes().LoadScene(N::SCENE);
    runtime.RunFrames(60);  // every volley is over within 1 s, before any bullet reaches an edge

    auto* pool = world.Find(N::POOL)->GetComponent<BulletEnemyPool>();
    ASSERT_NE(pool, nullptr);
    int expected = 0;
    for (int k = 0; k < BULLET_PATTERN_KIND_COUNT; ++k) {
        const std::string name(BulletPatternKindName(static_cast<BulletPatternKind>(k)));
        GameObject* cell = world.Find(N::CELL_PREFIX + name);
        ASSERT_NE(cell, nullptr) << name;
        const auto* shot = cell->GetComponent<EnemyBulletShot>();
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_FALSE(shot->IsFiring()) << name;
        EXPECT_EQ(shot->StepsFired(), shot->pattern.StepCount()) << name;
        expected += VolleySize(shot->pattern);
    }
    // None has left the screen yet: the pool holds every bullet fired.
    EXPECT_EQ(pool->SpawnedTotal(), expected);
    for (const BulletId id : pool->SpawnedBullets(EnemyBulletShot::DEFAULT_BULLET)) {
        const Vector2 at = pool->Field().Position(id);
        EXPECT_LE(std::fabs(at.x), 5.4f);
        EXPECT_LE(std::fabs(at.y), 9.6f);
    }
    // Three orders on one sheet: three meshes of bullets.
    EXPECT_EQ(pool->Field().LastDrawCount(), expected);
    int meshes = 0;
    for (const DrawItem& item : world.System<RenderSystem>().LastList().Items()) {
        meshes += item.kind == DrawKind::QuadInstances && item.order % 4 == 2 ? 1 : 0;
    }
    EXPECT_EQ(meshes, 3);

    // The next round clears the field and fires again.
    runtime.RunFrames(static_cast<int>(BULLET_PATTERN_DEMO_PERIOD * 60) - 60 + 1);
    EXPECT_LT(pool->SpawnedTotal(), expected);
    EXPECT_GT(pool->SpawnedTotal(), 0);
}

}  // namespace
