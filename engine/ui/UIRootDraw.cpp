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

void UIRoot::Collect(const Transform& t, int& order, int panelDepth, bool clipped, int alphaParent) {
    const GameObject& go = t.gameObject();
    // Returning here leaves out the whole subtree, not only this object.
    if (!go.ActiveInHierarchy() || go.IsDestroyed()) return;
    // The first panel and first widget decide, as GetComponent would find them.
    const UIPanel* panel = nullptr;
    const UIWidget* first = nullptr;
    for (const auto& component : go.Components()) {
        if (panel == nullptr) panel = ComponentCast<UIPanel>::From(component.get());
        if (first == nullptr) first = ComponentCast<UIWidget>::From(component.get());
    }
    if (panel != nullptr) {
        // The nearest panel's depth replaces the inherited one even when that panel is disabled,
        // while its clipping counts only when it is enabled. Once `clipped` is true it stays true
        // further down, since outer panels go on clipping.
        panelDepth = panel->Depth();
        clipped = clipped || (panel->IsActiveAndEnabled() && panel->IsClipping());
    }
    int alphaBelow = alphaParent;
    if (panel != nullptr || first != nullptr) {
        const int node = static_cast<int>(alphaNodes.size());
        // A node is linked by index, not by pointer, because the vector may move its elements as
        // it grows. Its index is higher than its parent's, which WorkOutAlphas relies on. Objects
        // with neither panel nor widget get no node and pass their parent's on.
        alphaNodes.push_back({panel, first, alphaParent, 1, 1});
        alphaBelow = node;
        if (first != nullptr) {
            for (const auto& component : go.Components()) {
                const UIWidget* w = ComponentCast<UIWidget>::From(component.get());
                if (w != nullptr && w->IsActiveAndEnabled())
                    drawEntries.push_back({w, panelDepth, w->Depth(), order++, node, clipped, 1});
            }
        }
    }
    for (int i = 0; i < t.ChildCount(); ++i) Collect(*t.GetChild(i), order, panelDepth, clipped, alphaBelow);
}

void UIRoot::Rebuild(int rootPanelDepth) {
    drawEntries.clear();
    alphaNodes.clear();
    int order = 0;
    Collect(transform(), order, rootPanelDepth, false, -1);
    // std::sort does not keep equal elements in place, so the walk order is the last key; it
    // differs for every entry and makes the result definite.
    std::sort(drawEntries.begin(), drawEntries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    entriesKept = true;
    keptChanges = transform().HierarchyChanges();
    keptRootPanelDepth = rootPanelDepth;
}

void UIRoot::WorkOutAlphas(float rootAlpha) {
    // Parents come before their children, so one pass in order is enough.
    for (AlphaNode& n : alphaNodes) {
        float here = n.parent < 0 ? rootAlpha : alphaNodes[static_cast<std::size_t>(n.parent)].below;
        // Under a root alpha of 1, a panel of 0.5 with a widget of 0.8 on the same object gives
        // here 0.5 and below 0.4; a child widget of 0.5 then ends at 0.2.
        if (n.panel != nullptr) here *= n.panel->Alpha();
        n.here = here;
        n.below = n.first != nullptr ? n.first->Alpha() * here : here;
    }
    for (DrawEntry& e : drawEntries) {
        // What FinalAlpha would work out, carried down instead of walked up.
        e.alpha = e.widget->Alpha() * alphaNodes[static_cast<std::size_t>(e.alphaNode)].here;
        e.widget->RememberDrawPassAlpha(e.alpha);
    }
}

void UIRoot::OnEnable() {
    // The first submission after enabling walks the tree again instead of using widget pointers
    // kept from before.
    entriesKept = false;
    world().System<RenderSystem>().AddSource(this);
}

void UIRoot::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->RemoveSource(this);
}

void UIRoot::SubmitDraws(DrawList& list) {
    // Asked for each frame, because a panel above the root lies outside the subtree whose changes
    // the root's count follows.
    const int rootPanelDepth = UIPanel::DepthOf(gameObject());
    if (!entriesKept || keptChanges != transform().HierarchyChanges() || keptRootPanelDepth != rootPanelDepth)
        Rebuild(rootPanelDepth);
    std::vector<DrawEntry>& entries = drawEntries;
    UIWidget::BeginDrawPass();
    // Runs every frame, after any rebuild, as the loop below tests and draws with these alphas.
    WorkOutAlphas(UIWidget::AlphaAbove(transform()));
    const UIDrawContext context{list, DrawLayer{SortingLayers::IdOrDefault("UI"), 0, DrawSpace::Screen},
                                *this};
    bool pushed = false;
    Rect current;
    for (const DrawEntry& e : entries) {
        Rect clip;
        bool clipped = false;
        if (e.clipped) {
            if (!e.widget->IsVisible()) continue;
            // Worked out at each draw, so a scrolled panel or a moved region needs no rebuild.
            clipped = UIPanel::ScreenClip(e.widget->gameObject(), *this, clip);
        } else if (!e.widget->IsActiveAndEnabled() || e.alpha <= 0.001f) {
            continue;  // what IsVisible says when no panel above clips
        }
        // Neighbours under the same panels share one clip rectangle.
        if (pushed && (!clipped || !(clip == current))) {
            // The old clip is closed before another is opened, so this loop has at most one open
            // at a time.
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
    // The loop closes a clip only when a later widget needs a different one, so the last may still
    // be open.
    if (pushed) list.PopClip();
}

}  // namespace qv
