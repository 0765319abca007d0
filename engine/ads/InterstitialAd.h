#pragma once
// A full-screen ad shown between screens. One object serves one showing:
// after it closes it is destroyed and a new one is loaded for the next time.
#include "engine/ads/AdSlot.h"
#include "engine/core/Event.h"

namespace qv {

class InterstitialAd : public AdSlot {
public:
    explicit InterstitialAd(std::string adUnitId) : AdSlot(std::move(adUnitId)) {}

    void LoadAd(const AdRequest&) { BeginLoad(); }
    bool IsLoaded() const { return state == AdSlotState::Loaded; }
    // Ignored unless loaded.
    void Show() { BeginShow(false); }
    // Cancels a load and closes the overlay without events; the object stays
    // usable for a new load.
    void Destroy() { CancelWithService(); }

    Event<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    Event<> OnAdLoaded;
    Event<> OnAdClosed;

protected:
    void OnLoaded() override { OnAdLoaded.Invoke(); }
    void OnFailedToLoad(const AdFailedToLoadEventArgs& args) override { OnAdFailedToLoad.Invoke(args); }
    void OnClosed() override { OnAdClosed.Invoke(); }
};

}  // namespace qv
