/*
 * Shows a battle's result and leads back to the menu. Setup fills the labels and the badge from
 * the parameter. OnClickOk goes through the ad layer when there is one, and OnOK then does the
 * leaving.
 */
#include "game/battle/ui/VictoryDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/base/SoundManager.h"
#include "game/battle/ui/BattleExit.h"
#include "game/profile/SecurePrefs.h"
#include "game/ui/DialogManager.h"

namespace quelvar {
namespace {
void Show(const qv::Ref<qv::UILabel>& label, int value) {
    if (qv::UILabel* l = label.Get()) l->SetText(std::to_string(value));
}
}  // namespace

void VictoryDialog::Setup(std::shared_ptr<DialogParams> params) {
    auto param = std::dynamic_pointer_cast<VictoryDialogParam>(params);
    if (!param) {
        qv::Log::Error("[VictoryDialog] Shown without its VictoryDialogParam");
    } else {
        Show(scoreLb, param->curScore);
        Show(bestScoreLb, param->bestScore);
        Show(crystalLb, param->numbCrystals);
    }
    // Set on every showing, so a badge left from an earlier battle is hidden again, also when the
    // parameter is missing.
    if (qv::GameObject* badge = newBestScoreObject.Get()) badge->SetActive(param && param->isBestScore);
    BaseDialog::Setup(params);
}

void VictoryDialog::OnClickOk() {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayAudioClick();
    qv::Ref<VictoryDialog> self = this;
    // One callback serves both outcomes of the interstitial, and is called directly without an ads
    // manager, so the player isn't held here.
    auto ok = [self] {
        if (VictoryDialog* dialog = self.Get()) dialog->OnOK();
    };
    if (AdsManager* ads = AdsManager::FindInstance()) ads->ShowInterstitial(ok, ok);
    else ok();
}

void VictoryDialog::OnOK() {
    BattleExit::PrepareLeave();
    qv::EncryptedPrefs& prefs = SecurePrefs::Store();
    // Written and flushed the first time only; later battles just read it.
    if (!prefs.GetBool(IS_PLAY_COMPLETE_KEY, false)) {
        prefs.SetBool(IS_PLAY_COMPLETE_KEY, true);
        prefs.Flush();
    }
    DialogManager::Hide(this);
    BattleExit::LoadMainMenu();
}

}  // namespace quelvar
