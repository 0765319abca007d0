/*
 * Plays the part of an ad network inside the frame loop: loads are timers, and ad events wait in a
 * queue. Update first delivers queued events to their slots, then advances the loads and finishes
 * those that are due. Show opens one overlay at a time, and the overlay reports back through
 * OverlayRewarded and OverlayFinished, which only queue events. The lists hold raw slot pointers,
 * so a slot has to be removed through Cancel before it is destroyed.
 */
#include "engine/ads/AdService.h"

#include <algorithm>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdSlot.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace qv {
namespace {
// One configuration serves the whole process. Load time is read when a load begins but the fill
// when it ends, so changing the fill also affects loads already under way.
AdServiceConfig& CurrentConfig() {
    static AdServiceConfig config;
    return config;
}

// Fill also yields "Internal error", which does no harm because FinishLoad ignores the message of
// a filled load.
const char* FailureMessage(AdFill fill) {
    return fill == AdFill::NoFill ? "No fill" : "Internal error";
}
}  // namespace

// Matches exact lower-case words; on false, out keeps its previous value.
bool ParseAdFill(const std::string& text, AdFill& out) {
    if (text == "fill") out = AdFill::Fill;
    else if (text == "nofill") out = AdFill::NoFill;
    else if (text == "error") out = AdFill::LoadError;
    else return false;
    return true;
}

const AdServiceConfig& AdService::Config() { return CurrentConfig(); }
void AdService::SetConfig(const AdServiceConfig& config) { CurrentConfig() = config; }

AdService* AdService::Of(World* world) {
    if (world == nullptr) return nullptr;
    if (AdService* found = world->FindObjectOfType<AdService>(true)) return found;
    GameObject* holder = world->CreateObject("[AdService]");
    world->DontDestroyOnLoad(holder);
    return holder->AddComponent<AdService>();
}

AdOverlay* AdService::CurrentOverlay() const { return overlay.Get(); }

void AdService::BeginLoad(AdSlot& slot) {
    // Leaves a slot with at most one pending load, and drops events of its not yet delivered.
    Forget(slot);
    loads.push_back({&slot, std::max(0.0f, Config().loadSeconds)});
    // Room for all of them to come due at once, taken now: a load that
    // finishes during a later frame (a menu switch) must not allocate.
    dueLoads.reserve(loads.capacity());
}

// Destroys the overlay directly instead of through its Close, so no Closed event is queued for the
// slot.
void AdService::Cancel(AdSlot& slot) {
    Forget(slot);
    if (showing == &slot) {
        showing = nullptr;
        if (AdOverlay* o = overlay.Get()) world().Destroy(&o->gameObject());
        overlay.Reset();
    }
}

void AdService::Forget(AdSlot& slot) {
    std::erase_if(loads, [&](const PendingLoad& p) { return p.slot == &slot; });
    std::erase_if(events, [&](const PendingEvent& e) { return e.slot == &slot; });
    // Handlers run while these lists are walked may destroy other slots.
    for (AdSlot*& due : dueLoads) {
        // Nulled, not erased: erasing would shift the later entries under the index loop in
        // AdvanceLoads, and one would be skipped.
        if (due == &slot) due = nullptr;
    }
    for (PendingEvent& e : delivering) {
        if (e.slot == &slot) e.slot = nullptr;
    }
}

bool AdService::Show(AdSlot& slot, bool rewardedVideo) {
    if (showing != nullptr || overlay) return false;
    GameObject* parent = OverlayParent();
    if (parent == nullptr) return false;
    const float seconds = rewardedVideo ? Config().videoSeconds : Config().interstitialSeconds;
    overlay = AdOverlay::Create(*parent, *this, rewardedVideo, seconds);
    showing = &slot;
    return true;
}

GameObject* AdService::OverlayParent() {
    if (UIRoot* root = world().FindObjectOfType<UIRoot>()) return &root->gameObject();
    // No UI yet: give the ad a root of its own.
    GameObject* own = world().CreateObject("AdRoot");
    // Kept across scene loads, so later calls can find this root in the search above instead of
    // making another.
    world().DontDestroyOnLoad(own);
    own->AddComponent<UIRoot>();
    return own;
}

void AdService::OverlayRewarded() {
    if (showing != nullptr) events.push_back({showing, PendingEvent::Kind::Rewarded, true});
}

// A reward was queued when the countdown ended, so the slot gets Rewarded before Closed even if
// both wait for the same Update. Resetting the overlay lets Show accept another ad.
void AdService::OverlayFinished(bool rewarded) {
    overlay.Reset();
    if (showing != nullptr) events.push_back({showing, PendingEvent::Kind::Closed, rewarded});
    showing = nullptr;
}

void AdService::SetBannerVisible(bool visible) {
    GameObject* strip = banner.Get();
    if (strip == nullptr && visible) {
        GameObject* parent = OverlayParent();
        if (parent == nullptr) return;
        strip = world().CreateObject("AdBanner", &parent->transform());
        // One below the overlay's panel, so a full-screen ad covers the banner.
        strip->AddComponent<UIPanel>()->SetDepth(AdOverlay::PANEL_DEPTH - 1);
        const UIRoot* root = UIRoot::Find(*parent);
        const float width = root != nullptr ? static_cast<float>(root->ManualWidth()) : 768.0f;
        const float height = root != nullptr ? static_cast<float>(root->ManualHeight()) : 1366.0f;
        GameObject* back = world().CreateObject("Strip", &strip->transform());
        // Puts the 100-high strip on the bottom edge: at height 1366 its centre is at -633 and it
        // spans -683 to -583.
        back->transform().SetLocalPosition({0, -height * 0.5f + 50});
        auto* texture = back->AddComponent<UITexture>();
        texture->SetTextureName(AdOverlay::PlainTextureName());
        texture->SetDimensions(width, 100);
        texture->SetColor({0.95f, 0.85f, 0.3f, 1});
        GameObject* text = world().CreateObject("Label", &back->transform());
        auto* label = text->AddComponent<UILabel>();
        label->SetDimensions(width, 60);
        label->SetDepth(1);
        label->SetFontSize(30);
        label->SetColor({0.1f, 0.1f, 0.15f, 1});
        label->SetText("Ad banner");
        banner = strip;
    }
    if (strip != nullptr) strip->SetActive(visible);
}

bool AdService::BannerVisible() const {
    const GameObject* strip = banner.Get();
    return strip != nullptr && strip->ActiveSelf();
}

void AdService::AdvanceLoads(float dt) {
    // Finish the due loads after the scan: a handler may start a new load.
    dueLoads.clear();
    for (auto& load : loads) {
        // With 1 second to load and 0.4-second frames, remaining goes 0.6, 0.2, -0.2, and the load
        // is due in the third Update.
        load.remaining -= dt;
        if (load.remaining <= 0) dueLoads.push_back(load.slot);
    }
    if (dueLoads.empty()) return;
    // Must precede the handlers: a zero-second load started by one of them would otherwise be
    // erased here unfinished.
    std::erase_if(loads, [](const PendingLoad& p) { return p.remaining <= 0; });
    const bool online = Device::InternetReachability() != NetworkReachability::NotReachable;
    const AdFill fill = Config().fill;
    // Walked by index because a handler that calls BeginLoad may make dueLoads reallocate, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < dueLoads.size(); ++i) {
        AdSlot* slot = dueLoads[i];
        // A handler of an earlier slot may have destroyed or restarted this one.
        if (slot == nullptr || slot->State() != AdSlotState::Loading) continue;
        if (!online) slot->FinishLoad(false, "Network Error");
        else slot->FinishLoad(fill == AdFill::Fill, FailureMessage(fill));
    }
}

void AdService::DeliverEvents() {
    if (events.empty()) return;
    delivering.clear();
    // Events queued by the handlers below land in the emptied list and wait for the next Update.
    delivering.swap(events);
    for (std::size_t i = 0; i < delivering.size(); ++i) {
        // A copy, since a handler may cause Forget to null this entry's slot while it is being
        // used.
        const PendingEvent e = delivering[i];
        if (e.slot == nullptr) continue;
        if (e.kind == PendingEvent::Kind::Rewarded) e.slot->GrantReward();
        else e.slot->FinishShow(e.rewarded);
    }
    delivering.clear();
}

void AdService::Update() {
    // Runs before the loads, so a load started by a closed handler already counts this frame: 1
    // second becomes 0.75 after a 0.25-second frame.
    DeliverEvents();
    AdvanceLoads(Time::UnscaledDeltaTime());
}

void AdService::OnDestroy() {
    loads.clear();
    events.clear();
    dueLoads.clear();
    delivering.clear();
    showing = nullptr;
}

}  // namespace qv
