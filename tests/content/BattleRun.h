#pragma once
// One quick battle of the real game in a fresh world: boot, then straight
// into the battle with the given ship, items and (optionally) one chosen
// weapon at a level; everything process-wide is put back when it goes. And
// the hash steps the golden-hash battles pin their state with.
#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "game/base/SoundSwitches.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GameManager.h"
#include "game/shell/GlobalData.h"
#include "game/tables/ConfigManager.h"
#include "tests/support/TempFolder.h"

namespace quelvar::test {

struct BattleRun {
    BattleRun(int shipId, std::vector<std::string> items, std::uint64_t seed, int weaponId = 0, int weaponLevel = 1)
        : runtime(world, {.seed = seed, .dataFolder = data.Path()}) {
        qv::Http::UseScripted();
        ConfigManager::ClearTables();
        content::RegisterAssets();
        GameManager::quickBattle = {shipId, std::move(items), weaponId, weaponLevel};
        world.Scenes().LoadScene(content::RegisterScenes(world, ""));
    }
    ~BattleRun() {
        world.SendApplicationQuit();
        SecurePrefs::Close();
        SoundSwitches::Close();
        GlobalData::Objects().clear();
        qv::Paths::ResetOverrides();
        qv::Http::ResetTransport();
        ConfigManager::ClearTables();
    }
    qv::test::TempFolder data;
    qv::World world;
    qv::HeadlessRuntime runtime;
};

// FNV-1a steps over the battle's figures, for the golden-hash battles.
inline void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}
inline void MixFloat(std::uint64_t& h, float f) {
    Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(f * 1000.0f)));
}
inline constexpr std::uint64_t HASH_START = 1469598103934665603ull;

}  // namespace quelvar::test
