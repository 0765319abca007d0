/*
 * Turns a confirmed purchase key into an owned ship. Setup stores the key and the action, and
 * OnClickOk looks up price and ship id, makes its checks, and only then takes crystals and records
 * the ship. Every path through OnClickOk hides the dialog, and the action is dropped on those that
 * buy nothing.
 */
#include "game/screens/NotifyPurchaseDialog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/profile/DataManager.h"
#include "game/screens/NotifyPuchaseDialogParam.h"
#include "game/shell/GameManager.h"
#include "game/shell/LocalizationManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/NotifyDialogParam.h"

namespace quelvar {

void NotifyPurchaseDialog::Setup(std::shared_ptr<DialogParams> params) {
    auto param = std::dynamic_pointer_cast<NotifyPuchaseDialogParam>(params);
    if (!param) {
        qv::Log::Error("[NotifyPurchaseDialog] Shown without its NotifyPuchaseDialogParam");
        // Key and action are reset so that a reused dialog cannot buy the ship of its previous
        // showing.
        purchaseid.clear();
        action = nullptr;
    } else {
        if (qv::UILabel* title = titleLb.Get()) title->SetText(param->title);
        if (qv::UILabel* content = contentLb.Get()) content->SetText(param->content);
        purchaseid = param->purchaseId;
        action = param->action;
    }
    BaseDialog::Setup(params);
}

void NotifyPurchaseDialog::OnClickOk() {
    // Taken first: once hidden, the pool may hand this dialog out again.
    const std::string key = purchaseid;
    std::function<void(int)> then = std::move(action);
    // A moved-from std::function has unspecified content, hence the explicit reset.
    action = nullptr;
    GameManager* manager = GameManager::FindInstance();
    DataManager* data = DataManager::FindInstance();
    MainUI* shell = MainUI::FindInstance();
    // These stay null when the key is missing from the table concerned, and both must be found for
    // the purchase to go on.
    const int* price = nullptr;
    const int* ship = nullptr;
    if (manager != nullptr) {
        if (auto found = manager->shipCrystalPrices.find(key); found != manager->shipCrystalPrices.end())
            price = &found->second;
        if (auto found = manager->shipKeys.find(key); found != manager->shipKeys.end()) ship = &found->second;
    }
    if (data == nullptr || shell == nullptr || price == nullptr || ship == nullptr) {
        qv::Log::Error("[NotifyPurchaseDialog] No crystal price or ship for the purchase key " + key);
        DialogManager::Hide();
        return;
    }
    const int shipId = *ship;
    const auto& owned = *data->playerData.Ships;
    if (std::find(owned.begin(), owned.end(), shipId) != owned.end()) {
        // Already the player's: taking the price again would buy nothing.
        DialogManager::Hide();
        return;
    }
    // At a price of 100, a balance of 100 passes and 99 opens the alert.
    if (static_cast<int>(data->playerData.Crystal) < *price) {
        // The balance fell since the dialog opened; a spend below zero would
        // leave 0 and still hand the ship over.
        DialogManager::Hide();
        DialogManager::Show(DialogIndex::AlertPurchaseDialog);
        return;
    }
    // The amount is negative because the same call also adds crystals.
    shell->AddCrystal(-*price, true);
    DialogManager::Hide();
    // The id joins the list before the action runs, so the action already finds the ship owned.
    data->playerData.Ships->push_back(shipId);
    const LocalizationManager& texts = *LocalizationManager::instance();
    DialogManager::Show(DialogIndex::NotifyDialog,
                        std::make_shared<NotifyDialogParam>(texts.GetString("PURCHAS_SHIP_LABEL"),
                                                            texts.GetString("UNLOCKED_SHIP_DESRCIPTION")));
    // Runs after the notice has been requested, with the local copy of the action, since the
    // member was emptied above.
    if (then) then(shipId);
}

void NotifyPurchaseDialog::OnClickCancel() { DialogManager::Hide(); }

}  // namespace quelvar
