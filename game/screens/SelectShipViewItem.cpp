/*
 * Fills, labels and answers the button of one carousel card, which stands for the shop or for a
 * ship. An Init call stores what the card represents and sizes its widgets; SetDisplay then
 * compares the ship with the profile's list and leaves the result in isLock, which OnClickButton
 * relies on, so SetDisplay has to run before a tap is handled. A purchase goes through a
 * confirmation dialog whose callback adds the ship to the profile, saves it and runs SetDisplay
 * again.
 */
#include "game/screens/SelectShipViewItem.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/screens/ScreenSounds.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/screens/NotifyPuchaseDialogParam.h"
#include "game/shell/GameManager.h"
#include "game/shell/LocalizationManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

namespace {
std::string Text(const char* id) { return LocalizationManager::instance()->GetString(id); }

// Sizes a widget to its picture's pixels times the screen's scale.
void SizeToPicture(qv::UIBasicSprite* widget, float scaleRate) {
    if (widget == nullptr) return;
    widget->MakePixelPerfect();
    widget->SetDimensions(widget->Width() * scaleRate, widget->Height() * scaleRate);
}
}  // namespace

// The purchase key found here is what CrystalPrice looks up later, so a ship without a key ends up
// with a price of 0.
void SelectShipViewItem::Init(const PlayerShipConfigRecord& record, const std::string& texture, float scaleRate) {
    shipRecord = record;
    hasShipRecord = true;
    type = ItemType::Ship;
    if (GameManager* manager = GameManager::FindInstance()) purchaseId = manager->GetShipPurcharIDByConfId(record.id);
    SetUp(texture, scaleRate);
}

void SelectShipViewItem::Init(ItemType itemType, const std::string& texture, float scaleRate) {
    hasShipRecord = false;
    type = itemType;
    // A card reused as the shop must not keep the key of the ship it showed before.
    purchaseId.clear();
    SetUp(texture, scaleRate);
}

// Sizes come first, because the button's place is worked out from the scaled heights. A widget
// that is not wired is skipped.
void SelectShipViewItem::SetUp(const std::string& texture, float scaleRate) {
    if (qv::UITexture* picture = shipImage.Get()) picture->SetTextureName(texture);
    SizeToPicture(shipImage.Get(), scaleRate);
    SizeToPicture(bgSprite.Get(), scaleRate);
    SizeToPicture(btnSprite.Get(), scaleRate);
    if (qv::UILabel* caption = lableBtn.Get()) caption->SetFontSize(scaleRate * 25);
    qv::Transform* button = btnButton.Get();
    if (button != nullptr && btnSprite.Get() != nullptr && bgSprite.Get() != nullptr) {
        // With a button 78 high on a card 400 high, y is 78 / 1.3 - 200 = -140, so the button
        // moves with the card's lower edge at whatever scale.
        button->SetLocalPosition({0, btnSprite->Height() / 1.3f - bgSprite->Height() * 0.5f, 0});
    }
}

// No key, no manager and no entry in the price table all give 0, which callers read as not for
// sale for crystals.
int SelectShipViewItem::CrystalPrice() const {
    if (purchaseId.empty()) return 0;
    GameManager* manager = GameManager::FindInstance();
    if (manager == nullptr) return 0;
    auto it = manager->shipCrystalPrices.find(purchaseId);
    return it != manager->shipCrystalPrices.end() ? it->second : 0;
}

std::string SelectShipViewItem::PriceCaption(int price, const std::string& crystalsWord) {
    // Whole thousands, rounded down by the integer division: 12000 and 12999 both give "12k", and
    // a price under 1000 gives "0k".
    return std::to_string(price / 1000) + "k " + crystalsWord;
}

void SelectShipViewItem::SetDisplay() {
    qv::UILabel* caption = lableBtn.Get();
    qv::GameObject* button = btnButton.Get() != nullptr ? &btnButton->gameObject() : nullptr;
    if (type == ItemType::Shop) {
        if (caption != nullptr) caption->SetText(Text("SHOP"));
        if (button != nullptr) button->SetActive(true);
        return;
    }
    DataManager* data = DataManager::FindInstance();
    // Without a profile the ship counts as not owned, so the card shows as locked.
    const bool owned = data != nullptr && std::find(data->playerData.Ships.begin(), data->playerData.Ships.end(),
                                                    shipRecord.id) != data->playerData.Ships.end();
    isLock = !owned;
    const int price = CrystalPrice();
    // A locked ship with no price loses its button, so its caption is left as it was.
    if (button != nullptr) button->SetActive(!isLock || price > 0);
    if (caption == nullptr) return;
    if (!isLock) {
        caption->SetText(Text("SELECT"));
    } else if (price > 0) {
        caption->SetText(PriceCaption(price, Text("CRYSTALS")));
    }
}

void SelectShipViewItem::OnClickButton() {
    screen_sounds::PlayClick();
    if (type == ItemType::Shop) {
        ViewManager::SwitchView(ViewIndex::ShopView);
        return;
    }
    if (!isLock) {
        if (BattleHost* host = BattleHost::Current()) host->currentShipID = shipRecord.id;
        ViewManager::SwitchView(ViewIndex::SelectItemView);
        return;
    }
    // The price is looked up again at the tap, so the check below and the dialog's text use the
    // current table.
    const int price = CrystalPrice();
    if (price <= 0) return;
    DataManager* data = DataManager::FindInstance();
    if (data == nullptr) return;
    // A balance equal to the price is enough.
    if (data->playerData.Crystal < price) {
        DialogManager::Show(DialogIndex::AlertPurchaseDialog);
        return;
    }
    const std::string content = Text("DESCRIPTION_BUY_SHIP") + " " + std::to_string(price) + " " +
                                Text("CRYSTALS");
    // The dialog's answer comes after this method has returned, so the callback holds a Ref and
    // checks it instead of keeping a bare this.
    qv::Ref<SelectShipViewItem> self = this;
    DialogManager::Show(DialogIndex::NotifyPurchaseDialog,
                        std::make_shared<NotifyPuchaseDialogParam>(
                            Text("CONFIRMATION_LABEL"), content, purchaseId, [self](int idShip) {
                                if (SelectShipViewItem* card = self.Get()) card->OnBuyShipSeccess(idShip);
                            }));
}

void SelectShipViewItem::OnBuyShipSeccess(int idShip) {
    // The card may have been given another ship by the time the answer arrives; an answer for a
    // different id is dropped.
    if (type != ItemType::Ship || idShip != shipRecord.id) return;
    if (Client* client = Client::FindInstance()) client->BuyItem(1, idShip, nullptr);
    if (DataManager* data = DataManager::FindInstance()) {
        const SharedList<int32_t>& ships = data->playerData.Ships;
        // The list must hold a ship once, so a repeated answer adds nothing.
        if (std::find(ships.begin(), ships.end(), idShip) == ships.end()) ships->push_back(idShip);
        data->SaveData();
    }
    // Last, because it reads the list changed above to turn the button from buying to selecting.
    SetDisplay();
}

}  // namespace quelvar
