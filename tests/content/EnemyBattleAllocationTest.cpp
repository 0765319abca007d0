// A steady frame of the enemy side allocates nothing: twelve ships with 40
// guns fire their patterns, drift and recoil, bullets fly and are returned,
// frame after frame, with every object taken from a pool made beforehand.
#include <gtest/gtest.h>

#include "content/ContentCatalog.h"
#include "content/enemy/WavesDemo.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/enemy/EnemySeams.h"
#include "game/tables/ConfigManager.h"
#include "tests/support/AllocationCounter.h"

using namespace quelvar;

TEST(EnemyBattleFrames, ASteadyFrameWithFortyGunsFiringAllocatesNothing) {
    ConfigManager::ClearTables();
    content::RegisterAssets();
    qv::World world;
    qv::HeadlessRuntime runtime(world, {.screenWidth = 1080,
                                        .screenHeight = 1920,
                                        .seed = 99,
                                        .language = qv::SystemLanguage::English,
                                        .dataFolder = {}});
    content::WavesDemoOptions options;
    options.gunLifeSeconds = -1;  // the guns fire on and on
    options.formation = "10;20;29;19;28;8;13;13;23;23;1;11";
    world.Scenes().LoadScene(content::RegisterWavesDemoScene(world, options));
    // The entry (2 s), then long enough for every gun's period and a few drift legs.
    runtime.RunFrames(60 * 10);
    ASSERT_NE(EnemyRateController::instance(), nullptr);
    EXPECT_EQ(EnemyRateController::instance()->lsCurrentEnemyGun.size(), 40u);
    std::size_t allocations = 0;
    int mostBullets = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        qv::test::AllocationCounter counter;
        runtime.Step();
        allocations += counter.Count();
        mostBullets = std::max(mostBullets, BulletEnemyPool::Current()->SpawnedTotal());
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(mostBullets, 200);
    EnemySeams::Reset();
    ConfigManager::ClearTables();
}
