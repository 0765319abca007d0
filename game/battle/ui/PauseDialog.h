#pragma once
// The battle, frozen (the display set time scale 0 before showing this):
// score, best score and crystals at the moment of pausing; resume goes on
// where it froze, exit leaves for the menu's rankings keeping what was won.
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class PauseDialogParam : public DialogParams {
public:
    PauseDialogParam(int curScore_, int bestScore_, int numbCrystals_)
        : curScore(curScore_), bestScore(bestScore_), numbCrystals(numbCrystals_) {}
    int curScore;
    int bestScore;
    int numbCrystals;
};

class PauseDialog : public BaseDialog {
public:
    qv::Ref<qv::UITexture> bg;
    qv::Ref<qv::UISprite> bgCover, exitBtn, resumetn;
    qv::Ref<qv::UILabel> scoreLb, bestScoreLb, crystalLb;
    std::shared_ptr<PauseDialogParam> param;

    void Awake() override { ScaleContainerByWidthRate(); }
    // Requires a PauseDialogParam.
    void Setup(std::shared_ptr<DialogParams> params) override;
    void OnClickResume();
    void OnClickExit();
    void OnCloseAds();
};

}  // namespace quelvar
