#pragma once
// Loads the ten data tables at start-up, one after the other in a fixed
// order, and holds them for the rest of the run in static fields.
//
// Init(callback) starts the loading sequence as a routine. For each table in
// order: if its field is empty, read "DataTable/<Name>" through the data
// files of Resources; then, while the field is still empty, wait for the next
// frame and look again (the file is not read again: start-up is stuck until
// someone stores the table, which tests do on a later frame). Once the tenth
// table is present the callback runs, once. When every table can be read the
// whole sequence, callback included, runs inside Init.
//
// A table that is already present is kept rather than read again: the tables
// are loaded once per run and holders keep pointers into their records.
// A missing file, text that is not valid JSON, a record that does not match
// its type or records out of key order leave the table absent (logged with
// the file's path).
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routines.h"
#include "game/base/SingletonBehaviour.h"
#include "game/tables/ConfigItem.h"
#include "game/tables/EnemyBulletConfig.h"
#include "game/tables/EnemyShipConfig.h"
#include "game/tables/GunConfig.h"
#include "game/tables/LocalizationTable.h"
#include "game/tables/MedalConfig.h"
#include "game/tables/MissionConfig.h"
#include "game/tables/PlayerBulletConfig.h"
#include "game/tables/PlayerShipConfig.h"
#include "game/tables/WaveConfig.h"

namespace quelvar {

class ConfigManager : public SingletonBehaviour<ConfigManager> {
public:
    // In loading order.
    static inline std::shared_ptr<const EnemyBulletConfig> enemyBulletConfig;
    static inline std::shared_ptr<const EnemyShipConfig> enemyShipConfig;
    static inline std::shared_ptr<const GunConfig> gunConfig;
    static inline std::shared_ptr<const PlayerBulletConfig> playerBulletConfig;
    static inline std::shared_ptr<const PlayerShipConfig> playerShipConfig;
    static inline std::shared_ptr<const WaveConfig> waveConfig;
    static inline std::shared_ptr<const ConfigItem> configItem;
    static inline std::shared_ptr<const MedalConfig> medalConfig;
    static inline std::shared_ptr<const MissionConfig> missionConfig;
    static inline std::shared_ptr<const LocalizationTable> localizationTable;

    static constexpr const char* DATA_TABLE_PATH = "DataTable/";
    static constexpr int TABLE_COUNT = 10;
    // The table names, which are also their file names, in loading order.
    static constexpr std::array<const char*, TABLE_COUNT> TABLE_NAMES = {
        "EnemyBulletConfig", "EnemyShipConfig", "GunConfig",   "PlayerBulletConfig", "PlayerShipConfig",
        "WaveConfig",        "ConfigItem",      "MedalConfig", "MissionConfig",      "LocalizationTable"};

    // Starts loading; `callback` (skipped when empty) runs once, when all ten
    // tables are present. Called again while a sequence waits for a table, it
    // adds its callback to that sequence instead of starting a second one.
    void Init(std::function<void()> callback);
    void UnLoad() {}

    // Whether the table at that loading position (0-based) is present.
    static bool IsTablePresent(int order);
    static bool AllTablesPresent();
    // Forgets every loaded table, so a later Init loads them afresh (tests,
    // benchmarks and a second boot in one process).
    static void ClearTables();

private:
    struct WaitingFlag {
        explicit WaitingFlag(bool& f) : flag(f) { flag = true; }
        ~WaitingFlag() { flag = false; }
        WaitingFlag(const WaitingFlag&) = delete;
        WaitingFlag& operator=(const WaitingFlag&) = delete;
        bool& flag;
    };

    qv::Routine LoadData();
    void RunCallbacks();

    std::vector<std::function<void()>> pendingCallbacks;
    // A sequence is loading or waiting for a table and has not yet called back.
    bool waitingForTables = false;
};

}  // namespace quelvar
