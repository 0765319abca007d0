/*
 * Runs the revive offer from the countdown to one of two ends: the ship reborn or the game over.
 * The countdown routine, the buttons and the ad callbacks share isStopTimer and reward. A button
 * that takes the decision sets isStopTimer first, so the countdown can no longer end the battle
 * behind it.
 */
#include "game/battle/ui/ReviveDialog.h"

#include <string>

#include "engine/routine/Waits.h"
#include "game/ads/AdsManager.h"
#include "game/base/BattleHost.h"
#include "game/battle/player/BasePlayer.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/ui/DialogIndex.h"
#include "game/ui/DialogManager.h"
#include "game/ui/NotifyDialogParam.h"

namespace quelvar {
namespace {
void GameOver() {
    if (BasePlayer* ship = BattleHost::playerController.Get()) ship->SetGameOver();
}
}  // namespace

void ReviveDialog::Setup(std::shared_ptr<DialogParams> params) {
    BaseDialog::Setup(params);
    // Both flags are cleared before the routine starts, since a stale isStopTimer would skip its
    // loop. Stopping by name first keeps an earlier countdown from writing to the same label.
    isStopTimer = false;
    reward = 0;
    StopRoutine("Countdown");
    StartRoutine("Countdown", Countdown());
}

void ReviveDialog::ShowNumber(int value) {
    shown = value;
    if (qv::UILabel* label = timer.Get()) label->SetText(std::to_string(value));
}

qv::Routine ReviveDialog::Countdown() {
    int left = COUNTDOWN_FROM;
    ShowNumber(left);
    // This wait adds to the one in the loop's first pass, which is why the first number stays
    // twice as long as the others.
    co_await qv::WaitForSecondsRealtime(1);
    while (left > 0 && !isStopTimer) {
        left -= 1;
        co_await qv::WaitForSecondsRealtime(1);
        // A button may have been pressed during the wait, so the flag is read again before the
        // label changes.
        if (isStopTimer) co_return;
        ShowNumber(left);
    }
    if (left == 0 && !isStopTimer) HideThenGameOver();
}

void ReviveDialog::HideThenGameOver() { DialogManager::HideAndRun(this, [] { GameOver(); }); }

void ReviveDialog::ReviveShip() {
    if (BasePlayer* ship = BattleHost::playerController.Get()) ship->Reborn();
    DialogManager::Hide(this);
}

void ReviveDialog::OnCrystalReviveButtonClick() {
    DataManager* data = DataManager::FindInstance();
    // With a price of 500, 499 crystals are refused and 500 leave 0. A refusal returns before
    // isStopTimer is set, so the countdown goes on.
    if (data == nullptr || data->playerData.Crystal < crystalRevive) return;
    data->playerData.Crystal = data->playerData.Crystal - crystalRevive;
    data->SaveData();
    if (Client* client = Client::FindInstance()) client->SyncCrystal(nullptr);
    isStopTimer = true;
    ReviveShip();
}

void ReviveDialog::OnFreeReviveButtonClick() {
    isStopTimer = true;
    AdsManager* ads = AdsManager::FindInstance();
    if (ads != nullptr && ads->IsRewardLoaded()) {
        qv::Ref<ReviveDialog> self = this;
        ads->ShowRewardVideo(
            [self] {
                if (ReviveDialog* d = self.Get()) d->reward = 1;
            },
            [self] {
                if (ReviveDialog* d = self.Get()) d->reward = 2;
            });
        return;
    }
    qv::Ref<ReviveDialog> self = this;
    DialogManager::Show(DialogIndex::NotifyDialog,
                        std::make_shared<NotifyDialogParam>(ADS_TITLE, NO_ADS_TEXT, [self] {
                            if (ReviveDialog* d = self.Get()) d->HideThenGameOver();
                        }));
}

void ReviveDialog::Update() {
    // Cleared before it is acted on, so one outcome is applied once.
    if (reward == 1) {
        reward = 0;
        ReviveShip();
    } else if (reward == 2) {
        reward = 0;
        HideThenGameOver();
    }
}

}  // namespace quelvar
