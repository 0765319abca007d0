/*
 * Lays the thumb out along the track: its length is the bar size's share of the track, and the
 * value places it in the space left over. Without a thumb or a track nothing changes.
 */
#include "engine/ui/UIScrollBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace qv {

void UIScrollBar::SetBarSize(float value) {
    value = math::Clamp01(value);
    if (value == barSize) return;
    barSize = value;
    ForceUpdate();
}

void UIScrollBar::ForceUpdate() {
    UIWidget* thumb = foregroundWidget.Get();
    const UIWidget* track = gameObject().GetComponent<UIWidget>();
    if (thumb == nullptr || track == nullptr) return;
    const Rect r = track->LocalRect();
    const float v = IsInverted() ? 1 - Value() : Value();
    Vector2 centre = r.Center();
    if (IsHorizontal()) {
        const float length = r.width * barSize;
        thumb->SetDimensions(length, r.height);
        // On a track 200 wide from x -100, bar size 0.25 gives a thumb of 50, and value 1 centres
        // it at -100 + 25 + 150 = 75.
        centre.x = r.x + length * 0.5f + v * (r.width - length);
    } else {
        const float length = r.height * barSize;
        thumb->SetDimensions(r.width, length);
        centre.y = r.YMax() - length * 0.5f - v * (r.height - length);
    }
    const Vector2 po = thumb->PivotOffset();
    const float z = thumb->transform().LocalPosition().z;
    // The transform sits at the pivot, not the centre: a left pivot (0) lies half a width left of
    // it.
    thumb->transform().SetLocalPosition(
        {centre.x - (0.5f - po.x) * thumb->Width(), centre.y - (0.5f - po.y) * thumb->Height(), z});
}

}  // namespace qv
