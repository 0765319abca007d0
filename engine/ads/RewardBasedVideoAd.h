#pragma once
// The single rewarded-video object of the process. A video must be watched
// to its end to reward; closing it earlier only closes it. Load again after
// every showing.
#include "engine/ads/AdSlot.h"
#include "engine/core/Event.h"

namespace qv {

class RewardBasedVideoAd : public AdSlot {
public:
    static RewardBasedVideoAd& Instance();

    void LoadAd(const AdRequest&, std::string unitId);
    // A video on screen still counts as loaded, as the networks' SDKs report
    // it: a second request while it plays only replaces the caller's actions.
    bool IsLoaded() const { return state == AdSlotState::Loaded || state == AdSlotState::Showing; }
    void Show() { BeginShow(true); }
    // Drops any load or showing and every subscriber (tests, world teardown).
    void Reset();

    Event<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    Event<> OnAdLoaded;
    Event<const Reward&> OnAdRewarded;
    Event<> OnAdClosed;

protected:
    void OnLoaded() override { OnAdLoaded.Invoke(); }
    void OnFailedToLoad(const AdFailedToLoadEventArgs& args) override { OnAdFailedToLoad.Invoke(args); }
    void OnRewarded(const Reward& reward) override { OnAdRewarded.Invoke(reward); }
    void OnClosed() override { OnAdClosed.Invoke(); }

private:
    RewardBasedVideoAd() : AdSlot("") {}
};

}  // namespace qv
