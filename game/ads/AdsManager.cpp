/*
 * Drives each kind of ad through a loop of request, event and new request. A Request method starts
 * a load unless the device is offline. A failed load starts the matching Retry routine, which
 * requests again after RETRY_SECONDS, and closing an interstitial or a video runs the caller's
 * stored action and then requests the next ad. Interstitials and banners are objects this manager
 * owns and replaces, while the video is one shared object whose handlers are attached once per
 * run.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "game/base/Settings.h"
#include "game/profile/DataManager.h"

namespace quelvar {
namespace {
constexpr float RETRY_SECONDS = 2.0f;

// Events of the process-wide video object reach whichever manager is current.
AdsManager* Current() { return AdsManager::FindInstance(); }

void Run(const AdsManager::Action& action) {
    if (action) action();
}
}  // namespace

// Looks the profile up without creating it. While there is no DataManager the answer is false, so
// ads count as not bought off.
bool AdsManager::IsRemoveAds() {
    const DataManager* data = DataManager::FindInstance();
    return data != nullptr && static_cast<bool>(data->playerData.IsRemoveAds);
}

bool AdsManager::Online() {
    return qv::Device::InternetReachability() != qv::NetworkReachability::NotReachable;
}

void AdsManager::Start() {
    if (!IsRemoveAds() && (!_interstitial || !_interstitial->IsLoaded())) RequestInterstitial();
    // The flag is static because the video object outlives any one manager. Without it a second
    // manager's Start would subscribe again, and each video event would be handled twice.
    if (!isInitialized) {
        isInitialized = true;
        Initialize();
    }
}

void AdsManager::Initialize() {
    _rewardAd = &qv::RewardBasedVideoAd::Instance();
    _rewardAd->OnAdClosed.Subscribe([] {
        if (AdsManager* m = Current()) m->HandleRewardClosed();
    });
    _rewardAd->OnAdFailedToLoad.Subscribe([](const qv::AdFailedToLoadEventArgs& args) {
        if (AdsManager* m = Current()) m->HandleRewardFailed(args);
    });
    _rewardAd->OnAdRewarded.Subscribe([](const qv::Reward& reward) {
        if (AdsManager* m = Current()) m->HandleRewarded(reward);
    });
    RequestRewardVideo();
}

void AdsManager::ResetForNewRun() {
    isInitialized = false;
    // Goes together with clearing the flag: with the old subscribers still attached, the next
    // Initialize would add a second set.
    qv::RewardBasedVideoAd::Instance().Reset();
}

// --- loading ---

void AdsManager::RequestInterstitial() {
    if (!Online()) return;
    if (_interstitial) Retire(_interstitial);
    _interstitial = std::make_unique<qv::InterstitialAd>(Settings::Get("adUnitInterstitial"));
    // Capturing this is enough here, unlike for the video, because the manager owns the
    // interstitial and keeps it even after retiring it.
    _interstitial->OnAdFailedToLoad.Subscribe(
        [this](const qv::AdFailedToLoadEventArgs& args) { HandleInterstitialFailed(args); });
    _interstitial->OnAdClosed.Subscribe([this] { HandleInterstitialClosed(); });
    _interstitial->LoadAd(qv::AdRequest{});
}

void AdsManager::RequestRewardVideo() {
    if (!Online()) return;
    // HandleRewardClosed decides by this flag, so it must be false again before the next video is
    // shown. Otherwise a skipped video would pay out on the strength of the one before.
    hasReward = false;
    // A manager that starts after the once-per-run set-up does not go through Initialize, so it
    // gets its pointer here.
    if (_rewardAd == nullptr) _rewardAd = &qv::RewardBasedVideoAd::Instance();
    _rewardAd->LoadAd(qv::AdRequest{}, Settings::Get("adUnitRewardedVideo"));
}

void AdsManager::RequestBanner() {
    if (!Online()) return;
    if (_bannerView) Retire(_bannerView);
    _bannerView = std::make_unique<qv::BannerView>(Settings::Get("adUnitBanner"), qv::AdSize::Banner,
                                                   qv::AdPosition::Bottom);
    _bannerView->OnAdFailedToLoad.Subscribe(
        [this](const qv::AdFailedToLoadEventArgs& args) { HandleBannerFailed(args); });
    _bannerView->OnAdLoaded.Subscribe([this] { HandleBannerLoaded(); });
    _bannerView->LoadAd(qv::AdRequest{});
}

qv::Routine AdsManager::RetryInterstitial() {
    if (_interstitial) Retire(_interstitial);
    co_await qv::WaitForSeconds(RETRY_SECONDS);
    RequestInterstitial();
}

// Retires nothing, unlike the other two retries: the shared video object stays and simply loads
// again.
qv::Routine AdsManager::RetryRewardVideo() {
    co_await qv::WaitForSeconds(RETRY_SECONDS);
    RequestRewardVideo();
}

qv::Routine AdsManager::RetryBanner() {
    if (_bannerView) Retire(_bannerView);
    co_await qv::WaitForSeconds(RETRY_SECONDS);
    RequestBanner();
}

// The slot must hold an ad, since it is used at once. The move leaves the slot null, which the
// show and request methods test for.
void AdsManager::Retire(std::unique_ptr<qv::InterstitialAd>& ad) {
    ad->Destroy();
    retiredInterstitials.push_back(std::move(ad));
}

void AdsManager::Retire(std::unique_ptr<qv::BannerView>& ad) {
    ad->Destroy();
    retiredBanners.push_back(std::move(ad));
}

void AdsManager::LateUpdate() {
    retiredInterstitials.clear();
    retiredBanners.clear();
}

// --- interstitial ---

void AdsManager::ShowInterstitial(Action onCompleted, Action onFailed) {
    if (IsRemoveAds()) {
        Run(onCompleted);
        return;
    }
    _onIntersitialCompleted = std::move(onCompleted);
    _onIntersitialFailed = std::move(onFailed);
    if (_interstitial && _interstitial->IsLoaded() && Online()) {
        _interstitial->Show();
        return;
    }
    // Nothing can be shown, so the failed action runs before this call returns. Both members are
    // emptied first, because the action may call ShowInterstitial again and fill them anew.
    Action failed = std::move(_onIntersitialFailed);
    _onIntersitialCompleted = nullptr;
    _onIntersitialFailed = nullptr;
    Run(failed);
}

void AdsManager::HandleInterstitialFailed(const qv::AdFailedToLoadEventArgs& args) {
    qv::Log::Message("[AdsManager] Interstitial failed to load: " + args.Message);
    // Stopping first leaves at most one retry waiting: a second failure within the 2 s restarts
    // the wait instead of adding another request.
    StopRoutine("RetryInterstitial");
    StartRoutine("RetryInterstitial", RetryInterstitial());
}

void AdsManager::HandleInterstitialClosed() {
    // Taken out of the member before it runs, so that an action which asks for another
    // interstitial does not have its new callbacks wiped by the two lines below.
    Action completed = std::move(_onIntersitialCompleted);
    _onIntersitialCompleted = nullptr;
    _onIntersitialFailed = nullptr;
    Run(completed);
    // RequestInterstitial retires the old ad as well, but only when online. Doing it here empties
    // the slot offline too, so the next ShowInterstitial takes its failed path instead of meeting
    // a used ad.
    if (_interstitial) Retire(_interstitial);
    RequestInterstitial();
}

// --- rewarded video ---

void AdsManager::ShowRewardVideo(Action onCompleted, Action onFailed) {
    _onRewardCompleted = std::move(onCompleted);
    _onRewardFailed = std::move(onFailed);
    if (IsRewardLoaded()) {
        _rewardAd->Show();
        return;
    }
    Run(_onRewardFailed);
}

bool AdsManager::IsRewardLoaded() const { return _rewardAd != nullptr && _rewardAd->IsLoaded(); }

void AdsManager::HandleRewardFailed(const qv::AdFailedToLoadEventArgs& args) {
    qv::Log::Message("[AdsManager] Rewarded video failed to load: " + args.Message);
    StopRoutine("RetryRewardVideo");
    StartRoutine("RetryRewardVideo", RetryRewardVideo());
}

void AdsManager::HandleRewarded(const qv::Reward&) { hasReward = true; }

void AdsManager::HandleRewardClosed() {
    // Copies: an action may ask for the next video, which replaces them.
    const Action completed = _onRewardCompleted;
    const Action failed = _onRewardFailed;
    // Relies on the reward event arriving before the close event; a close without it counts as
    // failed. The new request comes last because it clears hasReward.
    if (hasReward) Run(completed);
    else Run(failed);
    RequestRewardVideo();
}

// --- banner ---

bool AdsManager::ShowBanner() {
    // True means that a banner object exists and was told to show, not that its ad has finished
    // loading.
    if (IsRemoveAds() || !_bannerView) return false;
    _bannerView->Show();
    return true;
}

void AdsManager::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

void AdsManager::HandleBannerFailed(const qv::AdFailedToLoadEventArgs& args) {
    qv::Log::Message("[AdsManager] Banner failed to load: " + args.Message);
    StopRoutine("RetryBanner");
    StartRoutine("RetryBanner", RetryBanner());
}

void AdsManager::HandleBannerLoaded() {
    if (isLoadedBanner) return;
    isLoadedBanner = true;
    HideBanner();
}

}  // namespace quelvar
