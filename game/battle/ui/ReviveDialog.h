#pragma once
// The battle's one revive offer, shown while the battle is stopped after the
// ship's first loss: 500 crystals or a rewarded video, within a countdown.
//
// Timeline (t = real seconds since the dialog was shown: the battle behind it
// is frozen at time scale 0):
//   t = 0     "5"; the countdown starts.
//   t = 2     "4"  (so 5 stays for 2 s), then "3", "2", "1" a second apart;
//   t = 6     "0": the dialog hides and the ship's SetGameOver ends the battle.
// The crystal button (with enough crystals) or the video button stops the
// countdown (isStopTimer); the countdown then ends silently at its next step.
// A video's outcome arrives from the ad layer in the middle of some frame; it
// is only recorded in `reward` and applied in the dialog's next Update:
//   reward 1 (paid)      -> the ship is revived, the dialog hides;
//   reward 2 (not paid)  -> the dialog hides, then SetGameOver.
#include <memory>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UILabel.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class ReviveDialog : public BaseDialog {
public:
    static constexpr int COUNTDOWN_FROM = 5;
    static constexpr const char* ADS_TITLE = "Ads";
    static constexpr const char* NO_ADS_TEXT = "No Ads available! Please try later!";

    qv::Ref<qv::UILabel> timer;
    int crystalRevive = 500;
    bool isStopTimer = false;
    int reward = 0;  // 0 nothing pending, 1 the video paid, 2 it was not watched to the end

    void Setup(std::shared_ptr<DialogParams> params) override;
    void OnFreeReviveButtonClick();
    void OnCrystalReviveButtonClick();
    void Update() override;

    // The number the countdown shows (tests and the automation read it).
    int Shown() const { return shown; }

private:
    qv::Routine Countdown();
    void ShowNumber(int value);
    void HideThenGameOver();
    void ReviveShip();

    int shown = COUNTDOWN_FROM;
};

}  // namespace quelvar
