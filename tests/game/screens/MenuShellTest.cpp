// The menu shell over the real menu: counters counting to a change, the back
// and settings buttons, the side buttons, the show and hide states, the
// loading picture and the friend's avatar.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/core/Log.h"
#include "game/base/SoundManager.h"
#include "game/profile/SecurePrefs.h"
#include "tests/game/screens/MenuTestKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {

// Each test boots its own game in a fresh data folder and works on the one shell that boot
// creates. The shell belongs to the game's world, so the pointer is good only while `game` lives.
// The view history and the friend picture hook are static and outlive a fixture: tests that read
// the history assign it first, and the one that sets the hook takes it away again.
class MenuShell : public ::testing::Test {
protected:
    void SetUp() override {
        // The boot has to come first, because Shell() dereferences whatever instance it finds. A
        // failed assertion here makes gtest skip the test body, so no test runs on a null shell.
        ASSERT_TRUE(game.RunToStartScreen());
        shell = &game.Shell();
    }
    std::string Crystals() const { return shell->CrystalNumb->Text(); }
    std::string Cash() const { return shell->CashNumb->Text(); }
    // The counter's text after each frame until it stops changing for good.
    std::vector<std::string> CountFrames(qv::UILabel& label, int frames) {
        // Entry 0 is the text before any frame, so entry i is the text after i frames and the list
        // holds frames + 1 entries. A step made inside the call under test therefore shows at
        // index 0.
        std::vector<std::string> seen{label.Text()};
        for (int i = 0; i < frames; ++i) {
            game.Step();
            seen.push_back(label.Text());
        }
        return seen;
    }
    // The index of the first match is also the number of frames it took. A text that was not shown
    // gives -1, which no expected frame count equals.
    static int FramesUntil(const std::vector<std::string>& seen, const std::string& text) {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == text) return static_cast<int>(i);
        return -1;
    }
    bool IsState(const char* name) const { return shell->State() == qv::UIAnimator::StringToHash(name); }

    MenuLaunch game;
    MainUI* shell = nullptr;
};

// The cases fit a step of change / 60 in whole numbers, but at least 1 in size: 600 gives 10, -90
// gives -1, and 59 would give 0 and is raised to 1. For 125 the step is 2: after 62 steps the
// counter stands at 124, and the 63rd stops at 125 instead of running on to 126.
TEST_F(MenuShell, ACurrencyChangeIsCountedOneStepAFrameToTheExactAmount) {
    struct Case {
        bool crystal;
        int start, change;
        int step;   // per frame
        int steps;  // one a frame, the first in the call itself
    } cases[] = {
        {true, 100, 30, 1, 30},    // 30 steps of 1
        {true, 100, 600, 10, 60},  // 60 steps of 10
        {false, 200, -90, -1, 90}, // spending counts down
        {false, 50, 0, 0, 0},      // nothing to count: the exact value at once
        {true, 0, 59, 1, 59},      // below 60: never a step of 0
        {true, 0, 125, 2, 63},     // 2 a frame; the last step stops at the amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A reference to the profile's own field, so the check after the call reads the changed
        // balance and not a copy taken before it.
        auto& balance = c.crystal ? game.Data().playerData.Crystal : game.Data().playerData.Cash;
        balance = c.start;
        // Brings the label to the start value; otherwise it would still show the total of the case
        // before.
        shell->UpdateInfo();
        qv::UILabel& label = c.crystal ? *shell->CrystalNumb : *shell->CashNumb;
        c.crystal ? shell->AddCrystal(c.change, false) : shell->AddCash(c.change, false);
        EXPECT_EQ(static_cast<int>(balance), c.start + c.change);  // the profile changes at once
        // 100 frames outlast the longest count here, 90 steps, so the last entry is the resting
        // text and the next case starts with no count running.
        const std::vector<std::string> seen = CountFrames(label, 100);
        const std::string total = std::to_string(c.start + c.change);
        // The first step falls in the call itself, so the total appears one frame earlier than the
        // number of steps: 60 steps of 10 end at index 59. With nothing to count it is there at
        // index 0.
        EXPECT_EQ(FramesUntil(seen, total), c.steps > 0 ? c.steps - 1 : 0);
        if (c.step != 0) {
            EXPECT_EQ(seen[0], std::to_string(c.start + c.step));  // the first step shows in the call
            EXPECT_EQ(seen[1], std::to_string(c.start + 2 * c.step));
        }
        EXPECT_EQ(seen.back(), total);
    }
}

// The first gain counts from 1000 towards 1600 and after five frames has made six steps of 10, so
// it shows 1060. The second gain drops that count and starts at 1720 - 120 = 1600, which makes the
// counter jump from 1060 to 1602 in the call.
TEST_F(MenuShell, ASecondGainRestartsTheCountFromTheNewTotalLessTheNewAmount) {
    game.Data().playerData.Crystal = 1000;
    shell->UpdateInfo();
    shell->AddCrystal(600, false);
    game.Step(5);
    shell->AddCrystal(120, false);  // total 1720; step 2
    EXPECT_EQ(Crystals(), std::to_string(1720 - 120 + 2));
    game.Step();
    EXPECT_EQ(Crystals(), std::to_string(1720 - 120 + 4));
    game.Step(80);
    EXPECT_EQ(Crystals(), "1720");
}

TEST_F(MenuShell, AChangeWhileTheShellIsPutAwayIsKeptAndShownWhenItComesBack) {
    game.Data().playerData.Crystal = 100;
    shell->UpdateInfo();
    shell->gameObject().SetActive(false);  // as during a battle
    // Opened just before the change, so an error found in it comes from changing the balance while
    // the shell is inactive and not from the boot.
    qv::LogCapture log;
    shell->AddCrystal(50, false);
    EXPECT_EQ(static_cast<int>(game.Data().playerData.Crystal), 150);
    EXPECT_FALSE(log.HasErrors());
    shell->gameObject().SetActive(true);
    // No frame is stepped after the walk-in, so the label must take the whole 150 at once instead
    // of counting up from 100.
    shell->AnimationWalkIn();
    EXPECT_EQ(Crystals(), "150");
}

TEST_F(MenuShell, ASpendBelowZeroLeavesZeroWithoutCountingOrReporting) {
    game.Data().playerData.uuid = 7;
    game.Data().playerData.Cash = 40;
    shell->UpdateInfo();
    // The number of requests so far is also the index of the next one, which is how PathOf(sent)
    // finds the request made by the later gain.
    const std::size_t sent = game.Sent();
    shell->AddCash(-100, true);
    EXPECT_EQ(static_cast<int>(game.Data().playerData.Cash), 0);
    game.Step(3);
    EXPECT_EQ(Cash(), "40");  // not counted: the next refresh shows 0
    EXPECT_EQ(game.Sent(), sent);
    // The same call with an amount that can be booked does send a request, which shows that the
    // silence above belongs to the overdrawn spend. The count is asserted because PathOf throws
    // for an index that is not there.
    shell->AddCash(25, true);
    ASSERT_EQ(game.Sent(), sent + 1);
    EXPECT_EQ(game.PathOf(sent), "SynsCash");
}

TEST_F(MenuShell, TheBackButtonRunsAOneShotActionOrGoesBackAlongTheHistory) {
    SoundManager& sound = *SoundManager::FindInstance();
    // An empty history: only the click.
    ViewManager::stackView.clear();
    // Silenced first, so that a playing click can only come from this press.
    sound.btnClick->Stop();
    shell->OnClickBack();
    EXPECT_TRUE(sound.btnClick->IsPlaying());
    game.Step(3);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), ViewIndex::StartView);

    // A one-shot action runs alone, once.
    int ran = 0;
    shell->onBackAction = [&ran] { ++ran; };
    // With an entry waiting in the history, the unchanged size after the press shows that the
    // action ran instead of the way back, not along with it.
    ViewManager::stackView = {ViewIndex::EmptyView};
    shell->OnClickBack();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ViewManager::stackView.size(), 1u);
    EXPECT_FALSE(shell->onBackAction);
    // The next press goes back.
    shell->OnClickBack();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(ViewManager::stackView.empty());
    // Read without stepping a frame: the manager's index names the target as soon as the switch is
    // asked for.
    EXPECT_EQ(ViewManager::FindInstance()->currentViewIndex, ViewIndex::EmptyView);
}

// Both halves start from a history of the ranking alone. A press on the start screen leaves
// {RankingView, StartView}; a press on a friend's profile leaves {RankingView}. In both, the
// button is disabled by the press.
TEST_F(MenuShell, TheSettingsButtonForgetsAFriendsProfileAndWaitsForTheSettingsToHandItBack) {
    // From the start screen: the switch pushes it, and it stays.
    ViewManager::stackView = {ViewIndex::RankingView};
    shell->OnClickSetting();
    EXPECT_EQ(ViewManager::stackView, (std::vector<ViewIndex>{ViewIndex::RankingView, ViewIndex::StartView}));
    EXPECT_FALSE(shell->settingBtn->IsEnabled());
    game.Step(60);

    // From a friend's profile (the screen on show says it is one): its entry
    // goes, so leaving the settings returns to the screen before it.
    ASSERT_EQ(ViewManager::GetCurrentViewIndex(), ViewIndex::SettingView);
    ViewManager::SwitchView(ViewIndex::StartView);
    game.Step(60);
    // Only the ID of the view on show is changed; it is still the start screen. The shell must
    // therefore judge by the view's own ID.
    ViewManager::GetCurrentView()->viewID = ViewIndex::FriendProfileView;
    ViewManager::stackView = {ViewIndex::RankingView};
    // Enabled by hand, since the first press disabled it; only then does the last check say
    // anything about the second press.
    shell->settingBtn->SetIsEnabled(true);
    shell->OnClickSetting();
    EXPECT_EQ(ViewManager::stackView, std::vector<ViewIndex>{ViewIndex::RankingView});
    EXPECT_FALSE(shell->settingBtn->IsEnabled());
}

TEST_F(MenuShell, SideButtonsOpenTheirScreensOrNameTheMissingOne) {
    struct Case {
        std::function<void(MainUI&)> click;
        ViewIndex target;
        const char* missing;
    } cases[] = {
        {[](MainUI& m) { m.OnProfileButtonClick(); }, ViewIndex::ProfileView, "[ViewManager] Not found ProfileView"},
        {[](MainUI& m) { m.OnMailButtonClick(); }, ViewIndex::MailBoxView, "[ViewManager] Not found MailBoxView"},
        {[](MainUI& m) { m.OnDailyBonusButtonClick(); }, ViewIndex::DailyBonusView, "[ViewManager] Not found DailyBonusView"},
        {[](MainUI& m) { m.OnSpinButtonClick(); }, ViewIndex::LuckyGoldView, "[ViewManager] Not found LuckyGoldView"},
    };
    // All cases share one game, so each click after the first also starts from a target whose view
    // was not found. The index takes the target in the call, and the message is looked for after
    // the frames in which the switch runs.
    for (const Case& c : cases) {
        qv::LogCapture log;
        c.click(*shell);
        EXPECT_EQ(ViewManager::FindInstance()->currentViewIndex, c.target);
        game.Step(60);
        EXPECT_TRUE(log.Contains(c.missing)) << c.missing;
    }
}

TEST_F(MenuShell, TheSpinBadgeGoesAfterTheFirstVisitAndStaysGone) {
    qv::GameObject* badge = MenuLaunch::Find(*shell, MainUI::SPIN_BADGE_PATH);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveSelf());
    shell->OnSpinButtonClick();
    EXPECT_FALSE(badge->ActiveSelf());
    // The fallback is true, so a key that was not written would fail here: false has to come from
    // the store.
    EXPECT_FALSE(SecurePrefs::Store().GetBool(MainUI::NEW_LUCKY_SPIN_KEY, true));
}

TEST_F(MenuShell, TheShellMovesThroughItsStatesAndComesBackAtRestAfterABattle) {
    EXPECT_TRUE(IsState("MainUIStart"));
    qv::Transform& bar = *shell->topBar;
    // Taken at rest, when the bar is out of sight. Showing it lowers y and hiding it must return
    // to exactly this value. The state changes within the call, but the bar needs the stepped
    // frames to move.
    const float hiddenY = bar.LocalPosition().y;
    // The ranking walk-in shows the bar only from rest.
    shell->AnimationWalkInInRanking();
    EXPECT_TRUE(IsState("MainUIShowTopBar"));
    game.Step(30);
    EXPECT_LT(bar.LocalPosition().y, hiddenY);
    shell->OpenFeature();
    EXPECT_TRUE(IsState("MainUIOpenFeature"));
    shell->AnimationWalkInInRanking();
    EXPECT_TRUE(IsState("MainUIOpenFeature"));
    shell->CloseFeature();
    EXPECT_TRUE(IsState("MainUICloseFeature"));
    shell->HideMainUI();
    EXPECT_TRUE(IsState("MainUIHideTopBar"));
    game.Step(30);
    EXPECT_FLOAT_EQ(bar.LocalPosition().y, hiddenY);
    shell->ShowMainUI();
    EXPECT_TRUE(IsState("MainUIShowTopBar"));
    shell->AnimationWalkIn();
    EXPECT_TRUE(IsState("Show"));

    // Outside the menu scene the walk-ins do nothing.
    game.world.Scenes().Register("Elsewhere", 9, [](qv::World& w) { w.CreateObject("Nothing"); });
    game.world.Scenes().LoadScene("Elsewhere");
    game.Step();
    // Hiding still works outside the menu scene and moves the shell out of "Show". If either
    // walk-in acted, the state would no longer be the hidden one.
    shell->HideMainUI();
    shell->AnimationWalkIn();
    shell->AnimationWalkInInRanking();
    EXPECT_TRUE(IsState("MainUIHideTopBar"));

    // A battle puts the shell away; the menu scene brings it back at rest.
    shell->gameObject().SetActive(false);
    // The shell left in the hidden state, so finding it at "MainUIStart" shows that the return
    // resets it and does not merely activate it.
    game.world.Scenes().LoadScene("MainMenu");
    game.Step(3);
    EXPECT_TRUE(shell->gameObject().ActiveSelf());
    EXPECT_TRUE(IsState("MainUIStart"));
}

TEST_F(MenuShell, TheLoadingPictureCoversASceneChangeAndTheAdvertisementThatFollows) {
    qv::GameObject& loading = shell->Loading->gameObject();
    EXPECT_FALSE(loading.ActiveSelf());
    game.Step(150);  // the interstitial has loaded meanwhile
    shell->ChangeScence(2);
    EXPECT_EQ(shell->levelToLoad, 2);
    EXPECT_TRUE(loading.ActiveSelf());
    // Loaded: time stands still under the interstitial until the player closes it.
    ASSERT_TRUE(game.runtime.RunUntil([] { return qv::Time::TimeScale() == 0; }, 60));
    qv::AdOverlay* overlay = nullptr;
    // The overlay is looked up anew each frame because it need not exist yet. Frames go on while
    // the time scale is 0, so the close button can still appear; the limit is 600 frames.
    ASSERT_TRUE(game.runtime.RunUntil(
        [&] {
            overlay = game.world.FindObjectOfType<qv::AdOverlay>();
            return overlay != nullptr && overlay->CloseShown();
        },
        60 * 10));
    EXPECT_EQ(qv::Time::TimeScale(), 0);
    overlay->Close();
    EXPECT_TRUE(game.runtime.RunUntil([] { return qv::Time::TimeScale() == 1; }, 10));
    EXPECT_FALSE(loading.ActiveSelf());

    // The picture must still be up after 50 frames and gone after 65, which brackets one second at
    // 60 frames a second.
    shell->DisplayLoading(1.0f);
    EXPECT_TRUE(loading.ActiveSelf());
    game.Step(50);
    EXPECT_TRUE(loading.ActiveSelf());
    game.Step(15);
    EXPECT_FALSE(loading.ActiveSelf());
}

TEST_F(MenuShell, TheBusyIndicatorAndAvatarsAreSetThroughTheShell) {
    shell->SetIsLoadingIndicator(true);
    EXPECT_TRUE(shell->loadingIndicator->ActiveSelf());
    shell->SetIsLoadingIndicator(false);
    EXPECT_FALSE(shell->loadingIndicator->ActiveSelf());

    shell->SetAvatar("UITexture/Menu/Crystal");
    qv::GameObject* avatar = MenuLaunch::Find(*shell, MainUI::AVATAR_PATH);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetComponent<qv::UITexture>()->TextureName(), "UITexture/Menu/Crystal");
}

TEST_F(MenuShell, AFriendsPictureComesFromTheSocialLayerAndAFailureKeepsThePreviousOne) {
    qv::UITexture& picture = *shell->friendAvatar;
    // An empty ID shows the default picture at once. No hook is set yet, so the next request, with
    // a real ID, can only log that there is no social network.
    shell->LoadFriendImageInTopBar("");
    EXPECT_TRUE(picture.gameObject().ActiveSelf());
    EXPECT_EQ(picture.TextureName(), MainUI::defaultAvatar);
    {
        qv::LogCapture log;
        shell->LoadFriendImageInTopBar("1001");
        EXPECT_TRUE(log.Contains("No social network"));
    }
    std::function<void(const std::string&, const std::string&)> answer;
    // Keeps the reply instead of calling it, so the test decides when an answer arrives and
    // whether it brings a texture name or an error.
    MainUI::requestFriendPicture = [&answer](const std::string&, auto reply) { answer = reply; };
    shell->LoadFriendImageInTopBar("1001");
    answer("UITexture/Menu/Cash", "");
    EXPECT_EQ(picture.TextureName(), "UITexture/Menu/Cash");
    shell->LoadFriendImageInTopBar("1002");
    {
        qv::LogCapture log;
        answer("", "picture request failed");
        EXPECT_TRUE(log.Contains("picture request failed"));
    }
    EXPECT_EQ(picture.TextureName(), "UITexture/Menu/Cash");
    // An answer for a profile that was left meanwhile changes nothing.
    shell->LoadFriendImageInTopBar("1003");
    shell->HideFriendImageInTopBar();
    answer("UITexture/Menu/Crystal", "");
    EXPECT_FALSE(picture.gameObject().ActiveSelf());
    EXPECT_EQ(picture.TextureName(), "UITexture/Menu/Cash");
    // The hook is static and refers to the local `answer`, so it must go before this test returns;
    // a later call would write to a variable that no longer exists.
    MainUI::requestFriendPicture = nullptr;
}

// Uses no fixture, because the screen size is fixed when the game is constructed. Each round boots
// a whole game and tears it down before the next, as the boot resets state that all games share.
TEST(MenuShellShape, TheTopBarSpansTheWidthAndTheSideButtonsSitOnTheEdges) {
    struct Case {
        int width, height;
    } cases[] = {{768, 1024}, {1080, 1920}, {1080, 2520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        MenuLaunch game(c.width, c.height);
        ASSERT_TRUE(game.RunToStartScreen());
        MainUI& shell = game.Shell();
        shell.AnimationWalkIn();
        game.Step(40);
        // World positions are in pixels from the middle of the screen: at 1080 x 1920 the bar must
        // reach from -540 to 540 with its top at 960, give or take 2.
        const auto bar = MenuLaunch::Find(shell, "Content/Top/TopBar")->GetComponent<qv::UIWidget>()->WorldCorners();
        // corners: bottom-left, top-left, top-right, bottom-right
        ASSERT_NEAR(shell.topBar->LocalScale().x, GameManager::widthRateFull, 1e-5);
        EXPECT_NEAR(shell.topBar->LocalPosition().y, 0, 0.5f);
        EXPECT_NEAR(bar[1].x, -c.width * 0.5f, 2);
        EXPECT_NEAR(bar[2].x, c.width * 0.5f, 2);
        EXPECT_NEAR(bar[1].y, c.height * 0.5f, 2);
        const auto mail =
            MenuLaunch::Find(shell, "Content/Left/Content/Mail")->GetComponent<qv::UIWidget>()->WorldCorners();
        // Corner 2 less corner 0 is the button's width. The share of 112 / 768 is about 0.146, or
        // 157.5 pixels on a 1080 screen.
        EXPECT_NEAR((mail[2].x - mail[0].x) / static_cast<float>(c.width), 112.0f / 768.0f, 0.005f)
            << "a side button keeps its share of the width";
        // The button's outer edge must lie on the screen and within a tenth of the width from its
        // border: from -540 up to -432 at 1080. The right side mirrors this with 432 to 540.
        EXPECT_GE(mail[0].x, -c.width * 0.5f);
        EXPECT_LT(mail[0].x, -c.width * 0.5f + c.width * 0.1f);
        const auto spin =
            MenuLaunch::Find(shell, "Content/Right/Content/Spin")->GetComponent<qv::UIWidget>()->WorldCorners();
        EXPECT_LE(spin[2].x, c.width * 0.5f);
        EXPECT_GT(spin[2].x, c.width * 0.5f - c.width * 0.1f);
    }
}

}  // namespace
