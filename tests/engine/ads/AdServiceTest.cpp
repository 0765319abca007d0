// The local ad provider: loads answered on the frame loop after their delay,
// the configured failures, offline, and what a player sees of a shown ad.
#include "engine/ads/AdService.h"

#include <gtest/gtest.h>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIBoxCollider.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

// Drives interstitials, rewarded videos and banners in a headless world, and checks what their
// subscribers hear and what the screen shows. The fixture builds a world with a UI root and a
// camera, and the runtime advances it frame by frame. A test asks for an ad, runs past the load
// delay, then shows the ad or taps its overlay. The ad configuration and the rewarded video are
// shared beyond one test, so teardown resets them.
class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The waits in the tests are these times and a tenth of a second more: 0.6 to load, 1.1
        // for an interstitial, 2.1 for a video.
        AdService::SetConfig({.fill = AdFill::Fill, .loadSeconds = 0.5f, .interstitialSeconds = 1, .videoSeconds = 2});
        GameObject* ui = world.CreateObject("UIRoot");
        ui->AddComponent<UIRoot>();
        ui->AddComponent<UICamera>();
    }
    void TearDown() override {
        RewardBasedVideoAd::Instance().Reset();
        AdService::SetConfig({});
        Paths::ResetOverrides();
    }
    // Counts 60 frames to a second. The added half rounds to the nearest frame, since the cast
    // alone would drop one when the product falls just under a whole number.
    void Seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
    AdOverlay* Overlay() {
        AdService* service = AdService::Of(&world);
        return service != nullptr ? service->CurrentOverlay() : nullptr;
    }
    // A tap at the centre of a named child of the overlay, as a finger would.
    void TapOverlayChild(const std::string& name) {
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // expectations.
        AdOverlay* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        Transform* child = overlay->transform().Find(name);
        ASSERT_NE(child, nullptr);
        const UIRoot* root = UIRoot::Find(overlay->gameObject());
        runtime.Tap(root->WorldToScreen(child->Position()));
        // The tap needs a frame to be handled before the caller looks at the result.
        runtime.Step();
    }

    test::TempFolder data;
    World world;
    // Declared last because it is built from the folder and the world; members are destroyed in
    // reverse, so it also goes before them.
    HeadlessRuntime runtime{world, {.dataFolder = data.Path()}};
};

TEST_F(AdServiceTest, LoadsAnswerAfterTheirDelayAsConfigured) {
    struct Case {
        AdFill fill;
        bool online;
        bool loaded;
        std::string failure;
    };
    // The last case would fill, yet fails: being offline outweighs the configured fill.
    const Case cases[] = {
        {AdFill::Fill, true, true, ""},
        {AdFill::NoFill, true, false, "No fill"},
        {AdFill::LoadError, true, false, "Internal error"},
        {AdFill::Fill, false, false, "Network Error"},
    };
    for (const Case& c : cases) {
        AdService::SetConfig({.fill = c.fill, .loadSeconds = 0.5f});
        runtime.SetNetworkReachable(c.online);
        InterstitialAd ad("unit");
        int loadedEvents = 0;
        std::vector<std::string> failures;
        ad.OnAdLoaded.Subscribe([&] { ++loadedEvents; });
        ad.OnAdFailedToLoad.Subscribe([&](const AdFailedToLoadEventArgs& a) { failures.push_back(a.Message); });
        ad.LoadAd({});
        // 24 frames of the 30 that the delay takes; the 12 run below bring it to 36.
        Seconds(0.4f);
        EXPECT_FALSE(ad.IsLoaded());
        EXPECT_EQ(loadedEvents + failures.size(), 0u) << "nothing is answered before the delay";
        Seconds(0.2f);
        EXPECT_EQ(ad.IsLoaded(), c.loaded);
        EXPECT_EQ(loadedEvents, c.loaded ? 1 : 0);
        // Comparing the whole list also catches a second failure event or one with the wrong text.
        EXPECT_EQ(failures, c.loaded ? std::vector<std::string>{} : std::vector<std::string>{c.failure});
    }
    runtime.SetNetworkReachable(true);
}

TEST_F(AdServiceTest, AnInterstitialCoversTheScreenAndClosesOnlyAfterItsCountdown) {
    // A button under the ad must not be reachable through it.
    GameObject* under = world.CreateObject("Under", &world.FindObjectOfType<UIRoot>()->gameObject().transform());
    auto* picture = under->AddComponent<UITexture>();
    picture->SetDimensions(400, 400);
    under->AddComponent<UIBoxCollider>();
    int underClicks = 0;
    under->AddComponent<UIButton>()->onClick.push_back([&] { ++underClicks; });

    InterstitialAd ad("unit");
    int closed = 0;
    ad.OnAdClosed.Subscribe([&] { ++closed; });
    ad.LoadAd({});
    Seconds(0.6f);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(Overlay()->CloseShown());
    // Aimed at the centre of the button itself, where a click would count if the overlay let it
    // through.
    runtime.Tap(UIRoot::Find(*under)->WorldToScreen(under->transform().Position()));
    runtime.Step();
    EXPECT_EQ(underClicks, 0);

    Seconds(1.1f);
    ASSERT_TRUE(Overlay()->CloseShown());
    TapOverlayChild("Close");
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(closed, 1);
    // Checked again because the tap that closes the ad must not reach the button either.
    EXPECT_EQ(underClicks, 0);
    EXPECT_FALSE(ad.IsLoaded()) << "a shown interstitial is used up";
}

TEST_F(AdServiceTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    std::vector<std::string> events;
    video.OnAdRewarded.Subscribe([&](const Reward&) { events.push_back("rewarded"); });
    video.OnAdClosed.Subscribe([&] { events.push_back("closed"); });

    // Closed half-way: no reward.
    video.LoadAd({}, "video");
    Seconds(0.6f);
    video.Show();
    // Half of the configured two seconds.
    Seconds(1.0f);
    ASSERT_TRUE(Overlay()->CloseShown()) << "a video can be closed at any time";
    TapOverlayChild("Close");
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));

    // Watched to the end, even with the game frozen behind it.
    events.clear();
    // The load delay and the video must both run on time that ignores the scale, or neither wait
    // below would get anywhere.
    Time::SetTimeScale(0);
    video.LoadAd({}, "video");
    Seconds(0.6f);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    Seconds(2.1f);
    // The reward arrives while the overlay is still open; closing is a separate event that waits
    // for the tap.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded"}));
    TapOverlayChild("Close");
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
    // The scale is global, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(AdServiceTest, ABannerShowsWhenLoadedAndHidesOnRequest) {
    BannerView banner("unit", AdSize::Banner, AdPosition::Bottom);
    banner.LoadAd({});
    Seconds(0.6f);
    AdService* service = AdService::Of(&world);
    // Loading alone brings the banner up; no Show call is needed.
    EXPECT_TRUE(service->BannerVisible());
    banner.Hide();
    EXPECT_FALSE(service->BannerVisible());
    // Brings back the banner already loaded, without another LoadAd.
    banner.Show();
    EXPECT_TRUE(service->BannerVisible());
    banner.Destroy();
    EXPECT_FALSE(service->BannerVisible());
}

TEST_F(AdServiceTest, AnAdDestroyedWhileLoadingHearsNothing) {
    int events = 0;
    {
        auto ad = std::make_unique<InterstitialAd>("unit");
        ad->OnAdLoaded.Subscribe([&] { ++events; });
        // The scope ends with this load still pending, so the ad is gone before its answer is due.
        ad->LoadAd({});
    }
    InterstitialAd destroyed("unit");
    destroyed.OnAdLoaded.Subscribe([&] { ++events; });
    destroyed.LoadAd({});
    // Here the object and its handler live on, and only Destroy keeps the answer away.
    destroyed.Destroy();
    // Twice the load delay, so both answers would have come by now.
    Seconds(1);
    EXPECT_EQ(events, 0);
}

}  // namespace
