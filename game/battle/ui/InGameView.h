#pragma once
// The display over a battle: score, crystal balance, the hit-point bar that
// blinks below a fifth, the pause button, the shield and bomb buttons when
// those items were bought, and the race panel against the friends' best
// scores. The ship reports its figures here (UpdatelabelScore, ...).
//
// The race panel follows the score from the lowest friend upwards:
//   entrance   panel on the lowest friend ("Rank n - name", their score), in
//              view; 3 s later it slides out (local y -100 over 1 s).
//   a friend   passed: the panel slides in on the next friend to beat with the
//              distance left, and 1.2 s later slides out again.
//   the top    passed: "New Record" under the player's own entry; the panel
//              stops following the score.
// Distances count down over 0.55 s: at most ten single steps from the last
// distance shown (0.05 s apart), then the new distance.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/profile/FriendData.h"
#include "game/ui/View.h"

namespace quelvar {

class TouchDetectMoveShip;

class InGameView : public View {
public:
    // --- template parts ---
    qv::Ref<qv::UITexture> bg;
    qv::Ref<qv::Transform> btnPause;
    qv::Ref<qv::UILabel> lbScore, lbCrystal;
    qv::Ref<qv::UIProgressBar> hpSlider;
    qv::Ref<qv::UISprite> touchDetect;
    qv::Ref<TouchDetectMoveShip> touchDetectMove;
    qv::Ref<qv::GameObject> ranking;
    qv::Ref<qv::UITexture> imageFriend;
    qv::Ref<qv::UILabel> nameFriend, scoreFriend, orderFriend;
    qv::Ref<qv::UISprite> forground;
    qv::Ref<qv::UISprite> shieldBtn, shieldBg, bombBtn, bombBg;
    qv::Ref<qv::UILabel> shieldLb, bombLb;
    std::uint32_t noimage = 0;  // the placeholder picture's texture
    // The layout, drawn for a 768-unit-wide screen: scaled to the root's width
    // and its top and bottom groups moved to the screen's edges when the view
    // first becomes active.
    qv::Ref<qv::Transform> layout, topAnchor, bottomAnchor;

    // --- state ---
    int shieldCount = 0;
    int bombCount = 0;
    int screenHeight = 1024;
    int screenWidth = 768;
    float scaleRate = 1;
    bool isEffect = false;
    int currentScoreFriend = 0;
    int indexFriend = 0;
    int lastScoreDistance = 0;
    std::vector<FriendData> lsFriendScores;
    bool ischeckRanking = true;

    // --- called by the ship ---
    void UpdatelabelScore(int point);
    void UpdatelabelCrystal(int crystal);
    void UpdateSliderHP(float value);

    // --- buttons ---
    void OnPause();
    void OnClickShieldBtn();
    void OnClickBombBtn();

    void MoveItemSupportOverAds();
    void OnInterstitialClose();
    bool PreWalkOut() override;
    void WalkedIn() override;

    void Start() override;
    // The pause key (P, a pad's Start) pauses a running battle as the pause
    // button does, and resumes it from the pause dialog.
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // A running battle the player controls, not frozen, not in a revive.
    bool CanPause();
    void RankingScore(int score);
    void ShowFriend(int index, const std::string& score);
    void ShowNewRecord();
    void ShowPicture(FriendData& friendData);
    void SlidePanel(float y, float delay);
    qv::Routine CountDown(int from, int to);
    qv::Routine Blink();
    void SetSupportButton(const qv::Ref<qv::UISprite>& button, bool shown);
};

}  // namespace quelvar
