/*
 * Runs the menu shell: scene changes behind the loading picture, currency changes with their
 * counting labels, animator states and button presses. Awake publishes some of these methods
 * through the ProfileSeams and UiSeams hooks, and OnDestroy empties the hooks again. The balances
 * live in DataManager's playerData; the labels only display them, and a running count reads the
 * balance afresh each frame. The counts and the timed loading picture run as named routines, so a
 * repeat can stop the one before it. Widgets are reached through refs and skipped when null.
 */
#include "game/ui/MainUI.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/UIRoot.h"
#include "game/ads/AdsManager.h"
#include "game/base/SoundManager.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/profile/ProfileSeams.h"
#include "game/profile/SecurePrefs.h"
#include "game/ui/UiSeams.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

namespace {
// Both walk-ins, and the shell's return after a battle, depend on this scene index.
constexpr int MENU_SCENE = 2;

// Adds n to a balance; false when the result went below 0 (then it is 0).
bool AddTo(qv::ObscuredInt& balance, int n) {
    // Summed in 64 bits so that it cannot overflow. A balance of 50 with n = -80 gives -30, which
    // is stored as 0 and reported as false; a sum above INT32_MAX is stored as INT32_MAX and
    // reported as true.
    const int64_t result = static_cast<int64_t>(balance) + n;
    if (result < 0) {
        balance = 0;
        return false;
    }
    balance = static_cast<int32_t>(std::min<int64_t>(result, INT32_MAX));
    return true;
}

void Show(qv::Component* widget, bool shown) {
    if (widget != nullptr) widget->gameObject().SetActive(shown);
}

void Write(qv::UILabel* label, int32_t value) {
    if (label != nullptr) label->SetText(std::to_string(value));
}

void PlayClick() {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayAudioClick();
}
}  // namespace

void MainUI::Awake() {
    if (qv::Transform* bar = topBar.Get()) UiSeams::ScaleByWidthRate(*bar);
    animator = gameObject().GetComponent<qv::UIAnimator>();
    // The default is true, so the badge shows until the first press of the spin button stores
    // false.
    SetSpinBadge(SecurePrefs::Store().GetBool(NEW_LUCKY_SPIN_KEY, true));
    // The hooks look the shell up on each call instead of capturing this, so a call that finds no
    // shell does nothing.
    ProfileSeams::addCrystal = [](int numberCrystal, bool isSyncData) {
        if (MainUI* shell = MainUI::FindInstance()) shell->AddCrystal(numberCrystal, isSyncData);
    };
    UiSeams::animationWalkInInRanking = [] {
        if (MainUI* shell = MainUI::FindInstance()) shell->AnimationWalkInInRanking();
    };
    UiSeams::setBackButton = [](const std::string& normalSprite, bool enabled) {
        MainUI* shell = MainUI::FindInstance();
        qv::UIButton* back = shell != nullptr ? shell->backBtn.Get() : nullptr;
        if (back == nullptr) return;
        back->SetNormalSprite(normalSprite);
        back->SetIsEnabled(enabled);
    };
    // Unlike the hooks, this handler captures this, so the token must be kept for OnDestroy to
    // unsubscribe with.
    sceneLoadedToken = world().Scenes().sceneLoaded.Subscribe([this](int index) { OnSceneLoaded(index); });
}

void MainUI::OnDestroy() {
    world().Scenes().sceneLoaded.Unsubscribe(sceneLoadedToken);
    ProfileSeams::addCrystal = nullptr;
    UiSeams::animationWalkInInRanking = nullptr;
    UiSeams::setBackButton = nullptr;
}

void MainUI::Setup() {
    setUp = true;
    // The width ratio is measured by the game manager's creation step, which
    // may come after the shell's own.
    if (qv::Transform* bar = topBar.Get()) UiSeams::ScaleByWidthRate(*bar);
    if (qv::UITexture* loading = Loading.Get()) {
        loading->SetTextureName(LOADING_TEXTURE);
        loading->MakePixelPerfect();
        loading->transform().SetLocalPosition({0, 0, 0});
        loading->gameObject().SetActive(false);
    }
    if (qv::UITexture* background = BG.Get()) {
        const qv::UIRoot* root = qv::UIRoot::Find(gameObject());
        // Without a UI root the background is sized for a height of 1024. The width is three
        // quarters of the height, here 768.
        const float height = root != nullptr ? static_cast<float>(root->ManualHeight()) : 1024.0f;
        background->SetDimensions(height * 0.75f, height);
    }
    UpdateInfo();
}

void MainUI::OnSceneLoaded(int index) {
    SetIsLoading(false);
    // The battle put the shell away; the menus get it back at rest, bars out
    // of sight until the first screen brings them in.
    if (index == MENU_SCENE && !gameObject().ActiveSelf()) {
        gameObject().SetActive(true);
        Play("MainUIStart");
    }
}

bool MainUI::InMenuScene() const { return world().Scenes().ActiveSceneIndex() == MENU_SCENE; }

// --- properties ---

void MainUI::SetAvatar(const std::string& textureName) {
    qv::Transform* place = transform().Find(AVATAR_PATH);
    qv::UITexture* avatar = place != nullptr ? place->gameObject().GetComponent<qv::UITexture>() : nullptr;
    if (avatar == nullptr) {
        qv::Log::Error(std::string("[MainUI] No avatar at ") + AVATAR_PATH);
        return;
    }
    avatar->SetTextureName(textureName);
}

void MainUI::SetIsLoading(bool shown) { Show(Loading.Get(), shown); }

void MainUI::SetIsLoadingIndicator(bool shown) {
    if (qv::GameObject* indicator = loadingIndicator.Get()) indicator->SetActive(shown);
}

int32_t MainUI::State() const {
    const qv::UIAnimator* a = animator.Get();
    return a != nullptr ? a->CurrentStateHash() : 0;
}

void MainUI::SetSpinBadge(bool shown) {
    if (qv::Transform* badge = transform().Find(SPIN_BADGE_PATH)) badge->gameObject().SetActive(shown);
}

// --- scenes ---

void MainUI::ChangeScence(int level) {
    levelToLoad = level;
    StartRoutine("DisplayLoadingScreen", DisplayLoadingScreen(level));
}

// Waits for the background work, then for the load, and then freezes time for the advertisement.
// The order matters: with the time scale at 0 any earlier, the load would run in a frozen game.
qv::Routine MainUI::DisplayLoadingScreen(int level) {
    SetIsLoading(true);
    // A cold start with a quick player: the battle needs what the workers are
    // still making, so the change waits for it behind the progress bar.
    while (UiSeams::holdForBackgroundWork && UiSeams::holdForBackgroundWork()) co_await qv::NextFrame();
    // If no operation comes back, the wait below is skipped and the advertisement step follows at
    // once.
    std::shared_ptr<qv::AsyncOperation> load = world().Scenes().LoadSceneAsync(level);
    while (load && !load->isDone) co_await qv::NextFrame();
    // Time stands still from here until resume runs, so one of the two callbacks given to
    // ShowInterstitial has to arrive.
    qv::Time::SetTimeScale(0);
    // The callbacks may come after the shell is gone. The ref guards the loading picture, while
    // the time scale returns to 1 in either case.
    qv::Ref<MainUI> self = this;
    auto resume = [self] {
        if (MainUI* shell = self.Get()) shell->SetIsLoading(false);
        qv::Time::SetTimeScale(1);
    };
    if (AdsManager* ads = AdsManager::FindInstance()) {
        ads->ShowInterstitial(resume, resume);
    } else {
        resume();  // no advertising in this run: nothing would ever resume time
    }
}

void MainUI::DisplayLoading(float time) {
    SetIsLoading(true);
    // A repeated call restarts the wait instead of letting the older one hide the picture early:
    // DisplayLoading(2) followed one second later by DisplayLoading(3) hides it four seconds after
    // the first call.
    StopRoutine("DisplayLoading");
    StartRoutine("DisplayLoading", HideLoadingAfter(time));
}

qv::Routine MainUI::HideLoadingAfter(float time) {
    co_await qv::WaitForSeconds(time);
    SetIsLoading(false);
}

// --- counters and currency ---

void MainUI::UpdateInfo() {
    DataManager* data = DataManager::FindInstance();
    if (data == nullptr) return;
    Write(CrystalNumb.Get(), data->playerData.Crystal);
    Write(CashNumb.Get(), data->playerData.Cash);
}

void MainUI::AddCash(int numberCash, bool isSyncData) {
    DataManager* data = DataManager::FindInstance();
    // AddTo changes the balance inside this condition, so the new amount is in place before the
    // client is called. On false the balance is already 0, and a count still running is left to go
    // on.
    if (data == nullptr || !AddTo(data->playerData.Cash, numberCash)) return;
    if (isSyncData) {
        if (Client* client = Client::FindInstance()) client->SynsCash(nullptr);
    }
    // Two counts on one label would overwrite each other every frame, so the older one ends first.
    // The new count starts from the balance less its own change, whatever the label showed before.
    StopRoutine("AnimationAddCash");
    // Put away during a battle: nothing to count on, the next walk-in writes the counters.
    if (gameObject().ActiveInHierarchy()) StartRoutine("AnimationAddCash", AnimationAddCash(numberCash));
}

void MainUI::AddCrystal(int numberCrystal, bool isSyncData) {
    DataManager* data = DataManager::FindInstance();
    if (data == nullptr || !AddTo(data->playerData.Crystal, numberCrystal)) return;
    if (isSyncData) {
        if (Client* client = Client::FindInstance()) client->SyncCrystal(nullptr);
    }
    StopRoutine("AnimationAddCrystal");
    if (gameObject().ActiveInHierarchy()) StartRoutine("AnimationAddCrystal", AnimationAddCrystal(numberCrystal));
}

qv::Routine MainUI::AnimationAddCash(int amount) { return CountTo(CashNumb, amount, false); }
qv::Routine MainUI::AnimationAddCrystal(int amount) { return CountTo(CrystalNumb, amount, true); }

// Counts towards the stored balance by showing it less the part still to come. Because the balance
// is read each frame, a change made to it during the count appears in the very next text.
qv::Routine MainUI::CountTo(qv::Ref<qv::UILabel> label, int amount, bool crystal) {
    auto balance = [crystal]() -> int32_t {
        DataManager* data = DataManager::FindInstance();
        if (data == nullptr) return 0;
        return crystal ? static_cast<int32_t>(data->playerData.Crystal) : static_cast<int32_t>(data->playerData.Cash);
    };
    // Widened before the sign is turned, since the negative of INT32_MIN does not fit in 32 bits.
    const int64_t size = amount > 0 ? amount : -static_cast<int64_t>(amount);
    // The minimum of 1 keeps small amounts moving: 30 takes 30 frames. An amount of 150 gives a
    // step of 2 and takes 75 frames; from 60 upwards a count lasts between 60 and 119 frames.
    const int64_t magnitude = std::max<int64_t>(1, size / 60);
    const int64_t step = amount > 0 ? magnitude : -magnitude;
    int64_t remaining = amount;
    while (amount > 0 ? remaining > 0 : remaining < 0) {
        remaining -= step;
        // A last step that crosses 0 shows the amount itself, never one past it.
        const int64_t shown = amount > 0 ? std::max<int64_t>(remaining, 0) : std::min<int64_t>(remaining, 0);
        // With a balance of 1000 after adding 150, the first frame shows 852, the next 854 and the
        // 75th 1000. After spending 150 down to 850, the first frame shows 998.
        if (qv::UILabel* l = label.Get()) l->SetText(std::to_string(static_cast<int64_t>(balance()) - shown));
        co_await qv::NextFrame();
    }
    // Also covers an amount of 0, for which the loop does not run at all.
    Write(label.Get(), balance());
}

// --- animations ---

void MainUI::Play(const char* state) {
    if (qv::UIAnimator* a = animator.Get()) a->Play(state);
}

void MainUI::AnimationWalkIn() {
    if (!InMenuScene()) return;
    SetIsLoading(false);
    UpdateInfo();
    Play("Show");
}

void MainUI::AnimationWalkInInRanking() {
    if (!InMenuScene()) return;
    SetIsLoading(false);
    UpdateInfo();
    // The bar is brought in only from the rest state, so going from screen to screen with the bar
    // in view does not replay its entrance.
    if (State() == qv::UIAnimator::StringToHash("MainUIStart")) Play("MainUIShowTopBar");
}

void MainUI::ShowMainUI() { Play("MainUIShowTopBar"); }
void MainUI::HideMainUI() { Play("MainUIHideTopBar"); }
void MainUI::OpenFeature() { Play("MainUIOpenFeature"); }
void MainUI::CloseFeature() { Play("MainUICloseFeature"); }

// --- friend's avatar ---

void MainUI::LoadFriendImageInTopBar(const std::string& fbID) {
    qv::UITexture* avatar = friendAvatar.Get();
    if (avatar == nullptr) return;
    avatar->gameObject().SetActive(true);
    // Numbered before the empty check, so that asking for the default picture also outdates an
    // answer still on its way. If A is request 1 and B is request 2, A's late answer carries 1, is
    // compared with 2 and is dropped.
    const std::uint64_t request = ++friendRequest;
    if (fbID.empty()) {
        avatar->SetTextureName(defaultAvatar);
        return;
    }
    if (!requestFriendPicture) {
        qv::Log::Error("[MainUI] No social network to load the picture of " + fbID);
        return;
    }
    qv::Ref<MainUI> self = this;
    requestFriendPicture(fbID, [self, request](const std::string& textureName, const std::string& error) {
        MainUI* shell = self.Get();
        // A later request (or none) owns the widget now.
        if (shell == nullptr || request != shell->friendRequest) return;
        // After a failed request the widget keeps the picture it had.
        if (!error.empty()) {
            qv::Log::Error(error);
            return;
        }
        if (qv::UITexture* picture = shell->friendAvatar.Get()) picture->SetTextureName(textureName);
    });
}

void MainUI::HideFriendImageInTopBar() {
    // Hiding counts as a request too, so a picture that arrives late is not put on the hidden
    // widget.
    ++friendRequest;
    Show(friendAvatar.Get(), false);
}

// --- buttons ---

void MainUI::OnClickBack() {
    PlayClick();
    if (onBackAction) {
        // Moved out and cleared before the call, so a callback that sets a new onBackAction keeps
        // it for the next press.
        std::function<void()> once = std::move(onBackAction);
        onBackAction = nullptr;
        once();
        return;
    }
    // With an empty stack the press makes its click and changes nothing.
    if (!ViewManager::stackView.empty()) ViewManager::SwitchPrevious(nullptr, nullptr);
}

void MainUI::OnClickSetting() {
    PlayClick();
    ViewManager::SwitchView(ViewIndex::SettingView);
    // Checked after the switch: a friend's profile on top of the stack is dropped, so the back
    // button's SwitchPrevious no longer finds that entry there.
    if (!ViewManager::stackView.empty() && ViewManager::stackView.back() == ViewIndex::FriendProfileView) {
        ViewManager::stackView.pop_back();
    }
    // Keeps a second press from switching to the settings again.
    if (qv::UIButton* button = settingBtn.Get()) button->SetIsEnabled(false);
}

void MainUI::OnProfileButtonClick() { ViewManager::SwitchView(ViewIndex::ProfileView); }
void MainUI::OnMailButtonClick() { ViewManager::SwitchView(ViewIndex::MailBoxView); }
void MainUI::OnDailyBonusButtonClick() { ViewManager::SwitchView(ViewIndex::DailyBonusView); }

void MainUI::OnSpinButtonClick() {
    ViewManager::SwitchView(ViewIndex::LuckyGoldView);
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    // A missing key reads as true, as in Awake. The first press therefore hides the badge and
    // writes false, and later presses find false and skip the write.
    if (store.GetBool(NEW_LUCKY_SPIN_KEY, true)) {
        SetSpinBadge(false);
        store.SetBool(NEW_LUCKY_SPIN_KEY, false);
        store.Flush();
    }
}

void MainUI::OnRankingButtonClick() { qv::Log::Message("[MainUI] The ranking button opens nothing yet"); }

}  // namespace quelvar
