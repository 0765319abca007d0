/*
 * Fills the pause dialog's labels from its parameter object and carries out its two buttons.
 * Resuming sets the time scale back to 1 before hiding. Exiting goes through OnCloseAds, which
 * first brings the profile up to date from the parameter kept by Setup, then posts the score and
 * loads the menu.
 */
#include "game/battle/ui/PauseDialog.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/base/SoundManager.h"
#include "game/battle/ui/BattleExit.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/ui/DialogManager.h"

namespace quelvar {
namespace {
void Show(const qv::Ref<qv::UILabel>& label, int value) {
    if (qv::UILabel* l = label.Get()) l->SetText(std::to_string(value));
}
}  // namespace

void PauseDialog::Setup(std::shared_ptr<DialogParams> params) {
    // A parameter of another type casts to null: the labels keep their old text, the base setup
    // still runs, and OnCloseAds later skips the best score.
    param = std::dynamic_pointer_cast<PauseDialogParam>(params);
    if (!param) {
        qv::Log::Error("[PauseDialog] Shown without its PauseDialogParam");
    } else {
        Show(scoreLb, param->curScore);
        Show(bestScoreLb, param->bestScore);
        Show(crystalLb, param->numbCrystals);
    }
    BaseDialog::Setup(params);
}

void PauseDialog::OnClickResume() {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayerCanonReplay();
    qv::Time::SetTimeScale(1);
    DialogManager::Hide(this);
}

void PauseDialog::OnClickExit() {
    if (AdsManager* ads = AdsManager::FindInstance()) ads->HideBanner();
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayAudioClick();
    OnCloseAds();
}

void PauseDialog::OnCloseAds() {
    BattleExit::PrepareLeave();
    if (DataManager* data = DataManager::FindInstance(); data != nullptr && param) {
        // Strictly higher only: with 900 stored, 900 writes nothing and 901 is saved. This has to
        // come before PostScore, which reads the best score from the profile.
        if (data->playerData.BestScore < param->curScore) {
            data->playerData.BestScore = param->curScore;
            data->SaveData();
        }
    }
    if (Client* client = Client::FindInstance()) client->PostScore(nullptr);
    DialogManager::Hide(this);
    BattleExit::LoadMainMenu();
}

}  // namespace quelvar
