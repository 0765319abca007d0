#pragma once
// Asks for a rating in the application store; its texts are its template's.
// The answer is kept under "RateStatus": 1 = no (ask again at the next start),
// 2 = never, 3 = rated (the store page was opened). Who shows it: the ranking
// screen when a battle was won and nothing was answered yet, the start
// screen's start button after a "no".
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"
#include "game/ui/BaseDialog.h"

namespace quelvar {

class RateDialog : public BaseDialog {
public:
    static constexpr const char* RATE_STATUS_KEY = "RateStatus";
    static constexpr const char* IS_PLAY_COMPLETE_KEY = "IsPlayComplete";
    enum RateStatus : int { NotAsked = 0, AskLater = 1, Never = 2, Rated = 3 };

    qv::Ref<qv::UILabel> content;

    void Awake() override { ScaleContainerByWidthRate(); }
    void OnYesButtonClick();
    void OnNoButtonClick();
    void OnNeverButtonClick();

    // The stored answer and the two showing rules.
    static int StoredRateStatus();
    static bool ShouldAskFromRanking();  // a battle won, nothing answered
    static bool ShouldAskFromStart();    // a battle won, answered "no"

private:
    static void Answer(int status);
};

}  // namespace quelvar
