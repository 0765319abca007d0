/*
 * Scrolls content by moving the panel's transform while shifting its clip offset the other way.
 * Press, Drag, Scroll, the bars and LateUpdate all end in MoveRelative, which also refreshes the
 * scroll bars. A press collects drag movement, LateUpdate turns it into momentum, and after
 * release it plays out the momentum first and the spring second. ConstrainOffset measures how far
 * the content must move to be back within its limits, and RestrictWithinBounds applies that at
 * once or through the spring.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UIWrapContent.h"

namespace qv {
namespace {
constexpr float STOP_SPEED = 1.0f;        // units per second below which momentum ends
constexpr float SPRING_DONE = 0.05f;      // units from the target at which the spring snaps
constexpr float OVERSCROLL_DAMPING = 30;  // per second, for momentum carried past an edge

Rect Extend(const Rect& r, Vector2 p, bool& any) {
    if (!any) {
        // The first point starts the rectangle; growing an empty default one would pull the origin
        // into the bounds.
        any = true;
        return {p.x, p.y, 0, 0};
    }
    const Vector2 lo{std::min(r.x, p.x), std::min(r.y, p.y)};
    const Vector2 hi{std::max(r.XMax(), p.x), std::max(r.YMax(), p.y)};
    return Rect::FromMinMax(lo, hi);
}
}  // namespace

void UIScrollView::Awake() {
    panel = gameObject().GetComponent<UIPanel>();
    if (!panel) Log::Error("[UIScrollView] No UIPanel on " + gameObject().Name());
}

UIProgressBar* UIScrollView::HorizontalScrollBar() const {
    return horizontalScrollBar.Get();
}
UIProgressBar* UIScrollView::VerticalScrollBar() const {
    return verticalScrollBar.Get();
}
UIPanel* UIScrollView::Panel() const {
    return panel.Get();
}

void UIScrollView::HookBar(UIProgressBar* bar) {
    if (bar == nullptr) return;
    // The bar may outlive the view: reach it through a ref.
    Ref<UIScrollView> self(this);
    bar->onChange.push_back([self] {
        if (UIScrollView* view = self.Get()) view->OnScrollBarChanged();
    });
    UpdateScrollbars();
}

void UIScrollView::SetHorizontalScrollBar(UIProgressBar* bar) {
    horizontalScrollBar = bar;
    HookBar(bar);
}

void UIScrollView::SetVerticalScrollBar(UIProgressBar* bar) {
    verticalScrollBar = bar;
    HookBar(bar);
}

Rect UIScrollView::ViewRect() const {
    const UIPanel* p = panel.Get();
    if (p == nullptr) return {};
    Rect r = p->ClipRect();
    if (p->Clipping() == UIClipping::SoftClip) {
        const Vector2 soft = p->ClipSoftness();
        // Softness is limited to half the size so the view cannot turn inside out: 300 wide with
        // softness 4 leaves 292, and with softness 200 leaves 0.
        const float sx = std::min(soft.x, r.width * 0.5f), sy = std::min(soft.y, r.height * 0.5f);
        r = {r.x + sx, r.y + sy, r.width - 2 * sx, r.height - 2 * sy};
    }
    return r;
}

Rect UIScrollView::Bounds() const {
    const UIPanel* p = panel.Get();
    if (p == nullptr) return {};
    const Transform& pt = p->transform();
    Rect bounds;
    bool any = false;
    for (const UIWidget* w : gameObject().GetComponentsInChildren<UIWidget>()) {
        // Widgets on the view's own object do not count as content; only those on objects below it
        // do.
        if (&w->gameObject() == &gameObject() || !w->IsActiveAndEnabled()) continue;
        for (const Vector3& corner : w->WorldCorners())
            bounds = Extend(bounds, pt.InverseTransformPoint(corner).XY(), any);
    }
    for (const UIWrapContent* wrap : gameObject().GetComponentsInChildren<UIWrapContent>()) {
        Rect range;
        if (!wrap->RangeBounds(range)) continue;
        // A wrapped list counts with its whole range, not just the widgets it has now. Two
        // opposite corners are enough to take in the rectangle.
        bounds = Extend(bounds, range.Min(), any);
        bounds = Extend(bounds, range.Max(), any);
    }
    return bounds;
}

bool UIScrollView::ShouldMove() const {
    const Rect view = ViewRect(), content = Bounds();
    // Keeps rounding in the corner transforms from making content of exactly the view's size
    // scrollable.
    const float slack = 0.001f;
    return (CanMoveX() && content.width > view.width + slack) ||
           (CanMoveY() && content.height > view.height + slack);
}

bool UIScrollView::IsMoving() const {
    return pressed || springing || momentum.SqrMagnitude() > 0;
}

Vector2 UIScrollView::ConstrainOffset() const {
    for (const UIWrapContent* wrap : gameObject().GetComponentsInChildren<UIWrapContent>()) {
        // One list without ends lifts the limits for the whole view, on both axes.
        if (wrap->minIndex == wrap->maxIndex) return {};  // no ends to keep within
    }
    const Rect view = ViewRect(), content = Bounds();
    Vector2 d;
    if (CanMoveX()) {
        // With a view from 0 to 100, content from 20 to 220 gives -20, and content from -150 to 50
        // gives 50. Content that fits is lined up at the left wherever it is.
        if (content.width <= view.width || view.x < content.x) {
            d.x = view.x - content.x;  // line the left edges up
        } else if (view.XMax() > content.XMax()) {
            d.x = view.XMax() - content.XMax();
        }
    }
    if (CanMoveY()) {
        // The top is tested first, so content shorter than the view hangs from the top edge.
        if (content.height <= view.height || view.YMax() > content.YMax()) {
            d.y = view.YMax() - content.YMax();  // line the top edges up
        } else if (view.y < content.y) {
            d.y = view.y - content.y;
        }
    }
    // Offsets are in the panel's space; its local position moves in its parent's.
    const Vector3 scale = transform().LocalScale();
    return {d.x * scale.x, d.y * scale.y};
}

void UIScrollView::MoveRelative(Vector2 delta) {
    UIPanel* p = panel.Get();
    if (p == nullptr || (delta.x == 0 && delta.y == 0)) return;
    Transform& t = transform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(delta));
    const Vector3 scale = t.LocalScale();
    // The move is in the parent's units and the clip offset in the panel's: at scale 2 a move of
    // 10 shifts the offset by 5. A zero scale has no such answer, so that axis stays.
    const Vector2 inPanel{scale.x != 0 ? delta.x / scale.x : 0, scale.y != 0 ? delta.y / scale.y : 0};
    p->SetClipOffset(p->ClipOffset() - inPanel);
    UpdateScrollbars();
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    const Vector2 offset = ConstrainOffset();
    // Less than 0.001 units off counts as in place, which keeps rounding from starting a spring.
    if (offset.SqrMagnitude() < 1e-6f) {
        springing = false;
        return false;
    }
    if (instant || dragEffect != UIDragEffect::MomentumAndSpring) {
        MoveRelative(offset);
        springing = false;
    } else {
        const Vector3 p = transform().LocalPosition();
        // The target is a local position, in the same space as the offset ConstrainOffset returns.
        springTarget = Vector2{p.x, p.y} + offset;
        springing = true;
    }
    // LateUpdate gives momentum precedence over the spring, so any left here would hold the spring
    // back.
    momentum = {};
    return true;
}

Vector2 UIScrollView::PixelsToPanelUnits(Vector2 pixels) const {
    const Transform* parent = transform().Parent();
    const UIRoot* root = UIRoot::Find(gameObject());
    if (root == nullptr) return pixels;
    // Two points are mapped and subtracted, so the root's and parent's positions cancel out and
    // only scale and rotation act on the distance.
    const Vector3 a = root->ScreenToWorld({0, 0}), b = root->ScreenToWorld(pixels);
    if (parent == nullptr) return (b - a).XY();
    return (parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a)).XY();
}

void UIScrollView::Press(bool isPressed) {
    if (!IsActiveAndEnabled() || panel.Get() == nullptr) return;
    if (isPressed) {
        // `pressed` stays false here, so the Drag and release calls that follow do nothing.
        if (disableDragIfFits && !ShouldMove()) return;
        pressed = true;
        dragged = false;
        springing = false;
        momentum = {};
        dragThisFrame = {};
        moving = true;
        return;
    }
    if (!pressed) return;
    pressed = false;
    if (dragged && onDragFinished) onDragFinished();
    dragged = false;
    // Content let go past its limits loses its momentum here and springs or jumps back; within
    // them the momentum carries on in LateUpdate.
    if (restrictWithinPanel && panel->IsClipping()) RestrictWithinBounds(dragEffect == UIDragEffect::None);
    if (dragEffect == UIDragEffect::None) momentum = {};
}

void UIScrollView::Drag(Vector2 deltaPixels) {
    if (!pressed || !IsActiveAndEnabled()) return;
    Vector2 delta = PixelsToPanelUnits(deltaPixels);
    if (!CanMoveX()) delta.x = 0;
    if (!CanMoveY()) delta.y = 0;
    if (!dragged) {
        // Set before the callback, so onDragStarted runs once per press, and a press without
        // movement ends without onDragFinished.
        dragged = true;
        if (onDragStarted) onDragStarted();
    }
    if (restrictWithinPanel && panel->IsClipping()) {
        // Past an edge, and pulling further out: the content lags behind.
        const Vector2 out = ConstrainOffset();
        // `out` points the way back, so a delta of the opposite sign pulls further out: with out.x
        // -20, a delta of 8 moves the content by 4.
        if ((out.x > 0 && delta.x < 0) || (out.x < 0 && delta.x > 0)) delta.x *= 0.5f;
        if ((out.y > 0 && delta.y < 0) || (out.y < 0 && delta.y > 0)) delta.y *= 0.5f;
    }
    // Summed, since several drags may arrive before one LateUpdate, and taken after the halving,
    // so the release speed matches what the content did.
    dragThisFrame += delta;
    MoveRelative(delta);
    if (restrictWithinPanel && panel->IsClipping() && dragEffect != UIDragEffect::MomentumAndSpring) {
        RestrictWithinBounds(true);
    }
}

void UIScrollView::Scroll(float delta) {
    if (!IsActiveAndEnabled() || panel.Get() == nullptr || !ShouldMove()) return;
    // The wheel drives the vertical axis whenever it can move, and the horizontal one only
    // otherwise.
    Vector2 move{CanMoveY() ? 0.0f : delta * scrollWheelStep, CanMoveY() ? -delta * scrollWheelStep : 0.0f};
    MoveRelative(move);
    moving = true;
    if (restrictWithinPanel) RestrictWithinBounds(false);
}

void UIScrollView::StopMotion() {
    momentum = {};
    springing = false;
}

void UIScrollView::LateUpdate() {
    const float dt = world().Time().unscaledDeltaTime;
    // dt is a divisor below, so a frame without elapsed time is skipped.
    if (dt <= 0 || panel.Get() == nullptr) return;
    if (pressed) {
        // The release speed: recent frames count most, and a finger that holds
        // still brings it down.
        momentum = Vector2::Lerp(momentum, dragThisFrame / dt, 0.5f);
        // Cleared each frame, so a finger at rest feeds in zero and halves the speed: 800, 400,
        // 200.
        dragThisFrame = {};
        return;
    }
    if (momentum.SqrMagnitude() > 0) {
        MoveRelative(momentum * dt);
        const bool restrict = restrictWithinPanel && panel->IsClipping();
        const bool outside = restrict && ConstrainOffset().SqrMagnitude() > 1e-6f;
        if (outside && dragEffect != UIDragEffect::MomentumAndSpring) {
            RestrictWithinBounds(true);
        } else {
            // Exponential decay makes the loss of speed depend on elapsed time, not on the number
            // of frames. Past an edge, the rate of 30 leaves exp(-3), about 5 percent, after 0.1
            // seconds.
            momentum *= std::exp(-(outside ? OVERSCROLL_DAMPING : momentumDamping) * dt);
        }
        if (momentum.Magnitude() < STOP_SPEED) {
            momentum = {};
            // Content that comes to rest outside its limits gets its spring here, which the branch
            // below plays from the next frame on.
            if (restrict) RestrictWithinBounds(false);
        }
    } else if (springing) {
        const Vector3 p = transform().LocalPosition();
        const Vector2 now{p.x, p.y};
        Vector2 next{uimath::SpringLerp(now.x, springTarget.x, springStrength, dt),
                     uimath::SpringLerp(now.y, springTarget.y, springStrength, dt)};
        if ((next - springTarget).Magnitude() < SPRING_DONE) {
            next = springTarget;
            springing = false;
        }
        // Moving by the difference, not by setting the position, keeps the clip offset and the
        // scroll bars in step.
        MoveRelative(next - now);
    }
    if (moving && !IsMoving()) {
        // Cleared before the callback, so it runs once per motion, and a new press made inside it
        // is not forgotten.
        moving = false;
        if (onStoppedMoving) onStoppedMoving();
    }
}

Vector2 UIScrollView::DragAmount() const {
    const Rect view = ViewRect(), content = Bounds();
    const float spareX = content.width - view.width, spareY = content.height - view.height;
    // With 200 units to spare, a content top 50 above the view's top gives 50 / 200 = 0.25. An
    // axis without spare room reports 0.
    return {spareX > 0 ? math::Clamp01((view.x - content.x) / spareX) : 0.0f,
            spareY > 0 ? math::Clamp01((content.YMax() - view.YMax()) / spareY) : 0.0f};
}

void UIScrollView::SetDragAmount(float x, float y) {
    const Rect view = ViewRect(), content = Bounds();
    const float spareX = std::max(0.0f, content.width - view.width);
    const float spareY = std::max(0.0f, content.height - view.height);
    Vector2 d;
    // The reverse of DragAmount: with the view at 0, content at -50 and 200 to spare, x 0.5 gives
    // 0 + 50 - 100 = -50, which puts the content at -100, half of the spare width.
    if (CanMoveX()) d.x = view.x - content.x - math::Clamp01(x) * spareX;
    if (CanMoveY()) d.y = view.YMax() - content.YMax() + math::Clamp01(y) * spareY;
    const Vector3 scale = transform().LocalScale();
    // A spring or momentum still running would carry the content away from the new position on the
    // next frame.
    StopMotion();
    MoveRelative({d.x * scale.x, d.y * scale.y});
}

void UIScrollView::ResetPosition() {
    SetDragAmount(0, 0);
}

void UIScrollView::UpdateScrollbars() {
    // Setting a bar's value runs OnScrollBarChanged, and moving the content comes back here. The
    // shared flag lets whichever side started finish without the other answering.
    if (updatingBars) return;
    updatingBars = true;
    const Rect view = ViewRect(), content = Bounds();
    const Vector2 amount = DragAmount();
    if (auto* bar = horizontalScrollBar.Get()) {
        if (auto* sb = dynamic_cast<UIScrollBar*>(bar))
            sb->SetBarSize(content.width > 0 ? view.width / content.width : 1);
        bar->SetValue(amount.x);
    }
    if (auto* bar = verticalScrollBar.Get()) {
        if (auto* sb = dynamic_cast<UIScrollBar*>(bar)) {
            sb->SetBarSize(content.height > 0 ? view.height / content.height : 1);
        }
        bar->SetValue(amount.y);
    }
    updatingBars = false;
}

void UIScrollView::OnScrollBarChanged() {
    if (updatingBars) return;
    updatingBars = true;
    const UIProgressBar* h = horizontalScrollBar.Get();
    const UIProgressBar* v = verticalScrollBar.Get();
    const Vector2 amount = DragAmount();
    // An axis without a bar is given its present amount, so moving one bar leaves the other
    // direction where it is.
    SetDragAmount(h != nullptr ? h->Value() : amount.x, v != nullptr ? v->Value() : amount.y);
    updatingBars = false;
}

}  // namespace qv
