#pragma once
// The result of a battle, shown at every end of one (also after a death):
// score, best score, crystals collected, and a badge for a new best. OK shows
// an interstitial and, whatever it does, leaves for the menu's rankings.
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class VictoryDialogParam : public DialogParams {
public:
    VictoryDialogParam(int curScore_, int bestScore_, int numbCrystals_, bool isBestScore_)
        : curScore(curScore_), bestScore(bestScore_), numbCrystals(numbCrystals_), isBestScore(isBestScore_) {}
    int curScore;
    int bestScore;
    int numbCrystals;
    bool isBestScore;
};

class VictoryDialog : public BaseDialog {
public:
    static constexpr const char* IS_PLAY_COMPLETE_KEY = "IsPlayComplete";

    qv::Ref<qv::UITexture> bg;
    qv::Ref<qv::UISprite> bgCover, okBtn;
    qv::Ref<qv::GameObject> newBestScoreObject;
    qv::Ref<qv::UILabel> scoreLb, bestScoreLb, crystalLb;

    void Awake() override { ScaleContainerByWidthRate(); }
    // Requires a VictoryDialogParam.
    void Setup(std::shared_ptr<DialogParams> params) override;
    void OnClickOk();
    void OnOK();
};

}  // namespace quelvar
