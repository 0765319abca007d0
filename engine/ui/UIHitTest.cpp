/*
 * Finds which colliders lie under a screen point. The point is turned into world space once,
 * Collect walks the tree from the root to gather the colliders hit, and Candidate::Above ranks
 * them. Raycast picks the best in one pass, while RaycastAll sorts them.
 */
#include "engine/ui/UIHitTest.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

namespace qv::uihit {
namespace {

struct Candidate {
    GameObject* object;
    int panelDepth;
    int depth;
    int order;
    // Panel depth decides first, then collider depth, then the later place in the hierarchy: panel
    // depth 1 with depth 0 beats panel depth 0 with depth 50. Since order differs for each
    // candidate there are no ties, and std::sort gives one fixed result.
    bool Above(const Candidate& o) const {
        if (panelDepth != o.panelDepth) return panelDepth > o.panelDepth;
        if (depth != o.depth) return depth > o.depth;
        return order > o.order;
    }
};

void Collect(Transform& t, Vector3 world, int& order, std::vector<Candidate>& out) {
    GameObject& go = t.gameObject();
    // Returning here leaves out the whole subtree; a disabled or missed collider leaves out just
    // itself, as its children are still visited.
    if (!go.ActiveInHierarchy() || go.IsDestroyed()) return;
    ++order;
    const auto* collider = go.GetComponent<UIBoxCollider>();
    if (collider != nullptr && collider->IsActiveAndEnabled() && collider->ContainsWorldPoint(world) &&
        UIPanel::ContainsThroughPanels(go, world)) {
        out.push_back({&go, UIPanel::DepthOf(go), collider->RaycastDepth(), order});
    }
    for (int i = 0; i < t.ChildCount(); ++i) Collect(*t.GetChild(i), world, order, out);
}

std::vector<Candidate> Candidates(const UIRoot& root, Vector2 screenPixels) {
    std::vector<Candidate> found;
    int order = 0;
    Collect(root.transform(), root.ScreenToWorld(screenPixels), order, found);
    return found;
}

}  // namespace

GameObject* Raycast(const UIRoot& root, Vector2 screenPixels) {
    const auto found = Candidates(root, screenPixels);
    const Candidate* best = nullptr;
    for (const auto& c : found) {
        if (best == nullptr || c.Above(*best)) best = &c;
    }
    return best != nullptr ? best->object : nullptr;
}

std::vector<GameObject*> RaycastAll(const UIRoot& root, Vector2 screenPixels) {
    auto found = Candidates(root, screenPixels);
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.Above(b); });
    std::vector<GameObject*> out;
    for (const auto& c : found) out.push_back(c.object);
    return out;
}

}  // namespace qv::uihit
