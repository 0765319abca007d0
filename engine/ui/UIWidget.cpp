/*
 * Resolves a widget's inherited alpha, world corners and visibility from the transform tree it
 * sits in. FinalAlpha and AlphaAbove call each other up the tree, from a widget to the nearest one
 * above it. Between BeginDrawPass and EndDrawPass each result is stored on its widget under the
 * pass number, so widgets below reuse it instead of climbing again.
 */
#include "engine/ui/UIWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"

namespace qv {

void UIWidget::SetDimensions(float w, float h) {
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    // An unchanged size returns here, so OnDimensionsChanged runs only for a real change.
    if (w == width && h == height) return;
    width = w;
    height = h;
    OnDimensionsChanged();
}

void UIWidget::SetDepth(int value) {
    if (value == depth) return;
    depth = value;
    // The root keeps its widgets sorted by depth until its tree changes.
    if (HasObject()) transform().NoteHierarchyChange();
}

namespace {
// 0 outside a draw; otherwise the number of the draw under way.
unsigned currentDrawPass = 0;
unsigned lastDrawPass = 0;
}  // namespace

void UIWidget::BeginDrawPass() {
    // Zero means no draw and is also a new widget's drawPass, so a counter that wraps round skips
    // it.
    if (++lastDrawPass == 0) lastDrawPass = 1;
    currentDrawPass = lastDrawPass;
}

void UIWidget::EndDrawPass() { currentDrawPass = 0; }

float UIWidget::AlphaAbove(const Transform& object) {
    float alpha = 1;
    for (const Transform* t = object.Parent(); t != nullptr; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (const UIWidget* widget = go.GetComponent<UIWidget>()) {
            // The widget above already holds everything further up.
            return alpha * widget->FinalAlpha();
        }
        // Reached only when the object has no widget; a widget's FinalAlpha already includes the
        // panel beside it, which would otherwise count twice.
        if (const UIPanel* panel = go.GetComponent<UIPanel>()) alpha *= panel->Alpha();
    }
    return alpha;
}

void UIWidget::RememberDrawPassAlpha(float alpha) const {
    if (currentDrawPass == 0) return;
    drawPass = currentDrawPass;
    drawPassAlpha = alpha;
}

float UIWidget::FinalAlpha() const {
    if (currentDrawPass != 0 && drawPass == currentDrawPass) return drawPassAlpha;
    float alpha = color.a;
    if (const UIPanel* own = gameObject().GetComponent<UIPanel>()) alpha *= own->Alpha();
    // For example, colour alpha 0.5 under a panel of 0.5 and then a widget whose final alpha is
    // 0.8 gives 0.2.
    alpha *= AlphaAbove(transform());
    RememberDrawPassAlpha(alpha);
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
