#pragma once
// Shared pieces of the table tests: hand-built tables, and a clean slate for
// the configuration manager's static tables and the data folder.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/resources/Resources.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/EnemyBulletConfig.h"

namespace quelvar::table_test {

constexpr float FRAME = 1.0f / 60.0f;

// A table keyed by "id" whose records carry the given keys, named by position ("r0", "r1", ...).
inline EnemyBulletConfig KeyedTable(std::initializer_list<int> keys) {
    EnemyBulletConfig table;
    table.primaryKeyName = "id";
    int position = 0;
    for (int key : keys) table.records.push_back({key, "r" + std::to_string(position++), ""});
    return table;
}

inline void ClearConfigTables() { ConfigManager::ClearTables(); }

// Stores an empty table of the kind loaded at `order` (0-based), as if it had appeared.
inline void PutEmptyTable(int order) {
    switch (order) {
        case 0:
            ConfigManager::enemyBulletConfig = std::make_shared<EnemyBulletConfig>();
            break;
        case 1:
            ConfigManager::enemyShipConfig = std::make_shared<EnemyShipConfig>();
            break;
        case 2:
            ConfigManager::gunConfig = std::make_shared<GunConfig>();
            break;
        case 3:
            ConfigManager::playerBulletConfig = std::make_shared<PlayerBulletConfig>();
            break;
        case 4:
            ConfigManager::playerShipConfig = std::make_shared<PlayerShipConfig>();
            break;
        case 5:
            ConfigManager::waveConfig = std::make_shared<WaveConfig>();
            break;
        case 6:
            ConfigManager::configItem = std::make_shared<ConfigItem>();
            break;
        case 7:
            ConfigManager::medalConfig = std::make_shared<MedalConfig>();
            break;
        case 8:
            ConfigManager::missionConfig = std::make_shared<MissionConfig>();
            break;
        case 9:
            ConfigManager::localizationTable = std::make_shared<LocalizationTable>();
            break;
        default:
            break;
    }
}

// Empties the static tables and restores the data folder before and after a test.
class ConfigSlate {
public:
    ConfigSlate() { ClearConfigTables(); }
    ~ConfigSlate() {
        ClearConfigTables();
        qv::Resources::Clear();
    }
    ConfigSlate(const ConfigSlate&) = delete;
    ConfigSlate& operator=(const ConfigSlate&) = delete;
};

}  // namespace quelvar::table_test
