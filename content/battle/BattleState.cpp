/*
 * Takes a snapshot of the running battle as JSON by reading the scene's live objects. The wave
 * director decides whether there is a battle at all; the ship, bullet pool, view and dialogs are
 * each optional, and the report shrinks or falls back to defaults without them.
 */
#include "content/battle/BattleState.h"

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/ui/InGameView.h"
#include "game/ui/DialogIndex.h"
#include "game/ui/DialogManager.h"

namespace quelvar::content {

// Returns JSON null when the world has no wave director. The world and its objects are only read,
// so the call can be repeated at any time.
nlohmann::json DescribeBattle(qv::World& world) {
    const EnemyRateController* director = world.FindObjectOfType<EnemyRateController>();
    if (director == nullptr) return nullptr;
    nlohmann::json battle = nlohmann::json::object();
    battle["running"] = BattleHost::isGameStart;
    battle["wave"] = director->currentWaveConfig.id;
    battle["wavesSpawned"] = director->WavesSpawned();
    const BulletEnemyPool* bullets = world.FindObjectOfType<BulletEnemyPool>();
    battle["enemyBullets"] = bullets != nullptr ? bullets->SpawnedTotal() : 0;
    // Stays 0 without a ship, so the figure is reported either way.
    int playerBullets = 0;
    if (const BasePlayer* ship = BattleHost::playerController.Get()) {
        battle["ship"] = ship->configShip.name;
        battle["score"] = static_cast<int>(ship->currentPoint);
        battle["crystals"] = static_cast<int>(ship->currentCrystal);
        battle["hp"] = ship->hp;
        battle["hpMax"] = ship->configShip.hp;
        battle["shieldActive"] = ship->isActiveShield;
        battle["reviveUsed"] = ship->isReborn;
        nlohmann::json weapons = nlohmann::json::array();
        for (const auto& [id, weapon] : ship->dicBullet) {
            // A weapon whose reference is empty is still listed, with an empty name, but adds no
            // bullets to the total.
            const BaseBulletPlayer* w = weapon.Get();
            // A lookup with find leaves the map unchanged; an id without an entry is reported as
            // not full.
            const auto full = ship->dicBulletFull.find(id);
            weapons.push_back({{"id", id},
                               {"name", w != nullptr ? w->playerBulletConfigRecord.name : ""},
                               {"full", full != ship->dicBulletFull.end() && full->second}});
            // The pool is looked up by the weapon's name, but its bullets are counted by prefab.
            const qv::SpawnPool* pool = w != nullptr ? qv::PoolManager::Of(world).Find(w->playerBulletConfigRecord.name) : nullptr;
            if (pool != nullptr) playerBullets += pool->SpawnedCount(w->playerBulletConfigRecord.prefab);
        }
        battle["weapons"] = weapons;
    } else {
        // Only "ship" is written here: score, crystals, hp and weapons are absent, so a reader
        // must not expect those keys.
        battle["ship"] = nullptr;
    }
    battle["playerBullets"] = playerBullets;
    if (const InGameView* view = world.FindObjectOfType<InGameView>()) {
        battle["shields"] = view->shieldCount;
        battle["bombs"] = view->bombCount;
    }
    const DialogManager* dialogs = world.FindObjectOfType<DialogManager>();
    BaseDialog* current = DialogManager::CurrentDialog();
    // The null check on dialogs must stay first, as isHaveDialog is called through that pointer.
    // The cast is there because the pointer is const and the method is called on a non-const
    // manager.
    battle["dialog"] = dialogs != nullptr && const_cast<DialogManager*>(dialogs)->isHaveDialog() && current != nullptr
                           ? nlohmann::json(DialogIndexName(current->dialogID))
                           : nlohmann::json(nullptr);
    return battle;
}

}  // namespace quelvar::content
