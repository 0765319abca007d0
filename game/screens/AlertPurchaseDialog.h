#pragma once
// Too few crystals to buy a ship: offers the shop's free-crystal page, its
// crystal page, or nothing. Its texts are its template's.
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class AlertPurchaseDialog : public BaseDialog {
public:
    qv::Ref<qv::UILabel> contentLb, titleLb;
    qv::Ref<qv::UISprite> freeBtn, buyBtn, cancelBtn;
    qv::Ref<qv::UITexture> bG;
    qv::Ref<qv::UISprite> bgCover;
    qv::Ref<qv::UILabel> freeLb, buyLb, cancelLb;

    void Awake() override { ScaleContainerByWidthRate(); }
    void OnClickFreeBtn();
    void OnClickBuyBtn();
    void OnClickCancelBtn();
};

}  // namespace quelvar
