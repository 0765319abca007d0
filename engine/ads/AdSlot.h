#pragma once
// The part every ad object shares: its load state, kept by the AdService
// while a load is under way. An ad object unregisters itself when it goes,
// so the service never calls into a destroyed ad.
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Object.h"

namespace qv {

class AdService;

enum class AdSlotState { Idle, Loading, Loaded, Showing };

class AdSlot {
public:
    explicit AdSlot(std::string adUnitId);
    virtual ~AdSlot();
    AdSlot(const AdSlot&) = delete;
    AdSlot& operator=(const AdSlot&) = delete;

    const std::string& AdUnitId() const { return adUnitId; }
    AdSlotState State() const { return state; }

    // Called by the service on the frame loop.
    void FinishLoad(bool filled, const std::string& failure);
    void FinishShow(bool rewarded);
    void GrantReward();

protected:
    // Starts a load through the current world's service; a load already
    // under way is restarted.
    void BeginLoad();
    // Opens the full-screen overlay; false when nothing is loaded.
    bool BeginShow(bool rewardedVideo);
    void CancelWithService();

    virtual void OnLoaded() {}
    virtual void OnFailedToLoad(const AdFailedToLoadEventArgs&) {}
    virtual void OnRewarded(const Reward&) {}
    virtual void OnClosed() {}

    std::string adUnitId;
    AdSlotState state = AdSlotState::Idle;
    Ref<AdService> service;
};

}  // namespace qv
