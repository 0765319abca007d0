/*
 * Resets the battle's support flags, the time scale and the menu's first view, and loads the menu
 * scene in a separate call, so a caller can act between the two.
 */
#include "game/battle/ui/BattleExit.h"

#include "engine/core/Engine.h"
#include "game/base/BattleHost.h"
#include "game/profile/DataManager.h"

namespace quelvar {

void BattleExit::ClearBattleFlags() {
    DataManager* data = DataManager::FindInstance();
    if (data == nullptr) return;
    data->isBuyHpDrop = false;
    data->isBuyBulletDrop = false;
    data->isBomb = false;
    data->isConvoyShip = false;
    data->isExtralife = false;
    data->isFullWeapon = false;
    data->isProtectedSat = false;
    data->isShield = false;
    data->isSkipWave = false;
}

void BattleExit::PrepareLeave() {
    ClearBattleFlags();
    // The pause button leaves the time scale at 0, and the menu would otherwise open with time
    // stopped.
    qv::Time::SetTimeScale(1);
    if (BattleHost* host = BattleHost::Current()) host->OpenMenuOnRankings();
}

void BattleExit::LoadMainMenu() {
    if (qv::World* world = qv::World::Current()) world->Scenes().LoadScene("MainMenu");
}

}  // namespace quelvar
