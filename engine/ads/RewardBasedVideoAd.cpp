#include "engine/ads/RewardBasedVideoAd.h"

namespace qv {

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    // Never destroyed: it outlives every world and the object registry.
    static auto* single = new RewardBasedVideoAd();
    return *single;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, std::string unitId) {
    adUnitId = std::move(unitId);
    BeginLoad();
}

void RewardBasedVideoAd::Reset() {
    CancelWithService();
    service.Reset();
    OnAdFailedToLoad.Clear();
    OnAdLoaded.Clear();
    OnAdRewarded.Clear();
    OnAdClosed.Clear();
}

}  // namespace qv
