#pragma once
// One quick battle of the real game in a fresh world: boot, then straight
// into the battle with the given ship, items and (optionally) one chosen
// weapon at a level; everything process-wide is put back when it goes.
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

}  // namespace quelvar::test
