#pragma once
// The exit prompt of the device's back key: the game pauses (time scale 0)
// while it is open; exit ends the application, resume (or any hide, through
// WalkOut) lets time run again. Its texts are its template's. Pressing the
// back key while it is open stacks another prompt.
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class BackOptionDialog : public BaseDialog {
public:
    qv::Ref<qv::UILabel> contentLb, titleLb;
    qv::Ref<qv::UISprite> exitBtn, resumeBtn;
    qv::Ref<qv::UITexture> bG;
    qv::Ref<qv::UISprite> bgCover;

    void Awake() override { ScaleContainerByWidthRate(); }
    void Setup(std::shared_ptr<DialogParams> params) override;
    void WalkOut() override;
    void OnClickExit();
    void OnClickCancel();
};

}  // namespace quelvar
