#pragma once
// What a shown ad looks like: a full-screen card on the UI root's top panel.
// The backdrop takes every touch, so nothing behind the ad can be pressed.
// Children by name (automation taps them by path): "Backdrop", "Title",
// "Countdown", "Close" (the button; for an interstitial hidden until the
// countdown ends).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qv {

class AdService;
class GameObject;
class UILabel;

class AdOverlay : public Component {
public:
    static constexpr int PANEL_DEPTH = 100000;
    // A white texture that the overlay's panels tint, registered on first use.
    static const char* PlainTextureName();

    // Builds the overlay under parent (a UI root or an object below one).
    static AdOverlay* Create(GameObject& parent, AdService& service, bool rewardedVideo, float seconds);

    bool IsRewardedVideo() const { return rewardedVideo; }
    float Remaining() const { return remaining; }
    bool CloseShown() const;
    // What the close button does (tests call it as a tap would).
    void Close();

    void Update() override;

private:
    void Refresh();

    Ref<AdService> service;
    Ref<UILabel> countdown;
    Ref<GameObject> closeButton;
    bool rewardedVideo = false;
    bool rewarded = false;
    float remaining = 0;
    int shownSeconds = -1;
};

}  // namespace qv
