/*
 * Runs the in-battle screen: it fits the layout to the screen, shows score, crystals and health,
 * names the next friend to beat, and handles the support buttons and pausing. WalkedIn builds the
 * friend list that the race panel indexes, so scores that arrive earlier don't touch the panel.
 * UpdatelabelScore feeds RankingScore, which moves indexFriend towards 0 as entries are passed.
 * The Pause key and a return to the app go through CanPause before OnPause, which stops time and
 * opens the pause dialog.
 */
#include "game/battle/ui/InGameView.h"

#include <algorithm>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameControls.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIRoot.h"
#include "game/ads/AdsManager.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/ui/PauseDialog.h"
#include "game/battle/ui/RacePictures.h"
#include "game/profile/DataManager.h"
#include "game/ui/DialogManager.h"

namespace quelvar {
namespace {
constexpr float LOW_HP = 0.2f;
constexpr float BLINK_PERIOD = 0.3f;
constexpr float BLINK_ALPHA = 0.3f;
constexpr int PICTURE_SIZE = 70;
constexpr int BATTLE_SCENE = 1;

void SetText(const qv::Ref<qv::UILabel>& label, const std::string& text) {
    if (qv::UILabel* l = label.Get()) l->SetText(text);
}

void PlayClick() {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayAudioClick();
}
}  // namespace

void InGameView::Start() {
    if (qv::UITexture* picture = bg.Get()) {
        const float rate = BattleHost::widthRateFull > 0 ? BattleHost::widthRateFull : 1;
        picture->transform().SetLocalScale(qv::Vector3::One() * rate);
    }
    // Stands in for the root's height when no UIRoot is found.
    int rootHeight = screenHeight;
    if (const qv::UIRoot* root = qv::UIRoot::Find(gameObject())) {
        screenWidth = root->ManualWidth();
        rootHeight = root->ManualHeight();
    }
    scaleRate = static_cast<float>(screenWidth) / 768.0f;
    if (qv::UISprite* area = touchDetect.Get()) {
        // The larger height is used so the touch area covers the root even where it is taller than
        // screenHeight.
        area->SetDimensions(static_cast<float>(screenWidth), static_cast<float>(std::max(screenHeight, rootHeight)));
    }
    // The height before the layout's own scale is applied: a root of 1536 x 2560 gives scaleRate 2
    // and height 1280, so the anchors sit at 640 and -640.
    const float layoutHeight = static_cast<float>(rootHeight) / scaleRate;
    if (qv::Transform* t = layout.Get()) t->SetLocalScale(qv::Vector3::One() * scaleRate);
    if (qv::Transform* t = topAnchor.Get()) t->SetLocalPosition({0, layoutHeight * 0.5f, 0});
    if (qv::Transform* t = bottomAnchor.Get()) t->SetLocalPosition({0, -layoutHeight * 0.5f, 0});
}

// --- entrance ---

void InGameView::WalkedIn() {
    // Emptied first, so entering the view again doesn't list friends twice.
    lsFriendScores.clear();
    if (const DataManager* data = DataManager::FindInstance()) {
        for (const UserRanking& entry : data->rankingFBData) {
            FriendData f{entry.fbID, entry.name, entry.bestScore, 0};
            // The picture hooks are optional. An image of 0 means none is known yet, and
            // ShowPicture then asks for it.
            if (RacePictures::cached) f.image = RacePictures::cached(f.userId);
            lsFriendScores.push_back(std::move(f));
        }
    }
    if (qv::GameObject* panel = ranking.Get()) {
        if (lsFriendScores.empty()) {
            panel->SetActive(false);
        } else {
            panel->SetActive(true);
            ischeckRanking = true;
            // The race starts at the last entry and works towards index 0, which is shown as rank
            // 1, so the list has to be in rank order, best first.
            indexFriend = static_cast<int>(lsFriendScores.size()) - 1;
            currentScoreFriend = lsFriendScores[indexFriend].score;
            // With 0 as the start, the first countdown has nothing to count down from and writes
            // its distance at once.
            lastScoreDistance = 0;
            ShowFriend(indexFriend, std::to_string(currentScoreFriend));
            qv::Transform& t = panel->transform();
            t.SetLocalPosition({t.LocalPosition().x, 0, 0});
            // The panel stands at y = 0 for 3 seconds, then slides to -100.
            SlidePanel(-100, 3);
        }
    }
    const DataManager* data = DataManager::FindInstance();
    const bool shield = data != nullptr && static_cast<bool>(data->isShield);
    const bool bomb = data != nullptr && static_cast<bool>(data->isBomb);
    SetSupportButton(shieldBtn, shield);
    if (shield) {
        shieldCount = 2;
        SetText(shieldLb, std::to_string(shieldCount));
    }
    SetSupportButton(bombBtn, bomb);
    if (bomb) {
        bombCount = 4;
        SetText(bombLb, std::to_string(bombCount));
    }
    View::WalkedIn();
}

void InGameView::SetSupportButton(const qv::Ref<qv::UISprite>& button, bool shown) {
    if (qv::UISprite* b = button.Get()) b->gameObject().SetActive(shown);
}

bool InGameView::PreWalkOut() {
    SetSupportButton(shieldBtn, false);
    SetSupportButton(bombBtn, false);
    return View::PreWalkOut();
}

// --- figures from the ship ---

void InGameView::UpdatelabelScore(int point) {
    SetText(lbScore, std::to_string(point));
    RankingScore(point);
}

void InGameView::UpdatelabelCrystal(int crystal) { SetText(lbCrystal, std::to_string(crystal)); }

void InGameView::UpdateSliderHP(float value) {
    if (qv::UIProgressBar* bar = hpSlider.Get()) bar->SetValue(value);
    // The value is a fraction of the bar, and exactly 0.2 doesn't count as low.
    if (value < LOW_HP) {
        // Only the drop below the limit starts the blink. Restarting it on each low value would
        // reset its wait, and frequent hits would keep it from ever toggling.
        if (!isEffect) {
            StopRoutine("Blink");
            StartRoutine("Blink", Blink());
        }
        isEffect = true;
    } else {
        StopRoutine("Blink");
        // The blink may have been stopped in its faint half, so full alpha is put back.
        if (qv::UISprite* fill = forground.Get()) fill->SetAlpha(1);
        isEffect = false;
    }
}

qv::Routine InGameView::Blink() {
    while (true) {
        // One full cycle takes two waits, 0.6 seconds. The loop has no end of its own and relies
        // on StopRoutine.
        co_await qv::WaitForSeconds(BLINK_PERIOD);
        if (qv::UISprite* fill = forground.Get()) fill->SetAlpha(fill->GetColor().a != BLINK_ALPHA ? BLINK_ALPHA : 1);
    }
}

// --- the race panel ---

void InGameView::RankingScore(int score) {
    qv::GameObject* panel = ranking.Get();
    // ischeckRanking is false before WalkedIn has found friends and again once the loop below has
    // passed the whole list, so the panel then ignores scores.
    if (panel == nullptr || !panel->ActiveSelf() || !ischeckRanking || lsFriendScores.empty()) return;
    // Points still needed to pass the friend shown; a tie gives 0 and counts as passed.
    int d = currentScoreFriend - score;
    if (d > 0) {
        // The running countdown is stopped first, so two of them don't write to the same label.
        StopRoutine("CountDown");
        StartRoutine("CountDown", CountDown(lastScoreDistance, d));
        lastScoreDistance = d;
        return;
    }
    // The top entry is passed and nobody is left to step to. This also keeps the loop below from
    // reaching index -1.
    if (indexFriend == 0) {
        ShowNewRecord();
        return;
    }
    // One score can pass several friends. With scores 900, 500 and 300, index 2 and a score of
    // 600, it skips 500 (d = -100) and stops at 900 with d = 300 left to gain.
    do {
        indexFriend -= 1;
        currentScoreFriend = lsFriendScores[indexFriend].score;
        d = currentScoreFriend - score;
    } while (d <= 0 && indexFriend > 0);
    // The slide to 0 takes 1 second and the slide back waits 1.2, so the new text rests in view
    // for about 0.2 seconds.
    SlidePanel(0, 0);
    // Index 0 with d still at or below 0 means the whole list is beaten; index 0 with d above 0 is
    // still a friend to chase.
    if (indexFriend > 0 || d > 0) {
        ShowFriend(indexFriend, std::to_string(d));
    } else {
        ShowNewRecord();
        ischeckRanking = false;
    }
    SlidePanel(-100, 1.2f);
}

void InGameView::ShowFriend(int index, const std::string& score) {
    FriendData& f = lsFriendScores[index];
    SetText(nameFriend, "Rank " + std::to_string(index + 1) + " - " + f.name);
    SetText(scoreFriend, score);
    SetText(orderFriend, std::to_string(index + 1));
    ShowPicture(f);
}

void InGameView::ShowNewRecord() {
    const std::string me = RacePictures::currentUserId ? RacePictures::currentUserId() : std::string();
    for (FriendData& f : lsFriendScores) {
        // The player's own entry supplies the name and picture for the record, wherever it stands
        // in the list.
        if (f.userId != me) continue;
        SetText(scoreFriend, "New Record");
        SetText(orderFriend, "1");
        SetText(nameFriend, "Rank 1 - " + f.name);
        ShowPicture(f);
        return;
    }
    // No entry of the player's own: the record shows without a name.
    SetText(scoreFriend, "New Record");
    SetText(orderFriend, "1");
    SetText(nameFriend, "Rank 1 - ");
}

void InGameView::ShowPicture(FriendData& friendData) {
    qv::UITexture* picture = imageFriend.Get();
    if (picture == nullptr) return;
    // The name is cleared and the placeholder set first, so the previous friend's picture doesn't
    // stay beside the new name while a request runs. An unknown texture leaves the target
    // unchanged.
    picture->SetTextureName("");
    auto show = [](qv::UITexture& target, std::uint32_t texture) {
        if (const qv::Texture* t = qv::Textures::Get(texture)) target.SetTextureName(t->name);
    };
    show(*picture, noimage);
    if (friendData.image != 0) {
        show(*picture, friendData.image);
        return;
    }
    if (!RacePictures::request) return;
    // The answer may come after the view is gone or the list has been rebuilt, so the callback
    // keeps a Ref and a copy of the id, not the friendData reference.
    qv::Ref<InGameView> self = this;
    const std::string userId = friendData.userId;
    RacePictures::request(userId, PICTURE_SIZE, PICTURE_SIZE, [self, userId, show](std::uint32_t texture) {
        InGameView* view = self.Get();
        if (view == nullptr || texture == 0) return;
        for (FriendData& f : view->lsFriendScores) {
            // Stored in the list, so showing this friend again needs no new request.
            if (f.userId == userId) f.image = texture;
        }
        if (qv::UITexture* target = view->imageFriend.Get()) show(*target, texture);
    });
}

void InGameView::SlidePanel(float y, float delay) {
    qv::GameObject* panel = ranking.Get();
    if (panel == nullptr) return;
    qv::Transform& t = panel->transform();
    // Only the height changes; x is read now and kept, and the move itself lasts 1 second after
    // the delay.
    qv::Tween::LocalMove(t, {t.LocalPosition().x, y, 0}, 1).SetDelay(delay).SetEase(qv::Ease::InOutSine);
}

qv::Routine InGameView::CountDown(int from, int to) {
    // Only a shrinking distance is animated. From 1000 to 900 the label shows 1000, 999 and so on
    // to 990, eleven values 0.05 seconds apart, then jumps to 900.
    if (to < from) {
        for (int step = 0; step <= 10; ++step) {
            SetText(scoreFriend, std::to_string(from - step));
            co_await qv::WaitForSeconds(0.05f);
        }
    }
    SetText(scoreFriend, std::to_string(to));
}

// --- buttons ---

void InGameView::OnClickShieldBtn() {
    // The click sounds even when no shield is left; the count stops at 0.
    PlayClick();
    if (shieldCount <= 0) return;
    shieldCount -= 1;
    SetText(shieldLb, std::to_string(shieldCount));
    if (BasePlayer* ship = BattleHost::playerController.Get()) ship->ActiveShieldItem();
}

void InGameView::OnClickBombBtn() {
    PlayClick();
    if (bombCount <= 0) return;
    bombCount -= 1;
    SetText(bombLb, std::to_string(bombCount));
    if (BasePlayer* ship = BattleHost::playerController.Get()) ship->ActiveBombClear();
}

void InGameView::OnPause() {
    if (SoundManager* sound = SoundManager::FindInstance()) {
        sound->PlayAudioClick();
        sound->PlayerCanonMute();
    }
    // A time scale of 0 also makes CanPause refuse, so the key or a return to the app can't pause
    // a second time.
    qv::Time::SetTimeScale(0);
    // Called directly, so the dialog opens without waiting for the ad, which gets no callbacks.
    OnInterstitialClose();
    if (AdsManager* ads = AdsManager::FindInstance()) ads->ShowInterstitial(nullptr, nullptr);
}

void InGameView::OnInterstitialClose() {
    const BasePlayer* ship = BattleHost::playerController.Get();
    const DataManager* data = DataManager::FindInstance();
    // A missing ship or missing data shows as 0 in the dialog.
    DialogManager::Show(DialogIndex::PauseDialog,
                        std::make_shared<PauseDialogParam>(ship != nullptr ? static_cast<int>(ship->currentPoint) : 0,
                                                           data != nullptr ? static_cast<int>(data->playerData.BestScore) : 0,
                                                           ship != nullptr ? static_cast<int>(ship->currentCrystal) : 0));
}

bool InGameView::CanPause() {
    if (world().Scenes().ActiveSceneIndex() != BATTLE_SCENE || qv::Time::TimeScale() == 0) return false;
    if (!BattleHost::isGameStart) return false;
    const BasePlayer* ship = BattleHost::playerController.Get();
    // Having no ship doesn't prevent a pause, but a ship with isReborn set does.
    return ship == nullptr || !ship->isReborn;
}

void InGameView::OnApplicationPause(bool paused) {
    // Acts on the return to the app, not on leaving it, so the player comes back to the pause
    // dialog.
    if (paused) return;
    if (CanPause()) OnPause();
}

void InGameView::Update() {
    const qv::GameControls* controls = world().FindSystem<qv::GameControls>();
    if (controls == nullptr || !controls->Pressed(qv::ControlButton::Pause)) return;
    // An ad on screen keeps every input, as its backdrop keeps every touch.
    if (const qv::AdService* service = qv::AdService::Of(&world()); service != nullptr && service->CurrentOverlay())
        return;
    DialogManager* dialogs = DialogManager::FindInstance();
    if (dialogs != nullptr && dialogs->isHaveDialog()) {
        // Only the pause dialog answers the key; the revive offer and the
        // result wait for their own buttons.
        if (auto* pause = dynamic_cast<PauseDialog*>(DialogManager::CurrentDialog())) pause->OnClickResume();
        return;
    }
    // Reached only with no ad overlay and no dialog up, so the key that resumes doesn't pause
    // again in the same call.
    if (CanPause()) OnPause();
}

void InGameView::MoveItemSupportOverAds() {
    const DataManager* data = DataManager::FindInstance();
    qv::UISprite* shield = shieldBtn.Get();
    if (data == nullptr || !data->isShield || shield == nullptr || !shield->gameObject().ActiveSelf()) return;
    // The shift is 75 at a screen height of 1280: 50 scaled by the height, plus a fixed 25.
    const qv::Vector3 o{0, static_cast<float>(screenHeight) * 50.0f / 1280.0f + 25.0f, 0};
    // The direction comes from where the shield button stands, with no flag kept, so calls
    // alternate: at that height, 0 goes up to 75, and 75, being at least 60, goes back to 0.
    const bool up = shield->transform().LocalPosition().y < 60;
    const qv::Vector3 shift = up ? o : o * -1.0f;
    shield->transform().SetLocalPosition(shield->transform().LocalPosition() + shift);
    qv::UISprite* bomb = bombBtn.Get();
    if (bomb == nullptr) return;
    // Going up, the bomb button moves only if it is in use. Going down it follows even when
    // hidden, so one hidden since the rise also returns.
    if (up && !(data->isBomb && bomb->gameObject().ActiveSelf())) return;
    bomb->transform().SetLocalPosition(bomb->transform().LocalPosition() + shift);
}

}  // namespace quelvar
