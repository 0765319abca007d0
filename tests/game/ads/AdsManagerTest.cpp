// The game's advertising rules over the local provider, stepped frame by
// frame: remove-ads, actions kept, replaced and cleared, reloading after use
// and after failure, offline.
#include <gtest/gtest.h>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "game/ads/AdsManager.h"
#include "game/base/Settings.h"
#include "game/profile/DataManager.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;

namespace {

// Runs AdsManager against a local ad provider in a headless world and checks which actions run,
// and when. SetUp builds the UI root and the managers but steps no frame, so a test can still
// change player data, fill or network before the first runtime.Step(), in which the first ads are
// requested. After that Seconds lets loads and ads run, CloseOverlay ends the shown ad, and
// actions made by Note add words to the journal that the tests compare. Provider settings and the
// manager's run state are static, so they are reset on both sides of a test.
class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The waits in the tests come from these times: 0.6 s outlasts a load of 0.5 s, 1.1 s an
        // interstitial of 1 s and 2.1 s a video of 2 s.
        qv::AdService::SetConfig({.fill = qv::AdFill::Fill, .loadSeconds = 0.5f, .interstitialSeconds = 1,
                                  .videoSeconds = 2});
        AdsManager::ResetForNewRun();
        GameObject* ui = world.CreateObject("UIRoot");
        ui->AddComponent<qv::UIRoot>();
        ui->AddComponent<qv::UICamera>();
        GameObject* managers = world.CreateObject("Managers");
        data = managers->AddComponent<DataManager>();
        ads = managers->AddComponent<AdsManager>();
    }
    void TearDown() override {
        AdsManager::ResetForNewRun();
        qv::AdService::SetConfig({});
        qv::Paths::ResetOverrides();
    }
    using GameObject = qv::GameObject;

    // Counts sixty frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so
    // a float product just under a whole number does not lose one: 0.6 s gives 36 frames.
    void Seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
    qv::AdOverlay* Overlay() { return qv::AdService::Of(&world)->CurrentOverlay(); }
    // A missing overlay is a fatal failure, but it returns from this helper alone and the calling
    // test goes on. By the end of the frame stepped here a reward's action has run, as the
    // remove-ads test reads the journal straight after.
    void CloseOverlay() {
        ASSERT_NE(Overlay(), nullptr);
        Overlay()->Close();
        runtime.Step();
    }
    // The action keeps its own copy of the word and a pointer to the fixture, so the manager can
    // store it past the call. The journal grows when an action runs, not when it is made.
    AdsManager::Action Note(const std::string& what) {
        return [this, what] { journal.push_back(what); };
    }

    // Order matters: the runtime is built from the folder's path and the world, so both come
    // before it and are destroyed after it.
    qv::test::TempFolder folder;
    qv::World world;
    qv::HeadlessRuntime runtime{world, {.dataFolder = folder.Path()}};
    DataManager* data = nullptr;
    AdsManager* ads = nullptr;
    std::vector<std::string> journal;
};

TEST_F(AdsManagerTest, StartLoadsAnInterstitialAndAVideoAndTheInterstitialCompletesOnClose) {
    runtime.Step();
    EXPECT_TRUE(AdsManager::isInitialized);
    Seconds(0.6f);
    ASSERT_TRUE(ads->_interstitial && ads->_interstitial->IsLoaded());
    EXPECT_TRUE(ads->IsRewardLoaded());
    // Kept as a bare address to compare with the next ad's; it is not followed once the ad has
    // been used.
    qv::InterstitialAd* shown = ads->_interstitial.get();

    ads->ShowInterstitial(Note("done"), Note("failed"));
    ASSERT_NE(Overlay(), nullptr);
    // Showing decides nothing yet: the completion action waits for the close.
    EXPECT_TRUE(journal.empty());
    Seconds(1.1f);
    CloseOverlay();
    runtime.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
    // Used up: a fresh one is on its way for the next time.
    ASSERT_TRUE(ads->_interstitial);
    EXPECT_NE(ads->_interstitial.get(), shown);
    // The stored action is dropped once run, so a later close cannot run it again.
    EXPECT_FALSE(ads->_onIntersitialCompleted);
    Seconds(0.6f);
    EXPECT_TRUE(ads->_interstitial->IsLoaded());
}

TEST_F(AdsManagerTest, RemoveAdsCompletesAtOnceButVideosStillPay) {
    // Has to be set before the first step, the frame in which an interstitial would otherwise be
    // requested.
    data->playerData.IsRemoveAds = true;
    runtime.Step();
    EXPECT_FALSE(ads->_interstitial) << "no interstitial is loaded for a player who removed ads";
    ads->ShowInterstitial(Note("done"), Note("failed"));
    // No frame is stepped between the call and this check, so the action has to run inside
    // ShowInterstitial.
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
    EXPECT_EQ(Overlay(), nullptr);

    journal.clear();
    Seconds(0.6f);
    ASSERT_TRUE(ads->IsRewardLoaded());
    ads->ShowRewardVideo(Note("paid"), Note("not paid"));
    Seconds(2.1f);
    CloseOverlay();
    EXPECT_EQ(journal, (std::vector<std::string>{"paid"}));
    EXPECT_FALSE(ads->ShowBanner());
}

TEST_F(AdsManagerTest, AnInterstitialStillLoadingFailsAtOnceAndALaterCloseRunsNothing) {
    runtime.Step();
    // One frame has passed of a load of half a second, so the interstitial exists but is not
    // ready.
    ads->ShowInterstitial(Note("done"), Note("failed"));
    EXPECT_EQ(journal, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(ads->_onIntersitialCompleted);
    EXPECT_FALSE(ads->_onIntersitialFailed);
    // Loaded and shown later without actions: its close runs nothing stored.
    Seconds(0.6f);
    ads->ShowInterstitial(nullptr, nullptr);
    Seconds(1.1f);
    CloseOverlay();
    runtime.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"failed"}));
}

TEST_F(AdsManagerTest, VideoOutcomesFollowTheRewardAndTheLastRequestsActions) {
    runtime.Step();
    ads->ShowRewardVideo(Note("paid"), Note("no video yet"));
    EXPECT_EQ(journal, (std::vector<std::string>{"no video yet"}));
    journal.clear();
    Seconds(0.6f);
    // The second call's actions replace the first's.
    ads->ShowRewardVideo(Note("first paid"), Note("first not paid"));
    ads->ShowRewardVideo(Note("second paid"), Note("second not paid"));
    // Half a second into a video of two seconds, so the close comes before the reward is earned.
    Seconds(0.5f);
    CloseOverlay();
    runtime.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"second not paid"})) << "closed before the end pays nothing";

    // The next video was requested on close; with no completion stored the
    // reward pays nothing but the chain goes on.
    journal.clear();
    Seconds(0.6f);
    ASSERT_TRUE(ads->IsRewardLoaded());
    ads->ShowRewardVideo(nullptr, Note("not paid"));
    Seconds(2.1f);
    // The flag goes up when the video has played to its end, while the overlay is still open; the
    // close uses it up and lowers it, with or without a completion action.
    EXPECT_TRUE(ads->hasReward);
    CloseOverlay();
    runtime.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ads->hasReward);
    Seconds(0.6f);
    EXPECT_TRUE(ads->IsRewardLoaded());
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedEveryTwoSecondsUntilTheyFill) {
    qv::AdService::SetConfig({.fill = qv::AdFill::NoFill, .loadSeconds = 0.5f});
    runtime.Step();
    Seconds(0.6f);
    EXPECT_FALSE(ads->_interstitial) << "the retry destroys the failed interstitial first";
    EXPECT_FALSE(ads->IsRewardLoaded());
    // The load fails at about 0.5 s and the retry is due at about 2.5 s. The clock now reaches
    // about 2.6 s, just after the new request.
    Seconds(2.0f);
    ASSERT_TRUE(ads->_interstitial) << "requested again two seconds after the failure";
    // The second load is already under way here. It can fill within the next 0.6 s because the
    // outcome is taken from the settings in force when a load ends; a second failure would put the
    // next retry two seconds later.
    qv::AdService::SetConfig({.fill = qv::AdFill::Fill, .loadSeconds = 0.5f});
    Seconds(0.6f);
    EXPECT_TRUE(ads->_interstitial->IsLoaded());
    EXPECT_TRUE(ads->IsRewardLoaded());
}

TEST_F(AdsManagerTest, OfflineNothingIsRequestedAndShowsFallThroughToTheirFailures) {
    runtime.SetNetworkReachable(false);
    runtime.Step();
    // Longer than a load and a retry delay together (0.5 s + 2 s), so a request that was merely
    // late would show up too.
    Seconds(3);
    EXPECT_FALSE(ads->_interstitial);
    EXPECT_FALSE(ads->IsRewardLoaded());
    ads->ShowInterstitial(Note("done"), Note("interstitial failed"));
    ads->ShowRewardVideo(Note("paid"), Note("video failed"));
    EXPECT_EQ(journal, (std::vector<std::string>{"interstitial failed", "video failed"}));
    runtime.SetNetworkReachable(true);
}

TEST_F(AdsManagerTest, TheBannerIsHiddenAfterItsFirstLoadAndShownOnRequest) {
    runtime.Step();
    EXPECT_FALSE(ads->ShowBanner()) << "no banner exists until one is requested";
    ads->RequestBanner();
    Seconds(0.6f);
    // Loaded and visible are separate states: the load sets this flag while the banner stays
    // hidden until ShowBanner.
    EXPECT_TRUE(ads->isLoadedBanner);
    qv::AdService* service = qv::AdService::Of(&world);
    EXPECT_FALSE(service->BannerVisible());
    EXPECT_TRUE(ads->ShowBanner());
    EXPECT_TRUE(service->BannerVisible());
    ads->HideBanner();
    EXPECT_FALSE(service->BannerVisible());
}

}  // namespace
