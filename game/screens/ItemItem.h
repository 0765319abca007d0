#pragma once
// One cell of the pre-battle item screen: a support item for the next battle
// with its crystal price. A tap buys it (the crystals go at once, the server
// hears of it when the battle starts); a second tap sells it back for the
// same price (told to the server at once). A profile that owns every item
// gets them all for nothing and its cells ignore taps.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/routine/Behaviour.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/prefs/Obscured.h"

namespace quelvar {

class DataManager;

enum class PurchaseType : int32_t { ByCoin = 0 };

class ItemItem : public qv::Behaviour {
public:
    static constexpr int ITEM_COUNT = 10;
    static constexpr const char* SPRITE_BOUGHT = "Highlight-bar";
    static constexpr const char* SPRITE_NOT_BOUGHT = "BG_item";
    static constexpr float HEIGHT_BOUGHT = 95;
    static constexpr float HEIGHT_NOT_BOUGHT = 100;

    int32_t purchaseIndex = 0;
    int32_t numbPrice = 0;
    PurchaseType purchaseType = PurchaseType::ByCoin;
    qv::Ref<qv::UISprite> itemBG, itemIcon, itemIcon_1;
    qv::Ref<qv::UILabel> itemName, itemDescription, price;
    bool isSelected = false;

    void resetItem();
    void CheckIsBuy(bool isbuy);
    void OnClickItem();

    // The data manager's flag for a cell index (0 to 9), null outside.
    static qv::ObscuredBool* Flag(DataManager& data, int index);
    // Sets every one of the ten flags.
    static void SetAllFlags(DataManager& data, bool value);

private:
    // The bought or not-bought look, leaving isSelected as it is.
    void SetLook(bool bought);
};

}  // namespace quelvar
