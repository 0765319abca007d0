#pragma once
// A panel groups the widgets below it: its depth orders whole groups (a
// dialog's panel above a screen's), its alpha fades them, and with clipping
// on it shows only what lies inside its clip region. Widgets wholly outside
// the region are neither drawn nor hit; a scroll view moves the panel's
// transform and shifts the clip offset the other way, so the region stays
// put on screen while the content moves.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace qv {

class GameObject;
class UIRoot;

enum class UIClipping { None, HardClip, SoftClip };

// A clip region by its centre and size, in the panel's own space.
struct UIClipRegion {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const UIClipRegion&) const = default;
};

class UIPanel : public Component {
public:
    int Depth() const { return depth; }
    // Depth and clipping decide a root's kept draw order, so changing them
    // tells the root's tree (UIRoot.h); alpha and the clip region do not.
    void SetDepth(int value);
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }

    UIClipping Clipping() const { return clipping; }
    void SetClipping(UIClipping value);
    bool IsClipping() const { return clipping != UIClipping::None; }
    UIClipRegion BaseClipRegion() const { return baseClipRegion; }
    // Also turns soft clipping on when the panel did not clip yet.
    void SetBaseClipRegion(UIClipRegion region);
    Vector2 ClipSoftness() const { return clipSoftness; }
    void SetClipSoftness(Vector2 value) { clipSoftness = value; }
    Vector2 ClipOffset() const { return clipOffset; }
    void SetClipOffset(Vector2 value) { clipOffset = value; }

    // The clip region with its offset, in the panel's own space.
    Rect ClipRect() const;
    // Its corners in world space (bottom-left, top-left, top-right, bottom-right).
    std::array<Vector3, 4> WorldClipCorners() const;
    bool ClipContains(Vector3 worldPoint) const;

    // The nearest panel on or above an object.
    static UIPanel* Find(const GameObject& object);
    // The panel's depth for ordering, 0 when there is no panel.
    static int DepthOf(const GameObject& object);
    // Whether a world point / a world quad lies inside every clipping panel
    // on or above an object.
    static bool ContainsThroughPanels(const GameObject& object, Vector3 worldPoint);
    static bool IsVisibleThroughPanels(const GameObject& object, const std::array<Vector3, 4>& worldCorners);
    // The screen rectangle (pixels) that every clipping panel on or above an
    // object leaves open; false when no panel clips it.
    static bool ScreenClip(const GameObject& object, const UIRoot& root, Rect& out);

private:
    int depth = 0;
    float alpha = 1;
    UIClipping clipping = UIClipping::None;
    UIClipRegion baseClipRegion{0, 0, 300, 200};
    Vector2 clipSoftness{4, 4};
    Vector2 clipOffset;
};

}  // namespace qv
