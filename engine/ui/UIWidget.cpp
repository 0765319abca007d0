#include "engine/ui/UIWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"

namespace qv {

void UIWidget::SetDimensions(float w, float h) {
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    if (w == width && h == height) return;
    width = w;
    height = h;
    OnDimensionsChanged();
}

float UIWidget::FinalAlpha() const {
    float alpha = color.a;
    if (const UIPanel* own = gameObject().GetComponent<UIPanel>()) alpha *= own->Alpha();
    for (const Transform* t = transform().Parent(); t != nullptr; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (const auto* widget = go.GetComponent<UIWidget>()) alpha *= widget->Alpha();
        if (const auto* panel = go.GetComponent<UIPanel>()) alpha *= panel->Alpha();
    }
    return alpha;
}

Color UIWidget::FinalColor() const {
    Color c = color;
    c.a = FinalAlpha();
    return c;
}

std::array<Vector3, 4> UIWidget::WorldCorners() const {
    const Rect r = LocalRect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.y, 0})};
}

UIPanel* UIWidget::Panel() const {
    return UIPanel::Find(gameObject());
}

bool UIWidget::IsVisible() const {
    if (!IsActiveAndEnabled() || FinalAlpha() <= 0.001f) return false;
    return UIPanel::IsVisibleThroughPanels(gameObject(), WorldCorners());
}

}  // namespace qv
