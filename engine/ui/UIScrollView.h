#pragma once
// Scrolls the content of a clipping panel (the panel on the same object) by
// touch. A drag moves the panel's transform and shifts its clip offset the
// other way, so the visible region stays while the content moves. After a
// release the content keeps its speed and slows down (Momentum); with
// restrictWithinPanel it may not rest outside its bounds: dragged past an
// edge it follows the finger at half speed, and once released it springs
// back (MomentumAndSpring) or stops at the edge (Momentum). A disabled
// scroll view ignores presses and drags. All motion runs on unscaled time.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace qv {

class UIPanel;
class UIProgressBar;

enum class UIScrollMovement { Horizontal, Vertical, Unrestricted };
enum class UIDragEffect { None, Momentum, MomentumAndSpring };

class UIScrollView : public Component {
public:
    UIScrollMovement movement = UIScrollMovement::Vertical;
    UIDragEffect dragEffect = UIDragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    float momentumDamping = 6;   // per second: the speed falls to 1/e in 1/damping s
    float springStrength = 13;   // see uimath::SpringLerp
    float scrollWheelStep = 50;  // units per wheel notch
    std::function<void()> onDragStarted;
    std::function<void()> onDragFinished;
    std::function<void()> onStoppedMoving;

    // Bars show the position (and, for UIScrollBar, the visible share);
    // moving a bar scrolls the content.
    void SetHorizontalScrollBar(UIProgressBar* bar);
    void SetVerticalScrollBar(UIProgressBar* bar);
    UIProgressBar* HorizontalScrollBar() const;
    UIProgressBar* VerticalScrollBar() const;

    UIPanel* Panel() const;
    // The content's bounds in the panel's space: every widget below the panel
    // (not on it), and the whole row range of a recycling list inside it.
    Rect Bounds() const;
    // The clip region less its softness, in the panel's space.
    Rect ViewRect() const;
    bool ShouldMove() const;
    bool IsDragging() const { return pressed && dragged; }
    bool IsMoving() const;
    Vector2 Velocity() const { return momentum; }  // units per second

    // Input, from the content's drag forwarders (UIDragScrollView).
    void Press(bool isPressed);
    void Drag(Vector2 deltaPixels);
    void Scroll(float delta);

    // Moves the content by a delta of the panel's local position.
    void MoveRelative(Vector2 delta);
    // The panel movement that would bring the content within bounds (none
    // for content holding an endless recycling list).
    Vector2 ConstrainOffset() const;
    // Brings the content within bounds, at once or by the spring; false when
    // it already was.
    bool RestrictWithinBounds(bool instant);
    // 0..1 along each axis: 0 shows the content's top / left edge.
    void SetDragAmount(float x, float y);
    Vector2 DragAmount() const;
    void ResetPosition();
    void UpdateScrollbars();
    void StopMotion();

    void Awake() override;
    void LateUpdate() override;

private:
    bool CanMoveX() const { return movement != UIScrollMovement::Vertical; }
    bool CanMoveY() const { return movement != UIScrollMovement::Horizontal; }
    Vector2 PixelsToPanelUnits(Vector2 pixels) const;
    void OnScrollBarChanged();

    void HookBar(UIProgressBar* bar);

    Ref<UIPanel> panel;
    Ref<UIProgressBar> horizontalScrollBar;
    Ref<UIProgressBar> verticalScrollBar;
    bool pressed = false;
    bool dragged = false;
    Vector2 dragThisFrame;
    Vector2 momentum;
    bool springing = false;
    Vector2 springTarget;
    bool moving = false;
    bool updatingBars = false;
};

}  // namespace qv
