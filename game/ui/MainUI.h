#pragma once
// The persistent menu shell around the menu views: the top bar (back button,
// crystal and cash counters, settings button, a friend's avatar while a
// profile is viewed), the side buttons (profile with the player's avatar,
// mailbox, daily bonus, lucky spin), the menu background, the full-screen
// loading picture and the small busy indicator. It lives in the boot scene
// for the whole run; views reach it as MainUI::FindInstance() or through the
// game manager's mainUI.
//
//   shell->AddCrystal(-price, true);   // spend, report to the server, count down
//   shell->OpenFeature();              // the side buttons slide in
//   shell->onBackAction = [] { ... };  // the next back press runs only this
//
// Its movements are states of the shell's animator, asked for by name:
// "MainUIStart" (at rest, bars out of sight; the shell starts there and
// returns there whenever the menu scene is entered again), "Show" (top bar
// and side buttons in), "MainUIShowTopBar", "MainUIHideTopBar",
// "MainUIOpenFeature" and "MainUICloseFeature" (side buttons in and out).
//
// A currency change, frame by frame (n = the change, step = max(1, |n| / 60)):
//   call      : the profile changes at once (a result below 0 is set to 0 and
//               nothing else happens); the server hears it if asked; a count
//               already running stops
//   frame k   : the counter shows (profile's amount - remaining), remaining
//               moving by one step towards 0 each frame
//   last frame: the exact amount
// Changing scenes behind the loading picture (ChangeScence):
//   call      : Loading shown, the scene loads in the background
//   loaded    : Loading hidden (every scene load hides it); time scale 0 and
//               an interstitial asked for; its completion or failure hides
//               Loading and sets time scale 1
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "game/base/SingletonBehaviour.h"

namespace quelvar {

class MainUI : public SingletonBehaviour<MainUI> {
public:
    static constexpr const char* NEW_LUCKY_SPIN_KEY = "newLuckySpin";
    static constexpr const char* LOADING_TEXTURE = "UITexture/Menu/Tablet/Loading";
    static constexpr const char* AVATAR_PATH = "Content/Left/Content/Profile/Avatar";
    static constexpr const char* SPIN_BADGE_PATH = "Content/Right/Content/Spin/Notify";

    // --- widgets, set on the shell's template ---
    qv::Ref<qv::UITexture> BG;
    qv::Ref<qv::UITexture> Loading;
    // The top bar's object (its picture and everything on the bar).
    qv::Ref<qv::Transform> topBar;
    qv::Ref<qv::UIButton> backBtn;
    qv::Ref<qv::UILabel> CrystalNumb, CashNumb;
    qv::Ref<qv::UITexture> friendAvatar;
    qv::Ref<qv::GameObject> loadingIndicator;
    qv::Ref<qv::UIButton> settingBtn;
    qv::Ref<qv::UIAnimator> animator;
    // The scene last asked for by ChangeScence.
    int32_t levelToLoad = -1;
    // Runs instead of the back button's behaviour for one press.
    std::function<void()> onBackAction;

    // Where a friend's picture comes from; set by the social layer. It
    // answers with a registered texture's name, or with an error text.
    static inline std::function<void(const std::string& fbID,
                                     std::function<void(const std::string& textureName, const std::string& error)>)>
        requestFriendPicture;
    // The picture shown for a friend without one, and the player's own
    // until a social sign-in gives one.
    static inline std::string defaultAvatar = "UITexture/Menu/DefaultAvatar";

    // --- properties ---
    void SetAvatar(const std::string& textureName);
    void SetIsLoading(bool shown);
    void SetIsLoadingIndicator(bool shown);
    // The short-name hash of the animator's current state.
    int32_t State() const;

    // --- set-up and scenes ---
    // Called once by the game manager when it first becomes active.
    void Setup();
    bool IsSetUp() const { return setUp; }
    void ChangeScence(int level);
    void DisplayLoading(float time);

    // --- counters and currency ---
    void UpdateInfo();
    // Change the profile's balance by n (negative spends) and count the
    // counter to it. A result below 0 is set to 0 and neither synchronised
    // nor counted; otherwise, when asked, the game server hears the new
    // balance (SynsCash / SyncCrystal).
    void AddCash(int numberCash, bool isSyncData);
    void AddCrystal(int numberCrystal, bool isSyncData);

    // --- animations ---
    void AnimationWalkIn();
    void AnimationWalkInInRanking();
    void ShowMainUI();
    void HideMainUI();
    void OpenFeature();
    void CloseFeature();

    // --- friend's avatar ---
    void LoadFriendImageInTopBar(const std::string& fbID);
    void HideFriendImageInTopBar();

    // --- buttons ---
    void OnClickBack();
    void OnClickSetting();
    void OnProfileButtonClick();
    void OnMailButtonClick();
    void OnDailyBonusButtonClick();
    void OnSpinButtonClick();
    void OnRankingButtonClick();

    // --- lifecycle ---
    void Awake() override;
    void OnDestroy() override;

private:
    qv::Routine AnimationAddCash(int amount);
    qv::Routine AnimationAddCrystal(int amount);
    qv::Routine CountTo(qv::Ref<qv::UILabel> label, int amount, bool crystal);
    qv::Routine DisplayLoadingScreen(int level);
    qv::Routine HideLoadingAfter(float time);
    void OnSceneLoaded(int index);
    void Play(const char* state);
    bool InMenuScene() const;
    void SetSpinBadge(bool shown);

    bool setUp = false;
    qv::Event<int>::Token sceneLoadedToken = 0;
    std::uint64_t friendRequest = 0;
};

}  // namespace quelvar
