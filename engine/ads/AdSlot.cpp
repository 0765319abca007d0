/*
 * Moves an ad from Idle through Loading to Loaded, then Showing and back to Idle. Subclasses start
 * the steps; the service ends them from its Update through FinishLoad and FinishShow, which call
 * the virtual handlers.
 */
#include "engine/ads/AdSlot.h"

#include "engine/ads/AdService.h"
#include "engine/core/World.h"

namespace qv {

AdSlot::AdSlot(std::string unitId) : adUnitId(std::move(unitId)) {}

AdSlot::~AdSlot() { CancelWithService(); }

void AdSlot::BeginLoad() {
    // Restarting now would make the service forget events of the ad on screen.
    if (state == AdSlotState::Showing) return;
    AdService* owner = service.Get();
    if (owner == nullptr) owner = AdService::Of(World::Current());
    if (owner == nullptr) return;
    service = owner;
    state = AdSlotState::Loading;
    owner->BeginLoad(*this);
}

bool AdSlot::BeginShow(bool rewardedVideo) {
    if (state != AdSlotState::Loaded) return false;
    AdService* owner = service.Get();
    if (owner == nullptr || !owner->Show(*this, rewardedVideo)) return false;
    state = AdSlotState::Showing;
    return true;
}

void AdSlot::CancelWithService() {
    if (AdService* owner = service.Get()) owner->Cancel(*this);
    state = AdSlotState::Idle;
}

// The state changes before the handler runs, so a handler can show the ad or start another load
// straight away.
void AdSlot::FinishLoad(bool filled, const std::string& failure) {
    if (filled) {
        state = AdSlotState::Loaded;
        OnLoaded();
    } else {
        state = AdSlotState::Idle;
        OnFailedToLoad(AdFailedToLoadEventArgs{failure});
    }
}

void AdSlot::GrantReward() { OnRewarded(Reward{"reward", 1}); }

void AdSlot::FinishShow(bool) {
    // A shown ad is used up: it must be loaded again before the next showing.
    state = AdSlotState::Idle;
    OnClosed();
}

}  // namespace qv
