// A long headless battle of the enemy side: 120 waves of the shipped wave
// table with its templates, every gun destroyed as soon as it fires, from a
// fixed seed. Nothing may leak or grow past the pools' caps, and the same
// seed must give the same battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentCatalog.h"
#include "content/enemy/WavesDemo.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/enemy/EnemySeams.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/EnemyTemplateMounts.h"

using namespace quelvar;

namespace {
constexpr int WAVES = 120;
constexpr int MAX_FRAMES = WAVES * 60 * 4;  // a wave takes about 2.4 s with its guns destroyed at once
constexpr std::uint64_t SEED = 0x5EEDBA77u;

struct SoakResult {
    std::vector<int> waveIds;
    std::uint64_t hash = 1469598103934665603ull;
    std::size_t objectsAtWave10 = 0, objectsAtEnd = 0;
    int mostBullets = 0;
    int overCap = 0;
    int rounds = 0;
    int rateDame = 0;
    long long points = 0;
};

void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}
void MixFloat(std::uint64_t& h, float f) { Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(f * 1000.0f))); }

// Every live ship and gun over its template's cap is a fault.
int OverCap(qv::World& world) {
    int over = 0;
    qv::PoolManager& pools = qv::PoolManager::Of(world);
    if (qv::SpawnPool* ships = pools.Find(EnemyController::POOL_NAME)) {
        for (int n = 1; n <= EnemyTemplateMounts::TEMPLATE_COUNT; ++n) {
            const std::string name = "Enemy" + std::to_string(n);
            over += std::max(0, ships->SpawnedCount(name) - EnemyTemplateMounts::PoolCap(name));
        }
    }
    if (qv::SpawnPool* guns = pools.Find(EnemyGun::POOL_NAME)) {
        for (int k = 1; k <= 21; ++k) {
            over += std::max(0, guns->SpawnedCount("Gun" + std::to_string(k)) - EnemyTemplateMounts::GUN_POOL_CAP);
        }
    }
    return over;
}

SoakResult Soak() {
    SoakResult result;
    ConfigManager::ClearTables();
    content::RegisterAssets();
    qv::World world;
    qv::HeadlessRuntime runtime(world, {.screenWidth = 1080,
                                        .screenHeight = 1920,
                                        .seed = SEED,
                                        .language = qv::SystemLanguage::English,
                                        .dataFolder = {}});
    content::WavesDemoOptions options;
    options.gunLifeSeconds = 0;  // every gun destroyed as it starts
    world.Scenes().LoadScene(content::RegisterWavesDemoScene(world, options));
    int seen = 0;
    for (int frame = 0; frame < MAX_FRAMES; ++frame) {
        runtime.Step();
        EnemyRateController* director = EnemyRateController::instance();
        if (director == nullptr) continue;
        result.overCap += OverCap(world);
        if (BulletEnemyPool* bullets = BulletEnemyPool::Current()) {
            result.mostBullets = std::max(result.mostBullets, bullets->SpawnedTotal());
        }
        if (director->WavesSpawned() != seen) {
            seen = director->WavesSpawned();
            result.waveIds.push_back(director->currentWaveConfig.id);
            if (seen == 10) result.objectsAtWave10 = world.ObjectCount();
            if (seen > WAVES) break;
        }
    }
    result.objectsAtEnd = world.ObjectCount();
    const EnemyRateController* director = EnemyRateController::instance();
    result.rounds = director != nullptr ? director->currentRound : 0;
    result.rateDame = director != nullptr ? director->rateDame : 0;
    result.points = content::WavesDemoTally::Get().points;
    // The battle's state: what was played, what was paid, where everything is.
    for (int id : result.waveIds) Mix(result.hash, static_cast<std::uint64_t>(id));
    Mix(result.hash, static_cast<std::uint64_t>(result.points));
    Mix(result.hash, static_cast<std::uint64_t>(content::WavesDemoTally::Get().crystals));
    for (EnemyController* ship : world.FindObjectsOfType<EnemyController>()) {
        if (!ship->gameObject().ActiveInHierarchy()) continue;
        const qv::Vector3 p = ship->transform().Position();
        MixFloat(result.hash, p.x);
        MixFloat(result.hash, p.y);
        Mix(result.hash, static_cast<std::uint64_t>(ship->HP()));
    }
    if (BulletEnemyPool* bullets = BulletEnemyPool::Current()) {
        Mix(result.hash, static_cast<std::uint64_t>(bullets->SpawnedTotal()));
    }
    Mix(result.hash, qv::Random::Game().NextUInt());
    EnemySeams::Reset();
    ConfigManager::ClearTables();
    return result;
}
}  // namespace

TEST(WavesSoak, OneHundredTwentyWavesStayWithinThePoolsAndReplayExactly) {
    const SoakResult first = Soak();
    ASSERT_GT(first.waveIds.size(), static_cast<std::size_t>(WAVES)) << "the waves stalled";
    // Ninety in table order, then random waves from the rest of the table.
    for (int k = 0; k < 90; ++k) ASSERT_EQ(first.waveIds[static_cast<std::size_t>(k)], k + 1);
    for (std::size_t k = 90; k < first.waveIds.size(); ++k) EXPECT_GT(first.waveIds[k], 90);
    // Waves 91 to 120 are round 2; the 121st opens round 3 with stronger bullets.
    EXPECT_EQ(first.rounds, 3);
    EXPECT_EQ(first.rateDame, 2);
    EXPECT_EQ(first.overCap, 0);
    EXPECT_GT(first.mostBullets, 0);
    EXPECT_LE(first.mostBullets, 4096);
    EXPECT_GT(first.points, 0);
    // Ship and gun pools are filled to their caps when the battle is prepared;
    // only the effects' pools grow, up to their caps (80 effects of a few
    // objects each). Anything beyond that would be a leak.
    EXPECT_LE(first.objectsAtEnd, first.objectsAtWave10 + 80 * 3);
    std::printf("objects: %zu at wave 10, %zu at the end; at most %d bullets at once\n", first.objectsAtWave10,
                first.objectsAtEnd, first.mostBullets);
    const SoakResult second = Soak();
    EXPECT_EQ(second.waveIds, first.waveIds);
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.objectsAtEnd, first.objectsAtEnd);
}
