#pragma once
// The local advertising provider: it stands where a mobile ad network would,
// with no network service behind it. Loads finish after a configured number
// of real seconds (filled, no fill, or an error, as configured; always an
// error while the device is offline); a shown ad is a full-screen overlay on
// top of the UI with a countdown and a close button, a banner a strip at the
// bottom. Every event reaches its ad object from this component's Update, on
// the frame loop, so the game's handlers run on the main thread.
//
//     AdService::SetConfig({.fill = AdFill::NoFill});   // every load fails
//     InterstitialAd ad("unit");  ad.LoadAd({});        // loaded 1 s later
//
// Timeline of an interstitial shown in frame F:
//   F      Show(): the overlay appears (UI root's top panel), close hidden;
//   F+k    interstitialSeconds of unscaled time later the close button shows;
//   tap    the overlay goes at once; OnAdClosed is raised in the next Update.
// A rewarded video raises OnAdRewarded when its countdown reaches zero and
// OnAdClosed when it is closed; closing it earlier raises OnAdClosed alone.
// Times run on unscaled time: the game is usually paused behind an ad.
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qv {

class AdOverlay;
class AdSlot;
class GameObject;
class World;

class AdService : public Component {
public:
    static const AdServiceConfig& Config();
    static void SetConfig(const AdServiceConfig& config);
    // The world's service, created on a persistent object "[AdService]" on
    // first use; nullptr without a world.
    static AdService* Of(World* world);

    void BeginLoad(AdSlot& slot);
    void Cancel(AdSlot& slot);
    // Opens the overlay for a loaded slot; false when one is already showing.
    bool Show(AdSlot& slot, bool rewardedVideo);
    // The banner strip: created on first use, hidden until shown.
    void SetBannerVisible(bool visible);
    bool BannerVisible() const;

    // The overlay on screen, nullptr when none (tests read it).
    AdOverlay* CurrentOverlay() const;

    void Update() override;
    void OnDestroy() override;

private:
    struct PendingLoad {
        AdSlot* slot;
        float remaining;
    };
    struct PendingEvent {
        AdSlot* slot;
        enum class Kind { Closed, Rewarded } kind;
        bool rewarded;
    };
    void AdvanceLoads(float dt);
    void DeliverEvents();
    void Forget(AdSlot& slot);
    GameObject* OverlayParent();

    // Slots unregister themselves when they go, so these never dangle.
    std::vector<PendingLoad> loads;
    std::vector<PendingEvent> events;
    std::vector<AdSlot*> dueLoads;
    std::vector<PendingEvent> delivering;
    AdSlot* showing = nullptr;
    Ref<AdOverlay> overlay;
    Ref<GameObject> banner;
    friend class AdOverlay;
    void OverlayFinished(bool rewarded);
    void OverlayRewarded();
};

}  // namespace qv
