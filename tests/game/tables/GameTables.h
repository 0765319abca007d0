/*
 * Loads the game's real tables once per test process and hands the tests a shared, read-only
 * snapshot. The first Get() runs Load(), which points the resources at the assets folder, builds a
 * short-lived world and lets ConfigManager::Init() do the reading; later calls return the same
 * object. The world is gone when Load() returns, but the tables live on because the snapshot holds
 * a shared_ptr to each.
 */
#pragma once
// The game's own tables, read from the assets folder through the start-up
// loader, for the tests that check their content.
#include <memory>

#include "engine/core/Engine.h"
#include "game/tables/ConfigManager.h"
#include "tests/game/tables/TableTestSupport.h"

namespace quelvar::table_test {

struct GameTables {
    std::shared_ptr<const EnemyBulletConfig> enemyBullets;
    std::shared_ptr<const EnemyShipConfig> enemyShips;
    std::shared_ptr<const GunConfig> guns;
    std::shared_ptr<const PlayerBulletConfig> weapons;
    std::shared_ptr<const PlayerShipConfig> ships;
    std::shared_ptr<const WaveConfig> waves;
    std::shared_ptr<const ConfigItem> items;
    std::shared_ptr<const MedalConfig> medals;
    std::shared_ptr<const MissionConfig> missions;
    std::shared_ptr<const LocalizationTable> texts;
    // Both flags start at the failing value, so a snapshot counts as good only after Load() has
    // set them.
    bool calledBack = false;
    bool loggedErrors = true;

    static const GameTables& Get() {
        static const GameTables tables = Load();
        return tables;
    }

private:
    static GameTables Load() {
        GameTables t;
        ConfigSlate slate;
        qv::Resources::SetDataRoot(QUELVAR_ASSETS_DIR);
        qv::World world;
        qv::LogCapture log;
        // No frame is stepped, so loading has to finish inside this call. If a table is absent,
        // calledBack stays false, and a test should check that before using the pointers.
        ConfigManager::instance()->Init([&] { t.calledBack = true; });
        t.loggedErrors = log.HasErrors();
        t.enemyBullets = ConfigManager::enemyBulletConfig;
        t.enemyShips = ConfigManager::enemyShipConfig;
        t.guns = ConfigManager::gunConfig;
        t.weapons = ConfigManager::playerBulletConfig;
        t.ships = ConfigManager::playerShipConfig;
        t.waves = ConfigManager::waveConfig;
        t.items = ConfigManager::configItem;
        t.medals = ConfigManager::medalConfig;
        t.missions = ConfigManager::missionConfig;
        t.texts = ConfigManager::localizationTable;
        return t;
    }
};

}  // namespace quelvar::table_test
