// Starting a battle once the battle scene has loaded.
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/ui/InGameView.h"
#include "game/shell/GameManager.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

// Hides the menu shell, then switches to the in-game view; the rest runs in the switch's callback,
// which creates the ship, hands it the solo weapon and starts it. isGameStart is set last, so a
// missing ship record, template or BasePlayer component leaves it as it was.
void GameManager::CreatePlayer() {
    if (MainUI* shell = mainUI.Get()) shell->HideMainUI();
    // The callback holds a Ref instead of a bare this, so it can tell from a null Get() that the
    // manager is gone and stop.
    qv::Ref<GameManager> self = this;
    ViewManager::SwitchView(ViewIndex::InGameView, [self] {
        GameManager* manager = self.Get();
        if (manager == nullptr) return;
        if (MainUI* shell = manager->mainUI.Get()) {
            shell->gameObject().SetActive(false);
            if (qv::Transform* bar = shell->topBar.Get()) bar->SetLocalPosition({0, 0, 0});
        }
        // The table pointer is null until the tables are loaded; that case ends in the same error
        // branch as an unknown ship id.
        const PlayerShipConfigRecord* record =
            ConfigManager::playerShipConfig ? ConfigManager::playerShipConfig->GetRecord(manager->currentShipID)
                                            : nullptr;
        if (record == nullptr) {
            qv::Log::Error("[GameManager] No ship record " + std::to_string(manager->currentShipID));
            return;
        }
        qv::GameObject* ship = qv::Resources::Instantiate("Player/Ship/" + record->name);
        if (ship == nullptr) return;  // logged by the resources
        BasePlayer* player = ship->GetComponent<BasePlayer>();
        if (player == nullptr) {
            qv::Log::Error("[GameManager] Ship template " + record->name + " has no player ship component");
            return;
        }
        playerController = player;
        manager->LoadMedalData();
        InGameView* view = nullptr;
        if (ViewManager* views = ViewManager::instance()) {
            view = views->gameObject().GetComponentInChildren<InGameView>();
        }
        player->soloWeaponId = manager->soloWeaponId;
        player->soloWeaponLevel = manager->soloWeaponLevel;
        // Zeroed once handed over, so the next battle does not get this weapon unless it is chosen
        // again.
        manager->soloWeaponId = 0;
        player->StartGame(manager->currentShipID, view);
        isGameStart = true;
    });
}

}  // namespace quelvar
