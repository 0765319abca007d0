/*
 * Directs the battle's waves and keeps the list of live guns. PrepareEnemy loads the wave record
 * and fills the pools; StartEmemys waits for that and runs SpawnWave, whose ships register their
 * guns through OnAddEnemyGun. When OnRomoveEnemyGun takes the last gun off the list, EndOfWave
 * leads to the drops, the choice of the next record and a new spawn, so a wave is over by guns and
 * not by ships. The player's targets come from the same list, spread by each gun's target counter.
 */
#include "game/battle/enemy/EnemyRateController.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/routine/Waits.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemySeams.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/EnemyTemplateMounts.h"
#include "game/tables/PlayerShipConfig.h"

namespace quelvar {
namespace {
constexpr const char* WAVE_ROUTINE = "SpawnWave";
constexpr const char* END_ROUTINE = "EndOfWave";
constexpr const char* START_ROUTINE = "StartEmemys";
constexpr float PREPARE_POLL_SECONDS = 0.5f;
constexpr float END_OF_WAVE_SECONDS = 0.3f;
constexpr std::size_t GUN_LIST_ROOM = 64;  // far more than a wave brings, so the list never grows in battle

const std::vector<int> NO_SHIPS;

std::optional<std::vector<int>> FormationOf(const WaveConfigRecord& wave, int list) {
    switch (list) {
        case 2: return wave.GetShipidlist_2();
        case 3: return wave.GetShipidlist_3();
        default: return wave.GetShipidlist_1();
    }
}

qv::SpawnPool* EnsurePool(const char* name, qv::Transform* parent) {
    qv::PoolManager& pools = qv::PoolManager::Pools();
    if (qv::SpawnPool* existing = pools.Find(name)) return existing;
    return pools.CreatePool(name, parent);
}

// Wraps to 0 because raising INT_MAX would overflow a signed int, which is undefined.
int RaiseCounter(int value) { return value == INT_MAX ? 0 : value + 1; }
}  // namespace

void EnemyRateController::Awake() { lsCurrentEnemyGun.reserve(GUN_LIST_ROOM); }

void EnemyRateController::PrepareEnemy() {
    currentRound = 1;
    isPrepare = false;
    // The integer draw leaves out its upper bound, so 11 to 38 divided by 10 picks formation 1, 2
    // or 3: 17 gives 1 and 30 gives 3. Later waves use the same number.
    indexWaveList = qv::Random::Range(11, 39) / 10;
    const WaveConfig* waves = ConfigManager::waveConfig.get();
    maxIndexWave = waves != nullptr ? static_cast<int>(waves->records.size()) - 1 : -1;
    LoadCurrentWave();
    CreatePools();
    // Set last, because StartWhenPrepared spawns as soon as it sees it.
    isPrepare = true;
}

// Names already in a pool are skipped, so a repeated call adds nothing twice. Templates are
// numbered from 1 while the cap table starts at 0, and the names must match the descriptions in
// the ship and gun records, which are what Spawn asks for.
void EnemyRateController::CreatePools() {
    qv::SpawnPool* ships = EnsurePool(EnemyController::POOL_NAME, &transform());
    for (int n = 1; ships != nullptr && n <= EnemyTemplateMounts::TEMPLATE_COUNT; ++n) {
        const std::string name = std::string(EnemyTemplateMounts::TEMPLATE_PREFIX) + std::to_string(n);
        if (ships->HasTemplate(name)) continue;
        const int cap = EnemyTemplateMounts::POOL_CAPS[static_cast<std::size_t>(n - 1)];
        ships->AddTemplate(name, "Enemy/EnemyShip/" + name, {.preload = cap, .cap = cap});
    }
    qv::SpawnPool* guns = EnsurePool(EnemyGun::POOL_NAME, &transform());
    const int gunCount = ConfigManager::gunConfig ? static_cast<int>(ConfigManager::gunConfig->records.size()) : 0;
    for (int n = 1; guns != nullptr && n <= gunCount; ++n) {
        const std::string name = std::string(EnemyTemplateMounts::GUN_TEMPLATE_PREFIX) + std::to_string(n);
        if (guns->HasTemplate(name)) continue;
        guns->AddTemplate(name, "Enemy/EnemyGun/" + name,
                          {.preload = EnemyTemplateMounts::GUN_POOL_CAP, .cap = EnemyTemplateMounts::GUN_POOL_CAP});
    }
}

bool EnemyRateController::LoadCurrentWave() {
    // Record ids start at 1 and the index at 0, so index 4 loads record 5.
    const WaveConfigRecord* record =
        ConfigManager::waveConfig ? ConfigManager::waveConfig->GetRecord(currentIndexWave + 1) : nullptr;
    if (record == nullptr) {
        qv::Log::Error("[EnemyRateController] No wave record " + std::to_string(currentIndexWave + 1));
        return false;
    }
    currentWaveConfig = *record;
    return true;
}

void EnemyRateController::StartEmemys() {
    // Drops a wait already running, so two calls made before the set-up is done lead to one wave.
    StopRoutine(START_ROUTINE);
    StartRoutine(START_ROUTINE, StartWhenPrepared());
}

qv::Routine EnemyRateController::StartWhenPrepared() {
    while (!isPrepare) co_await qv::WaitForSeconds(PREPARE_POLL_SECONDS);
    StartRoutine(WAVE_ROUTINE, SpawnWave());
}

qv::Routine EnemyRateController::SpawnWave() {
    combo = std::min(combo + 1, MAX_COMBO);
    // Emptied before the ships spawn, since their set-up fills it again.
    lsCurrentEnemyGun.clear();
    ++wavesSpawned;
    const std::vector<int> shipIds = FormationOf(currentWaveConfig, indexWaveList).value_or(NO_SHIPS);
    const EnemyShipConfig* shipTable = ConfigManager::enemyShipConfig.get();
    int totalGuns = 0;
    for (int id : shipIds) {
        const EnemyShipConfigRecord* ship = shipTable != nullptr ? shipTable->GetRecord(id) : nullptr;
        if (ship != nullptr) totalGuns += static_cast<int>(ship->GetGunidlist().value_or(NO_SHIPS).size());
    }
    // Also guards the divisions below, and a total above 0 proves that shipTable is not null for
    // the loop.
    if (totalGuns == 0) {
        // It could never end: a data error the table check rules out.
        qv::Log::Error("[EnemyRateController] Wave " + std::to_string(currentWaveConfig.id) + " has no guns");
        co_return;
    }
    const int crystalsPerGun = currentWaveConfig.crystaldrop / totalGuns;
    // Divided before the combo is applied, with the remainder dropped: 50 points over 7 guns at
    // combo 3 give 7 * 3 = 21 a gun.
    const int pointsPerGun = (currentWaveConfig.pointdrop / totalGuns) * combo;
    qv::SpawnPool* pool = qv::PoolManager::Pools()[EnemyController::POOL_NAME];
    for (std::size_t k = 0; k < shipIds.size(); ++k) {
        const EnemyShipConfigRecord* ship = shipTable->GetRecord(shipIds[k]);
        if (ship == nullptr) {
            qv::Log::Error("[EnemyRateController] No enemy ship record " + std::to_string(shipIds[k]));
            continue;
        }
        qv::GameObject* object = pool != nullptr ? pool->Spawn(ship->description) : nullptr;
        EnemyController* enemy = object != nullptr ? object->GetComponent<EnemyController>() : nullptr;
        if (enemy == nullptr) continue;  // the pool has logged a missing template
        // The place k in the wave spaces the draw orders by four: ship 2 draws at 8, its guns at 9
        // and their bullets at 10.
        enemy->SetDisplay(*ship, static_cast<int>(k), crystalsPerGun, pointsPerGun, rateDame);
    }
    co_await qv::NextFrame();
}

void EnemyRateController::OnAddEnemyGun(EnemyGun* gun) {
    if (gun != nullptr) lsCurrentEnemyGun.push_back(gun);
}

void EnemyRateController::OnRomoveEnemyGun(EnemyGun* gun, int /*numbergun*/) {
    auto found = std::find_if(lsCurrentEnemyGun.begin(), lsCurrentEnemyGun.end(),
                              [gun](const qv::Ref<EnemyGun>& ref) { return ref.Get() == gun; });
    // A gun that is not listed (one of an earlier wave) cannot end this one.
    if (found == lsCurrentEnemyGun.end()) return;
    lsCurrentEnemyGun.erase(found);
    if (!lsCurrentEnemyGun.empty()) return;
    StopRoutine(END_ROUTINE);
    StartRoutine(END_ROUTINE, EndOfWave());
}

// The first banner comes at combo 2 with number 0. The next wave starts 0.3 s after the last gun
// fell, so it can enter while an old ship still plays its explosions for up to 1 s.
qv::Routine EnemyRateController::EndOfWave() {
    if (combo > 1 && EnemySeams::showComboBanner) EnemySeams::showComboBanner(combo - 2);
    co_await qv::WaitForSeconds(END_OF_WAVE_SECONDS);
    EndWave();
    co_await qv::NextFrame();
}

void EnemyRateController::Drop(const char* templateName, int payload) const {
    qv::Transform* at = posDropItem.Get();
    if (at == nullptr || !EnemySeams::dropPickup) return;
    EnemySeams::dropPickup(templateName, payload, at->Position());
}

// Drops come first, since they read the finished wave's record and round, which ChooseNextWave and
// LoadCurrentWave replace. If no record loads, no further wave is started.
void EnemyRateController::EndWave() {
    const PlayerShipConfigRecord* ship = EnemySeams::configShip ? EnemySeams::configShip() : nullptr;
    if (currentWaveConfig.isbulletdrop == 1 && ship != nullptr) {
        const std::vector<int> weapons = ship->GetBulletidlist().value_or(NO_SHIPS);
        if (!weapons.empty()) {
            const int id = weapons[static_cast<std::size_t>(qv::Random::Range(0, static_cast<int>(weapons.size())))];
            const bool full = EnemySeams::isBulletFull && EnemySeams::isBulletFull(id);
            if (!full) Drop("ItemBulletDrop", id);
        }
    }
    const int randomDrop = currentWaveConfig.isbulletdroprandom;
    if ((randomDrop == 1 || (randomDrop == 2 && EnemySeams::Flag(EnemySeams::isBuyBulletDrop))) && ship != nullptr) {
        const std::vector<int> weapons = ship->GetBulletIdListRandom().value_or(NO_SHIPS);
        if (!weapons.empty()) {
            Drop("ItemBulletDropRandom",
                 weapons[static_cast<std::size_t>(qv::Random::Range(0, static_cast<int>(weapons.size())))]);
        }
    }
    const int hpDrop = currentWaveConfig.hpdrop;
    if (hpDrop == 1 || (hpDrop == 2 && EnemySeams::Flag(EnemySeams::isBuyHpDrop))) {
        // Certain in round 1; later a draw of 10001 to 19999 passes and 20000 or more fails, so
        // about half the time.
        if (currentRound < 2 || qv::Random::Range(10001, 29999) / 10000 == 1) Drop("HP", HP_DROP);
    }
    ChooseNextWave();
    if (!LoadCurrentWave()) return;
    StartRoutine(WAVE_ROUTINE, SpawnWave());
}

// In round 1 the waves run in order up to ORDERED_WAVES; after that each index is drawn at random
// from there on. Once the counter has reached RANDOM_WAVES_PER_ROUND, the next call opens a new
// round and raises rateDame, which already applies to the wave chosen in that call.
void EnemyRateController::ChooseNextWave() {
    currentIndexWave += 1;
    if (currentRound == 1) {
        if (currentIndexWave < ORDERED_WAVES) return;
        currentRound = 2;
        totalWaveRandom = 0;
    }
    if (totalWaveRandom < RANDOM_WAVES_PER_ROUND) {
        totalWaveRandom += 1;
    } else {
        rateDame += 1;
        totalWaveRandom = 0;
        currentRound += 1;
    }
    currentIndexWave = qv::Random::Range(ORDERED_WAVES, maxIndexWave);
}

// Picks the first gun whose follower has no lower count, otherwise the last. From counts 0, 0, 0
// the picks are gun 0, 1, 0 and 2, leaving 2, 1, 1. A lost gun counts as 0, and if it is picked
// the first in the list is tried.
EnemyGun* EnemyRateController::GetTargetForPlayer() {
    if (lsCurrentEnemyGun.empty()) return nullptr;
    std::size_t pick = lsCurrentEnemyGun.size() - 1;
    for (std::size_t i = 0; i + 1 < lsCurrentEnemyGun.size(); ++i) {
        const EnemyGun* here = lsCurrentEnemyGun[i].Get();
        const EnemyGun* next = lsCurrentEnemyGun[i + 1].Get();
        const int hereCount = here != nullptr ? here->CountTarget() : 0;
        const int nextCount = next != nullptr ? next->CountTarget() : 0;
        if (nextCount >= hereCount) {
            pick = i;
            break;
        }
    }
    EnemyGun* gun = lsCurrentEnemyGun[pick].Get();
    if (gun == nullptr) gun = lsCurrentEnemyGun.front().Get();
    if (gun != nullptr) gun->CountTargetField() = RaiseCounter(gun->CountTarget());
    return gun;
}

// Hands out a gun not yet targeted and marks it with 1, so the next call passes it over; null
// means that no such gun is left.
EnemyGun* EnemyRateController::GetOneTargetForPlayer() {
    for (const qv::Ref<EnemyGun>& ref : lsCurrentEnemyGun) {
        EnemyGun* gun = ref.Get();
        if (gun != nullptr && gun->CountTarget() == 0) {
            gun->CountTargetField() = 1;
            return gun;
        }
    }
    return nullptr;
}

}  // namespace quelvar
