/*
 * Builds a full-screen ad from tinted textures and labels and runs its countdown on unscaled time.
 * Create lays out the widgets and stores the duration; Update then counts it down and, at zero,
 * either reports the reward to the AdService or reveals an interstitial's close button. Close
 * destroys the overlay and passes the outcome to the service, which queues the event for the ad
 * object instead of raising it from here.
 */
#include "engine/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace qv {
namespace {
// The position is local to the parent. Textures get the shared white image, so the colour a caller
// sets afterwards is the colour seen.
template <typename T>
T* AddWidget(World& w, const char* name, Transform& parent, Vector2 position, Vector2 size, int depth) {
    GameObject* object = w.CreateObject(name, &parent);
    object->transform().SetLocalPosition(position);
    T* widget = object->AddComponent<T>();
    widget->SetDimensions(size.x, size.y);
    widget->SetDepth(depth);
    if constexpr (std::is_same_v<T, UITexture>) widget->SetTextureName(AdOverlay::PlainTextureName());
    return widget;
}

UILabel* AddLabel(World& w, const char* name, Transform& parent, Vector2 position, float width, float fontSize,
                  std::string text) {
    // The box is 1.6 times the font size high, so size 30 gets a height of 48. Depth 4 puts text
    // above the close button's 3.
    auto* label = AddWidget<UILabel>(w, name, parent, position, {width, fontSize * 1.6f}, 4);
    label->SetFontSize(fontSize);
    label->SetText(std::move(text));
    label->SetColor({1, 1, 1, 1});
    return label;
}
}  // namespace

const char* AdOverlay::PlainTextureName() {
    static const char* const name = "AdService/Plain";
    // Registered on first use, and again after a test forgot every texture.
    if (Textures::IdOf(name) == 0) {
        Image white(4, 4);
        std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
        Textures::Create(name, std::move(white));
    }
    return name;
}

AdOverlay* AdOverlay::Create(GameObject& parent, AdService& service, bool rewardedVideo, float seconds) {
    World& w = parent.world();
    GameObject* root = w.CreateObject("AdOverlay", &parent.transform());
    root->AddComponent<UIPanel>()->SetDepth(PANEL_DEPTH);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->service = &service;
    overlay->rewardedVideo = rewardedVideo;
    overlay->remaining = seconds;

    // Sized past any screen shape the root can take, so it always covers.
    const UIRoot* uiRoot = UIRoot::Find(parent);
    // Without a UIRoot the layout falls back to a 768 by 1366 portrait area.
    const float width = uiRoot != nullptr ? static_cast<float>(uiRoot->ManualWidth()) : 768.0f;
    const float height = uiRoot != nullptr ? static_cast<float>(uiRoot->ManualHeight()) : 1366.0f;
    auto* backdrop = AddWidget<UITexture>(w, "Backdrop", root->transform(), {0, 0}, {width * 2, height * 2}, 0);
    backdrop->SetColor({0.02f, 0.03f, 0.08f, 0.94f});
    backdrop->gameObject().AddComponent<UIBoxCollider>();

    auto* card = AddWidget<UITexture>(w, "Card", root->transform(), {0, 40}, {width * 0.82f, height * 0.5f}, 1);
    card->SetColor(rewardedVideo ? Color{0.16f, 0.1f, 0.32f, 1} : Color{0.08f, 0.2f, 0.3f, 1});
    // The stripe lies on the card's top edge: the card is centred at y 40 and is half the height
    // tall, so at 1366 the edge is at 341.5 + 40 = 381.5.
    auto* stripe = AddWidget<UITexture>(w, "Stripe", root->transform(), {0, height * 0.25f + 40},
                                        {width * 0.82f, 12}, 2);
    stripe->SetColor(rewardedVideo ? Color{1, 0.75f, 0.2f, 1} : Color{0.3f, 0.9f, 1, 1});

    AddLabel(w, "Title", root->transform(), {0, 160}, width * 0.8f, 44,
             rewardedVideo ? "Rewarded video" : "Advertisement");
    AddLabel(w, "Body", root->transform(), {0, 60}, width * 0.75f, 30,
             rewardedVideo ? "Watch to the end to earn your reward" : "A word from our sponsors");
    overlay->countdown = AddLabel(w, "Countdown", root->transform(), {0, -60}, width * 0.7f, 36, "");

    auto* close = AddWidget<UITexture>(w, "Close", root->transform(), {0, -height * 0.25f - 40}, {300, 96}, 3);
    close->SetColor({0.85f, 0.25f, 0.2f, 1});
    close->gameObject().AddComponent<UIBoxCollider>();
    auto* button = close->gameObject().AddComponent<UIButton>();
    // The handler holds a Ref, not a raw pointer, so a click that arrives after the overlay has
    // gone finds null and does nothing.
    Ref<AdOverlay> self = overlay;
    button->onClick.push_back([self] {
        if (AdOverlay* o = self.Get()) o->Close();
    });
    AddLabel(w, "Label", close->transform(), {0, 0}, 280, 36, rewardedVideo ? "Close" : "Close ad");
    overlay->closeButton = &close->gameObject();
    // A video can always be closed (and then pays nothing); an interstitial
    // only once its countdown has run.
    close->gameObject().SetActive(rewardedVideo || seconds <= 0);
    // Needs the countdown label and remaining to be set already; it replaces the empty text before
    // the first Update.
    overlay->Refresh();
    return overlay;
}

bool AdOverlay::CloseShown() const {
    const GameObject* close = closeButton.Get();
    return close != nullptr && close->ActiveSelf();
}

// The service and the result are copied out first, because the members must not be read once the
// object has been handed to Destroy.
void AdOverlay::Close() {
    AdService* owner = service.Get();
    const bool paid = rewarded;
    gameObject().world().Destroy(&gameObject());
    if (owner != nullptr) owner->OverlayFinished(paid);
}

void AdOverlay::Update() {
    // Once remaining has been set to 0 this returns at once, so the reward is reported a single
    // time.
    if (remaining <= 0) return;
    remaining -= Time::UnscaledDeltaTime();
    if (remaining <= 0) {
        remaining = 0;
        if (rewardedVideo) {
            // Kept for Close, which tells the service whether the video had paid out by then.
            rewarded = true;
            if (AdService* owner = service.Get()) owner->OverlayRewarded();
        } else if (GameObject* close = closeButton.Get()) {
            close->SetActive(true);
        }
    }
    Refresh();
}

// Rounds up, so 4.2 seconds left shows 5 and 0 appears only when the time is up. The text is
// rewritten only when the whole number changes; shownSeconds starts at -1, so the 0 of an already
// finished countdown still counts as a change.
void AdOverlay::Refresh() {
    const int seconds = static_cast<int>(std::ceil(remaining));
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    UILabel* label = countdown.Get();
    if (label == nullptr) return;
    if (rewardedVideo) {
        label->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned!");
    } else {
        label->SetText(seconds > 0 ? "Close in " + std::to_string(seconds) : "");
    }
}

}  // namespace qv
