#pragma once
// The game's side of advertising: one interstitial and one rewarded video kept
// loaded at all times (reloaded after every use or failure), a banner slot,
// and two calls for the rest of the game: show an interstitial, then go on;
// show a rewarded video, then pay or not. The remove-ads purchase switches
// interstitials and the banner off; rewarded videos stay, the player asks for
// them.
//
//     AdsManager::instance()->ShowRewardVideo([] { Revive(); }, [] { EndBattle(); });
//
// The caller's actions run inside the ad's events, which the ad layer raises
// from its Update on the frame loop: they run on the main thread, but in the
// middle of a frame, so a caller that must not change game state there (the
// revive dialog) only records the outcome and applies it in its own Update.
//
// Timeline of a failed load (an interstitial, say) in frame F:
//   F       the failed-to-load event: "RetryInterstitial" starts, destroys the
//           ad object and waits 2 s of game time;
//   F+2 s   RequestInterstitial: a new object loads (nothing while offline,
//           which ends the chain until the next use).
#include <functional>
#include <memory>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/routine/Routine.h"
#include "game/base/SingletonBehaviour.h"

namespace quelvar {

class AdsManager : public SingletonBehaviour<AdsManager> {
public:
    using Action = std::function<void()>;

    std::unique_ptr<qv::BannerView> _bannerView;
    std::unique_ptr<qv::InterstitialAd> _interstitial;
    Action _onIntersitialCompleted, _onIntersitialFailed;
    qv::RewardBasedVideoAd* _rewardAd = nullptr;
    Action _onRewardCompleted, _onRewardFailed;
    static inline bool isInitialized = false;
    bool hasReward = false;
    bool isLoadedBanner = false;

    void ShowInterstitial(Action onCompleted, Action onFailed);
    void ShowRewardVideo(Action onCompleted, Action onFailed);
    bool IsRewardLoaded() const;
    bool ShowBanner();
    void HideBanner();

    void RequestInterstitial();
    void RequestRewardVideo();
    void RequestBanner();

    void Start() override;
    void LateUpdate() override;

    // Forgets the once-per-run set-up and the video's subscribers (tests start
    // several runs in one process).
    static void ResetForNewRun();

private:
    void Initialize();
    static bool IsRemoveAds();
    static bool Online();

    void HandleInterstitialFailed(const qv::AdFailedToLoadEventArgs& args);
    void HandleInterstitialClosed();
    void HandleRewardFailed(const qv::AdFailedToLoadEventArgs& args);
    void HandleRewarded(const qv::Reward& reward);
    void HandleRewardClosed();
    void HandleBannerFailed(const qv::AdFailedToLoadEventArgs& args);
    void HandleBannerLoaded();

    qv::Routine RetryInterstitial();
    qv::Routine RetryRewardVideo();
    qv::Routine RetryBanner();

    // Ad objects are destroyed from inside their own events; their memory is
    // kept until the frame's LateUpdate so the event can finish.
    void Retire(std::unique_ptr<qv::InterstitialAd>& ad);
    void Retire(std::unique_ptr<qv::BannerView>& ad);
    std::vector<std::unique_ptr<qv::InterstitialAd>> retiredInterstitials;
    std::vector<std::unique_ptr<qv::BannerView>> retiredBanners;
};

}  // namespace quelvar
