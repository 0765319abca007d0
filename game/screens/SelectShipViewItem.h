#pragma once
// One card of the ship carousel: the shop card or a ship with its small
// picture and one button. The button's caption says what a tap does: open
// the shop, select an owned ship, or buy a locked one for crystals (a
// locked ship without a crystal price shows no button).
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/tables/PlayerShipConfig.h"

namespace quelvar {

enum class ItemType : int32_t { Shop = 0, Ship = 1 };

class SelectShipViewItem : public qv::Behaviour {
public:
    qv::Ref<qv::UITexture> shipImage;
    qv::Ref<qv::UILabel> lableBtn;
    qv::Ref<qv::Transform> btnButton;
    qv::Ref<qv::UITexture> bgSprite;
    qv::Ref<qv::UISprite> btnSprite;
    std::string purchaseId;
    bool isLock = false;
    // A copy: the card outlives no table, but a copy keeps it safe if the tables are reloaded.
    PlayerShipConfigRecord shipRecord;
    bool hasShipRecord = false;
    ItemType type = ItemType::Shop;

    void Init(const PlayerShipConfigRecord& record, const std::string& texture, float scaleRate);
    void Init(ItemType itemType, const std::string& texture, float scaleRate);
    void SetDisplay();
    void OnClickButton();
    void OnBuyShipSeccess(int idShip);

    // "12k Crystals": the price in thousands and the localised word.
    static std::string PriceCaption(int price, const std::string& crystalsWord);
    // The ship's crystal price, 0 when it has none.
    int CrystalPrice() const;

private:
    void SetUp(const std::string& texture, float scaleRate);
};

}  // namespace quelvar
