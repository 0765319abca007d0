/*
 * Runs the item screen from its slide-in to the launch of the battle. Entering brings the cells in
 * line with the data manager's flags, which the cells then change on each purchase or refund.
 * Start settles the crystals with the server, makes a full-items purchase permanent, and then
 * changes the scene.
 */
#include "game/screens/SelectItemView.h"

#include <memory>

#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/screens/MenuShellBridge.h"
#include "game/screens/ScreenSounds.h"
#include "game/screens/ShopViewParam.h"
#include "game/ui/StandardSlide.h"
#include "game/ui/UiSeams.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

void SelectItemView::Awake() {
    if (qv::GameObject* panel = centerOb.Get()) UiSeams::ScaleByWidthRate(panel->transform());
    if (qv::GameObject* button = startBtn.Get()) UiSeams::ScaleByWidthRate(button->transform());
}

void SelectItemView::WalkedIn() {
    // Cleared on each entry, so that start works again after an earlier launch.
    starting = false;
    StandardSlide::Enter(centerOb.Get(), startBtn.Get(), false);
    if (DataManager* data = DataManager::FindInstance(); data != nullptr && data->playerData.IsFullItems) {
        // Must come before the loop below, because the cells read their look from these flags.
        ItemItem::SetAllFlags(*data, true);
    }
    for (const qv::Ref<ItemItem>& cell : items) {
        if (ItemItem* item = cell.Get()) item->resetItem();
    }
    View::WalkedIn();
}

bool SelectItemView::PreWalkOut() {
    StandardSlide::Exit(centerOb.Get(), startBtn.Get());
    return View::PreWalkOut();
}

float SelectItemView::WalkOut() { return StandardSlide::WALK_OUT_SECONDS; }

void SelectItemView::OnClickStar() {
    if (starting) return;
    starting = true;
    Client* client = Client::FindInstance();
    // Purchases in the cells change the balance without synchronising it, so the total is sent
    // here.
    if (client != nullptr) client->SyncCrystal(nullptr);
    if (DataManager* data = DataManager::FindInstance()) {
        PlayerData& player = data->playerData;
        if (!player.IsFullItems) {
            // Reached only while the profile does not yet own everything, so the purchase is sent
            // once and not before every battle.
            if (data->isFullItems && client != nullptr) client->BuyFullItem(nullptr);
            player.IsFullItems = static_cast<bool>(data->isFullItems);
            // Paid for: kept at once, not only when the application next pauses.
            if (player.IsFullItems) data->SaveData();
        }
        // Also covers a profile that became a full owner just above: the other flags must be set
        // before the scene changes.
        if (player.IsFullItems) ItemItem::SetAllFlags(*data, true);
    }
    screen_sounds::PlayClick();
    MenuShellBridge::ChangeScence(1);
}

void SelectItemView::OnClickFreeCrystal() {
    screen_sounds::PlayClick();
    ViewManager::SwitchView(ViewIndex::ShopView, std::make_shared<ShopViewParam>(ShopType::Free), nullptr);
}

void SelectItemView::OnClickBuyCrystal() {
    screen_sounds::PlayClick();
    ViewManager::SwitchView(ViewIndex::ShopView, std::make_shared<ShopViewParam>(ShopType::Crystal), nullptr);
}

}  // namespace quelvar
