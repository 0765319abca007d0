/*
 * Stores the player's answer to the rating question and decides from it when to ask again. A "no"
 * moves the question from the ranking screen to the start screen, while Never and Rated make both
 * rules false.
 */
#include "game/screens/RateDialog.h"

#include "engine/core/ApplicationControl.h"
#include "game/base/Settings.h"
#include "game/profile/SecurePrefs.h"
#include "game/ui/DialogManager.h"

namespace quelvar {

// A missing entry reads as NotAsked, so a new profile needs no setup.
int RateDialog::StoredRateStatus() { return SecurePrefs::Store().GetInt(RATE_STATUS_KEY, NotAsked); }

bool RateDialog::ShouldAskFromRanking() {
    return SecurePrefs::Store().GetBool(IS_PLAY_COMPLETE_KEY, false) && StoredRateStatus() == NotAsked;
}

bool RateDialog::ShouldAskFromStart() {
    return SecurePrefs::Store().GetBool(IS_PLAY_COMPLETE_KEY, false) && StoredRateStatus() == AskLater;
}

void RateDialog::Answer(int status) {
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    store.SetInt(RATE_STATUS_KEY, status);
    // Flushed at once so that the answer does not wait for a later save.
    store.Flush();
}

void RateDialog::OnYesButtonClick() {
    qv::ApplicationControl::OpenURL(Settings::Get("storePageUrl"));
    Answer(Rated);
    DialogManager::Hide();
}

void RateDialog::OnNoButtonClick() {
    Answer(AskLater);
    DialogManager::Hide();
}

void RateDialog::OnNeverButtonClick() {
    Answer(Never);
    DialogManager::Hide();
}

}  // namespace quelvar
