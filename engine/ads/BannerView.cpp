/*
 * Shows the service's banner strip as soon as a load succeeds, and hides it again on Hide, Destroy
 * or destruction.
 */
#include "engine/ads/BannerView.h"

#include "engine/ads/AdService.h"

namespace qv {

BannerView::BannerView(std::string unitId, AdSize adSize, AdPosition adPosition)
    : AdSlot(std::move(unitId)), size(adSize), position(adPosition) {}

BannerView::~BannerView() { Hide(); }

void BannerView::OnLoaded() {
    Show();
    OnAdLoaded.Invoke();
}

void BannerView::Show() {
    if (state != AdSlotState::Loaded) return;
    shown = true;
    if (AdService* owner = service.Get()) owner->SetBannerVisible(true);
}

void BannerView::Hide() {
    if (!shown) return;
    shown = false;
    if (AdService* owner = service.Get()) owner->SetBannerVisible(false);
}

void BannerView::Destroy() {
    // Cancel does not touch the strip, so it has to be hidden separately.
    Hide();
    CancelWithService();
}

}  // namespace qv
