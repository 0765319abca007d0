// How a UI root puts its tree into the frame's draw list.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace qv {

void UIRoot::Collect(const Transform& t, int& order, std::vector<DrawEntry>& out, int panelDepth, bool clipped,
                     float inheritedAlpha) {
    const GameObject& go = t.gameObject();
    if (!go.ActiveInHierarchy() || go.IsDestroyed()) return;
    // The first panel and first widget decide, as GetComponent would find them.
    const UIPanel* panel = nullptr;
    const UIWidget* first = nullptr;
    for (const auto& component : go.Components()) {
        if (panel == nullptr) panel = ComponentCast<UIPanel>::From(component.get());
        if (first == nullptr) first = ComponentCast<UIWidget>::From(component.get());
    }
    float alphaHere = inheritedAlpha;
    if (panel != nullptr) {
        panelDepth = panel->Depth();
        clipped = clipped || (panel->IsActiveAndEnabled() && panel->IsClipping());
        alphaHere *= panel->Alpha();
    }
    float alphaBelow = alphaHere;
    if (first != nullptr) {
        for (const auto& component : go.Components()) {
            const UIWidget* w = ComponentCast<UIWidget>::From(component.get());
            if (w == nullptr) continue;
            // What FinalAlpha would work out, carried down instead of walked up.
            const float alpha = w->Alpha() * alphaHere;
            w->RememberDrawPassAlpha(alpha);
            if (w == first) alphaBelow = alpha;
            if (w->IsActiveAndEnabled()) out.push_back({w, panelDepth, w->Depth(), order++, clipped, alpha});
        }
    }
    for (int i = 0; i < t.ChildCount(); ++i) Collect(*t.GetChild(i), order, out, panelDepth, clipped, alphaBelow);
}

void UIRoot::OnEnable() {
    world().System<RenderSystem>().AddSource(this);
}

void UIRoot::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->RemoveSource(this);
}

void UIRoot::SubmitDraws(DrawList& list) {
    std::vector<DrawEntry>& entries = drawEntries;
    entries.clear();
    int order = 0;
    UIWidget::BeginDrawPass();
    Collect(transform(), order, entries, UIPanel::DepthOf(gameObject()), false, UIWidget::AlphaAbove(transform()));
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    const UIDrawContext context{list, DrawLayer{SortingLayers::IdOrDefault("UI"), 0, DrawSpace::Screen},
                                *this};
    bool pushed = false;
    Rect current;
    for (const DrawEntry& e : entries) {
        Rect clip;
        bool clipped = false;
        if (e.clipped) {
            if (!e.widget->IsVisible()) continue;
            clipped = UIPanel::ScreenClip(e.widget->gameObject(), *this, clip);
        } else if (!e.widget->IsActiveAndEnabled() || e.alpha <= 0.001f) {
            continue;  // what IsVisible says when no panel above clips
        }
        // Neighbours under the same panels share one clip rectangle.
        if (pushed && (!clipped || !(clip == current))) {
            list.PopClip();
            pushed = false;
        }
        if (clipped && !pushed) {
            list.PushClip(clip);
            current = clip;
            pushed = true;
        }
        e.widget->Draw(context);
    }
    UIWidget::EndDrawPass();
    if (pushed) list.PopClip();
}

}  // namespace qv
