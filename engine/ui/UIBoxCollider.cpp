/*
 * Answers how big the touch box is, where it lies and whether a point hits it. Size, centre and
 * hit queries all read LocalRect, so they agree whichever source the box comes from.
 */
#include "engine/ui/UIBoxCollider.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace qv {

Rect UIBoxCollider::LocalRect() const {
    if (fitWidget) {
        if (const auto* widget = gameObject().GetComponent<UIWidget>()) return widget->LocalRect();
    }
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

Vector2 UIBoxCollider::Size() const {
    return LocalRect().Size();
}
Vector2 UIBoxCollider::Center() const {
    return LocalRect().Center();
}

void UIBoxCollider::SetSize(Vector2 value) {
    // Read the followed centre before fitWidget goes false; after that only the stored fields
    // count, and a stale centre would shift the box.
    center = Center();
    size = value;
    fitWidget = false;
}

void UIBoxCollider::SetCenter(Vector2 value) {
    size = Size();
    center = value;
    fitWidget = false;
}

bool UIBoxCollider::ContainsWorldPoint(Vector3 world) const {
    const Vector3 p = transform().InverseTransformPoint(world);
    const Rect r = LocalRect();
    return p.x >= r.x && p.x <= r.XMax() && p.y >= r.y && p.y <= r.YMax();
}

int UIBoxCollider::RaycastDepth() const {
    if (const auto* widget = gameObject().GetComponent<UIWidget>()) return widget->Depth();
    // INT_MIN means no widget was found, so negative depths still count.
    int best = INT_MIN;
    for (const UIWidget* w : gameObject().GetComponentsInChildren<UIWidget>())
        best = std::max(best, w->Depth());
    return best == INT_MIN ? 0 : best;
}

}  // namespace qv
