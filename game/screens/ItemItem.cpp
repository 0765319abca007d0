/*
 * Runs one purchasable cell, whose bought state lives in a data manager flag chosen by
 * purchaseIndex, with isSelected as the cell's own copy. resetItem carries the flag to the cell,
 * and OnClickItem carries a tap back to the flag and the crystal balance. Look, flag and
 * isSelected have to change together, or the next tap would take the wrong branch.
 */
#include "game/screens/ItemItem.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "game/profile/DataManager.h"
#include "game/screens/ConfirmDialogParam.h"
#include "game/screens/ScreenSounds.h"
#include "game/screens/ShopViewParam.h"
#include "game/shell/LocalizationManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

qv::ObscuredBool* ItemItem::Flag(DataManager& data, int index) {
    switch (index) {
        case 0: return &data.isBuyBulletDrop;
        case 1: return &data.isFullWeapon;
        case 2: return &data.isBomb;
        case 3: return &data.isShield;
        case 4: return &data.isBuyHpDrop;
        case 5: return &data.isConvoyShip;
        case 6: return &data.isProtectedSat;
        case 7: return &data.isExtralife;
        case 8: return &data.isSkipWave;
        case 9: return &data.isFullItems;
        default: return nullptr;
    }
}

void ItemItem::SetAllFlags(DataManager& data, bool value) {
    // The result is dereferenced unchecked, so Flag must have a case for each index below
    // ITEM_COUNT.
    for (int i = 0; i < ITEM_COUNT; ++i) *Flag(data, i) = value;
}

void ItemItem::resetItem() {
    DataManager* data = DataManager::FindInstance();
    if (data == nullptr) return;
    // With a purchaseIndex outside the table the cell keeps the look and state it had.
    if (qv::ObscuredBool* flag = Flag(*data, purchaseIndex)) CheckIsBuy(*flag);
}

void ItemItem::CheckIsBuy(bool isbuy) {
    SetLook(isbuy);
    isSelected = isbuy;
}

void ItemItem::SetLook(bool bought) {
    const bool isbuy = bought;
    if (qv::UISprite* background = itemBG.Get()) {
        const char* sprite = isbuy ? SPRITE_BOUGHT : SPRITE_NOT_BOUGHT;
        background->SetSpriteName(sprite);
        // The button holds a normal sprite of its own, which has to agree with the background's.
        if (auto* button = background->gameObject().GetComponent<qv::UIButton>()) button->SetNormalSprite(sprite);
        background->SetHeight(isbuy ? HEIGHT_BOUGHT : HEIGHT_NOT_BOUGHT);
    }
}

void ItemItem::OnClickItem() {
    screen_sounds::PlayClick();
    DataManager* data = DataManager::FindInstance();
    // The click sound has already played by now, so an ignored tap is still heard.
    if (data == nullptr || data->playerData.IsFullItems) return;
    qv::ObscuredBool* flag = Flag(*data, purchaseIndex);
    MainUI* shell = MainUI::FindInstance();
    if (isSelected) {
        SetLook(false);
        // The true here and the false in the buying branch differ on purpose: a refund is
        // synchronised at once, a purchase waits for the start of the battle.
        if (shell != nullptr) shell->AddCrystal(numbPrice, true);
        if (flag != nullptr) *flag = false;
    } else if (data->playerData.Crystal < numbPrice) {
        const LocalizationManager& texts = *LocalizationManager::instance();
        DialogManager::Show(DialogIndex::ConfirmDialog,
                            std::make_shared<ConfirmDialogParam>(
                                texts.GetString("OUT_OF_CRYSTAL_TITLE"), texts.GetString("ITEM_NOT_ENOUGH_CRYSTAL"),
                                [] {
                                    DialogManager::HideAndRun([] {
                                        ViewManager::SwitchView(ViewIndex::ShopView,
                                                                std::make_shared<ShopViewParam>(ShopType::Crystal),
                                                                nullptr);
                                    });
                                },
                                texts.GetString("SHOP")));
        // Leaves before the toggle below, so a refused purchase changes neither the flag nor
        // isSelected.
        return;
    } else {
        SetLook(true);
        if (shell != nullptr) shell->AddCrystal(-numbPrice, false);
        if (flag != nullptr) *flag = true;
    }
    isSelected = !isSelected;
}

}  // namespace quelvar
