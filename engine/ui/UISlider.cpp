/*
 * Maps the current touch onto the track as a fraction of its length and passes that to SetValue,
 * on the press and on each drag; a release changes nothing.
 */
#include "engine/ui/UISlider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"

namespace qv {

void UISlider::OnPress(bool pressed) {
    if (pressed) SetFromTouch();
}

void UISlider::OnDrag(Vector2 /*delta*/) {
    SetFromTouch();
}

void UISlider::SetFromTouch() {
    const UICamera* camera = UICamera::Current();
    const UITouchInfo* touch = UICamera::CurrentTouch();
    const UIWidget* track = gameObject().GetComponent<UIWidget>();
    if (track == nullptr) track = foregroundWidget.Get();
    if (camera == nullptr || touch == nullptr || track == nullptr) return;
    const Vector3 local = track->transform().InverseTransformPoint(camera->ScreenToWorld(touch->position));
    const Rect r = track->LocalRect();
    // With r.x = -50 and a width of 200, a touch at local x 30 gives 80 / 200 = 0.4. Past the ends
    // v leaves 0..1. An empty track divides by 1, not by zero.
    float v = IsHorizontal() ? (local.x - r.x) / (r.width > 0 ? r.width : 1)
                             : (local.y - r.y) / (r.height > 0 ? r.height : 1);
    if (IsInverted()) v = 1 - v;
    SetValue(v);
}

}  // namespace qv
