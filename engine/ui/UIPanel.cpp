/*
 * Keeps a panel's depth and clip region and answers, for an object in the tree, what the panels on
 * and above it let through. The clip rectangle is the base region plus the offset in the panel's
 * own space; points enter that space through the inverse transform, and corners leave it for world
 * or screen space. The clipping queries walk from the object up through its parents and pass over
 * panels that are disabled or do not clip, so nested regions act as their intersection.
 */
#include "engine/ui/UIPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace qv {

void UIPanel::SetDepth(int value) {
    // An unchanged value returns early, since the notification below makes the root rebuild its
    // kept draw list.
    if (value == depth) return;
    depth = value;
    if (HasObject()) transform().NoteHierarchyChange();
}

void UIPanel::SetClipping(UIClipping value) {
    if (value == clipping) return;
    clipping = value;
    if (HasObject()) transform().NoteHierarchyChange();
}

void UIPanel::SetBaseClipRegion(UIClipRegion region) {
    baseClipRegion = region;
    // A panel that already clips keeps its mode. The region itself needs no notification, because
    // ScreenClip reads the clip rectangle anew whenever it is asked.
    if (clipping == UIClipping::None) SetClipping(UIClipping::SoftClip);
}

Rect UIPanel::ClipRect() const {
    const float cx = baseClipRegion.x + clipOffset.x, cy = baseClipRegion.y + clipOffset.y;
    // The region is held by its centre: 300 x 200 around (0, 0) with no offset starts at (-150,
    // -100).
    return {cx - baseClipRegion.width * 0.5f, cy - baseClipRegion.height * 0.5f, baseClipRegion.width,
            baseClipRegion.height};
}

std::array<Vector3, 4> UIPanel::WorldClipCorners() const {
    const Rect r = ClipRect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.y, 0})};
}

bool UIPanel::ClipContains(Vector3 worldPoint) const {
    if (!IsClipping()) return true;
    const Rect r = ClipRect();
    const Vector3 p = transform().InverseTransformPoint(worldPoint);
    // A point exactly on an edge counts as inside, unlike the touching quads of
    // IsVisibleThroughPanels.
    return p.x >= r.x && p.x <= r.XMax() && p.y >= r.y && p.y <= r.YMax();
}

UIPanel* UIPanel::Find(const GameObject& object) {
    // Every draw asks this; component lookups answer from a per-type table,
    // so the walk up the parents casts nothing.
    return object.GetComponentInParent<UIPanel>();
}

int UIPanel::DepthOf(const GameObject& object) {
    const UIPanel* panel = Find(object);
    return panel != nullptr ? panel->depth : 0;
}

bool UIPanel::ContainsThroughPanels(const GameObject& object, Vector3 worldPoint) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        const UIPanel* panel = t->gameObject().GetComponent<UIPanel>();
        if (panel != nullptr && panel->IsActiveAndEnabled() && !panel->ClipContains(worldPoint)) return false;
    }
    return true;
}

bool UIPanel::IsVisibleThroughPanels(const GameObject& object, const std::array<Vector3, 4>& worldCorners) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        const UIPanel* panel = t->gameObject().GetComponent<UIPanel>();
        if (panel == nullptr || !panel->IsActiveAndEnabled() || !panel->IsClipping()) continue;
        // Bounds of the quad in the panel's space against the clip rectangle;
        // touching edges do not count as overlapping.
        Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (const Vector3& corner : worldCorners) {
            const Vector3 p = panel->transform().InverseTransformPoint(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const Rect r = panel->ClipRect();
        if (hi.x <= r.x || lo.x >= r.XMax() || hi.y <= r.y || lo.y >= r.YMax()) return false;
    }
    return true;
}

// `out` is written only when a clipping panel is found, so callers must look at the result before
// using it.
bool UIPanel::ScreenClip(const GameObject& object, const UIRoot& root, Rect& out) {
    bool clipped = false;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        const UIPanel* panel = t->gameObject().GetComponent<UIPanel>();
        if (panel == nullptr || !panel->IsActiveAndEnabled() || !panel->IsClipping()) continue;
        Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        // The smallest upright box around the four corners is used, so a rotated panel leaves open
        // more than its exact region.
        for (const Vector3& c : panel->WorldClipCorners()) {
            const Vector2 p = root.WorldToScreen(c);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const Rect r = Rect::FromMinMax(lo, hi);
        // The first rectangle is taken whole because `out` has no meaning yet; each later one can
        // only narrow it.
        out = clipped ? Rect::Intersect(out, r) : r;
        clipped = true;
    }
    return clipped;
}

}  // namespace qv
