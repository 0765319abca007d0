#pragma once
// A notice with one OK button. The OK button hides the notice first and then
// runs its action, so a dialog the action shows takes the notice's place.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class NotifyDialog : public BaseDialog {
public:
    qv::Ref<qv::UILabel> contentLb, titleLb;
    qv::Ref<qv::UISprite> okBtn;
    qv::Ref<qv::UITexture> bG;
    qv::Ref<qv::UISprite> bgCover;
    std::function<void()> action;

    void Awake() override { ScaleContainerByWidthRate(); }
    // Requires a NotifyDialogParam.
    void Setup(std::shared_ptr<DialogParams> params) override;
    void OnClickOk();
};

}  // namespace quelvar
