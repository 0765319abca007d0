#pragma once
// A banner strip at the bottom (or top) of the screen. Loaded banners show at
// once, as the ad networks' banners do; Hide keeps it loaded.
#include "engine/ads/AdSlot.h"
#include "engine/core/Event.h"

namespace qv {

class BannerView : public AdSlot {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView() override;

    void LoadAd(const AdRequest&) { BeginLoad(); }
    void Show();
    void Hide();
    void Destroy();
    bool IsShown() const { return shown; }
    AdSize Size() const { return size; }
    AdPosition Position() const { return position; }

    Event<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    Event<> OnAdLoaded;

protected:
    void OnLoaded() override;
    void OnFailedToLoad(const AdFailedToLoadEventArgs& args) override { OnAdFailedToLoad.Invoke(args); }

private:
    AdSize size;
    AdPosition position;
    bool shown = false;
};

}  // namespace qv
