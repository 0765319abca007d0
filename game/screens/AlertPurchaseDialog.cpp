/*
 * Every button hides the dialog first; the free and buy buttons then switch to the shop view, with
 * a ShopViewParam whose ShopType selects the page to open.
 */
#include "game/screens/AlertPurchaseDialog.h"

#include <memory>

#include "game/screens/ShopViewParam.h"
#include "game/ui/DialogManager.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

void AlertPurchaseDialog::OnClickFreeBtn() {
    DialogManager::Hide();
    ViewManager::SwitchView(ViewIndex::ShopView, std::make_shared<ShopViewParam>(ShopType::Free), nullptr);
}

void AlertPurchaseDialog::OnClickBuyBtn() {
    DialogManager::Hide();
    ViewManager::SwitchView(ViewIndex::ShopView, std::make_shared<ShopViewParam>(ShopType::Crystal), nullptr);
}

void AlertPurchaseDialog::OnClickCancelBtn() { DialogManager::Hide(); }

}  // namespace quelvar
