#pragma once
// Confirms buying a ship with crystals. OK takes the ship's crystal price
// through the menu shell (with the server's synchronisation), hides the
// dialog, adds the ship to the owned ships, shows the ship-unlocked notice
// and then runs the action with the ship's id (the ship card's own success
// step). Its texts come from its NotifyPuchaseDialogParam.
//
// Nothing is taken when the purchase cannot go through: an unknown purchase
// key, a ship already owned, or a balance that fell below the price since
// the dialog was shown (then the too-few-crystals alert opens instead).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class NotifyPurchaseDialog : public BaseDialog {
public:
    qv::Ref<qv::UILabel> contentLb, titleLb;
    qv::Ref<qv::UISprite> okBtn, cancelBtn;
    qv::Ref<qv::UITexture> bG;
    qv::Ref<qv::UISprite> bgCover;
    std::string purchaseid;
    std::function<void(int)> action;

    void Awake() override { ScaleContainerByWidthRate(); }
    // Requires a NotifyPuchaseDialogParam.
    void Setup(std::shared_ptr<DialogParams> params) override;
    void OnClickOk();
    void OnClickCancel();
};

}  // namespace quelvar
