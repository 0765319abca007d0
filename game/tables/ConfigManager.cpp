/*
 * Loads the data tables one after another into ConfigManager's static pointers, then runs the
 * callbacks that waited for them. SLOTS ties each pointer to its name by position, and the
 * presence checks and LoadData go through it. Init queues a callback and starts LoadData unless
 * waitingForTables shows that a run is under way.
 */
#include "game/tables/ConfigManager.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/tables/TableReader.h"

namespace quelvar {
namespace {

constexpr const char* ROUTINE_NAME = "LoadData";

// Sets the field only after the text was found and parsed; on failure it logs and leaves the
// pointer alone, which LoadData sees as not present.
template <typename Table>
void LoadInto(std::shared_ptr<const Table>& field, const char* name) {
    std::string path = std::string(ConfigManager::DATA_TABLE_PATH) + name;
    std::optional<std::filesystem::path> file = qv::Resources::FindDataFile(path);
    // Used for messages and the reader: the file found, or else the path where it was expected.
    std::string where = file ? file->string() : (qv::Resources::DataRoot() / (path + ".json")).string();
    std::optional<std::string> text = qv::Resources::LoadText(path);
    std::shared_ptr<const Table> table = text ? ReadTable<Table>(*text, where) : nullptr;
    if (!table) {
        qv::Log::Error("[ConfigManager] Table " + path + " is not present (" + where +
                       "); start-up waits for it");
        return;
    }
    field = std::move(table);
    qv::Log::Message("[ConfigManager] Loaded " + path + ": " + std::to_string(field->Count()) + " records");
}

// One step of the sequence per table, in loading order.
struct TableSlot {
    bool (*present)();
    void (*load)();
};

// The field is a template argument, so the lambdas capture nothing and convert to plain function
// pointers, which lets SLOTS be constexpr.
template <auto& FIELD, std::size_t ORDER>
constexpr TableSlot Slot() {
    return {[] { return FIELD != nullptr; }, [] { LoadInto(FIELD, ConfigManager::TABLE_NAMES[ORDER]); }};
}

// Each number indexes TABLE_NAMES and has to agree with its field: gunConfig with 2 reads the file
// named by TABLE_NAMES[2].
constexpr std::array<TableSlot, ConfigManager::TABLE_COUNT> SLOTS = {
    Slot<ConfigManager::enemyBulletConfig, 0>(), Slot<ConfigManager::enemyShipConfig, 1>(),
    Slot<ConfigManager::gunConfig, 2>(),         Slot<ConfigManager::playerBulletConfig, 3>(),
    Slot<ConfigManager::playerShipConfig, 4>(),  Slot<ConfigManager::waveConfig, 5>(),
    Slot<ConfigManager::configItem, 6>(),        Slot<ConfigManager::medalConfig, 7>(),
    Slot<ConfigManager::missionConfig, 8>(),     Slot<ConfigManager::localizationTable, 9>(),
};

}  // namespace

bool ConfigManager::IsTablePresent(int order) {
    // The range is tested first, so -1 or TABLE_COUNT gives false instead of reading outside
    // SLOTS.
    return order >= 0 && order < TABLE_COUNT && SLOTS[order].present();
}

void ConfigManager::ClearTables() {
    enemyBulletConfig.reset();
    enemyShipConfig.reset();
    gunConfig.reset();
    playerBulletConfig.reset();
    playerShipConfig.reset();
    waveConfig.reset();
    configItem.reset();
    medalConfig.reset();
    missionConfig.reset();
    localizationTable.reset();
}

bool ConfigManager::AllTablesPresent() {
    for (const TableSlot& slot : SLOTS) {
        if (!slot.present()) return false;
    }
    return true;
}

void ConfigManager::Init(std::function<void()> callback) {
    // Queued before the routine is started, so a callback whose start fails stays in the list and
    // runs with a later successful Init.
    if (callback) pendingCallbacks.push_back(std::move(callback));
    if (waitingForTables) return;  // the running sequence will call it
    if (!StartRoutine(ROUTINE_NAME, LoadData()).Valid()) {
        qv::Log::Error("[ConfigManager] Cannot load the tables: the manager's object is not active");
    }
}

qv::Routine ConfigManager::LoadData() {
    {
        // Cleared however this part ends, also when the routine is stopped
        // while it waits, so that a later Init starts afresh.
        WaitingFlag waiting(waitingForTables);
        for (const TableSlot& slot : SLOTS) {
            // Each run tries a table's load once; after a failure the loop only waits, frame by
            // frame, until the field is set elsewhere.
            if (!slot.present()) slot.load();
            while (!slot.present()) co_await qv::NextFrame();
        }
    }
    // Runs after the flag is cleared, so a callback that calls Init starts a new run.
    RunCallbacks();
    co_await qv::NextFrame();
}

void ConfigManager::RunCallbacks() {
    std::vector<std::function<void()>> ready;
    // Swapped out first, because a callback may call Init and grow pendingCallbacks, which would
    // invalidate a loop over it.
    ready.swap(pendingCallbacks);
    for (auto& callback : ready) callback();
}

}  // namespace quelvar
