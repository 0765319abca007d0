/*
 * Describes a UI tree as a flat list of nodes, and finds objects and tap positions in it. Walk
 * visits a root's transforms depth first and fills one UINodeInfo per object from the small
 * helpers above it; both Dump overloads collect its output. Find takes paths of the form Walk
 * writes, with names joined by "/", and TapPoint shares ScreenRectOf with the dump but prefers the
 * collider's area.
 */
#include "engine/ui/UITreeDump.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"

namespace qv {
namespace {

template <typename T>
bool Has(const GameObject& go) {
    return go.GetComponent<T>() != nullptr;
}

// The first match names the object, so order matters: UISlider must be asked before its base
// UIProgressBar, and a button that also carries a sprite is reported as UIButton.
std::string TypeOf(const GameObject& go) {
    if (Has<UIButton>(go)) return "UIButton";
    if (Has<UIToggle>(go)) return "UIToggle";
    if (Has<UISlider>(go)) return "UISlider";
    if (Has<UIScrollBar>(go)) return "UIScrollBar";
    if (Has<UIProgressBar>(go)) return "UIProgressBar";
    if (Has<UIInput>(go)) return "UIInput";
    if (Has<UIScrollView>(go)) return "UIScrollView";
    if (Has<UIWrapContent>(go)) return "UIWrapContent";
    if (Has<UIGrid>(go)) return "UIGrid";
    if (Has<UIRoot>(go)) return "UIRoot";
    if (Has<UILabel>(go)) return "UILabel";
    if (Has<UISprite>(go)) return "UISprite";
    if (Has<UITexture>(go)) return "UITexture";
    if (Has<UIWidget>(go)) return "UIWidget";
    if (Has<UIPanel>(go)) return "UIPanel";
    return "GameObject";
}

std::string TextOf(const GameObject& go) {
    if (const auto* input = go.GetComponent<UIInput>()) return input->Value();
    if (const auto* label = go.GetComponent<UILabel>()) return label->PlainText();
    // Reached only when the object has no input or label of its own. The loop returns on its first
    // pass, so just the first label found counts.
    if (Has<UIButton>(go) || Has<UIToggle>(go)) {
        // A button's caption is a label below it.
        for (const UILabel* label : go.GetComponentsInChildren<UILabel>()) return label->PlainText();
    }
    return {};
}

std::string SpriteOf(const GameObject& go) {
    if (const auto* sprite = go.GetComponent<UISprite>()) return sprite->SpriteName();
    if (const auto* texture = go.GetComponent<UITexture>()) return texture->TextureName();
    return {};
}

// One flag has to stand for the whole object: a button answers for itself, otherwise the first
// component that isn't the transform does. A later component that is disabled doesn't show, and an
// object with only a transform counts as enabled.
bool EnabledOf(const GameObject& go) {
    if (const auto* button = go.GetComponent<UIButton>()) return button->IsEnabled();
    for (const auto& c : go.Components()) {
        if (&*c == &go.transform()) continue;
        return c->Enabled();  // the first component after the transform leads
    }
    return true;
}

// The upright box around the four projected corners. A square turned by 45 degrees with corners
// (0,0), (1,1), (0,2) and (-1,1) gives x -1..1 and y 0..2. The huge starting values make the first
// corner replace both lo and hi.
Rect ScreenBounds(const UIRoot& root, const std::array<Vector3, 4>& corners) {
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& c : corners) {
        const Vector2 p = root.WorldToScreen(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

std::array<Vector3, 4> CornersOf(const Transform& t, const Rect& r) {
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.y, 0})};
}

// `colliderFirst` matters only when the object has both a widget and a collider. With neither,
// `out` becomes an empty rect at the object's position and the result is false: Walk keeps that
// point, while TapPoint gives up.
bool ScreenRectOf(const GameObject& go, const UIRoot& root, bool colliderFirst, Rect& out) {
    const auto* widget = go.GetComponent<UIWidget>();
    const auto* collider = go.GetComponent<UIBoxCollider>();
    if (collider != nullptr && (colliderFirst || widget == nullptr)) {
        out = ScreenBounds(root, CornersOf(go.transform(), collider->LocalRect()));
        return true;
    }
    if (widget != nullptr) {
        out = ScreenBounds(root, widget->WorldCorners());
        return true;
    }
    const Vector2 p = root.WorldToScreen(go.transform().Position());
    out = {p.x, p.y, 0, 0};
    return false;
}

void Walk(const Transform& t, const UIRoot& root, const std::string& parentPath,
          std::vector<UINodeInfo>& out) {
    const GameObject& go = t.gameObject();
    // Returning here leaves out the whole subtree. Inactive objects are still listed, with active
    // set to false.
    if (go.IsDestroyed()) return;
    UINodeInfo node;
    node.path = parentPath.empty() ? go.Name() : parentPath + "/" + go.Name();
    node.type = TypeOf(go);
    node.active = go.ActiveInHierarchy();
    const auto* widget = go.GetComponent<UIWidget>();
    // Without a widget there is nothing to ask about visibility, so the active state stands in for
    // it.
    node.visible = widget != nullptr ? widget->IsVisible() : node.active;
    node.enabled = EnabledOf(go);
    node.text = TextOf(go);
    node.sprite = SpriteOf(go);
    node.depth = widget != nullptr ? widget->Depth() : 0;
    ScreenRectOf(go, root, false, node.screenRect);
    // Copied before the move below empties `node`, because the children still need it as their
    // parent path.
    const std::string path = node.path;
    out.push_back(std::move(node));
    // A parent is pushed before its children, so the list reads top down, in child order.
    for (int i = 0; i < t.ChildCount(); ++i) Walk(*t.GetChild(i), root, path, out);
}

}  // namespace

std::vector<UINodeInfo> UITreeDump::Dump(const UIRoot& root) {
    std::vector<UINodeInfo> out;
    Walk(root.transform(), root, "", out);
    return out;
}

std::vector<UINodeInfo> UITreeDump::Dump(World& world) {
    std::vector<UINodeInfo> out;
    for (const UIRoot* root : world.FindObjectsOfType<UIRoot>(true)) {
        auto part = Dump(*root);
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return out;
}

// Splits at the first slash: "Root/Menu/Play" looks for a root named "Root" and then for
// "Menu/Play" below it. If several roots share the name, the next is tried when the rest isn't
// found under one.
GameObject* UITreeDump::Find(World& world, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const UIRoot* root : world.FindObjectsOfType<UIRoot>(true)) {
        if (root->gameObject().Name() != rootName) continue;
        if (slash == std::string_view::npos) return &root->gameObject();
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Gives the centre of the object's touch area on screen. On false, with no root above the object
// or neither collider nor widget on it, screenPoint is left as it was.
bool UITreeDump::TapPoint(const GameObject& object, Vector2& screenPoint) {
    const UIRoot* root = UIRoot::Find(object);
    if (root == nullptr) return false;
    Rect r;
    if (!ScreenRectOf(object, *root, true, r)) return false;
    // Aim at the part a clipping panel leaves visible (a row half scrolled out).
    Rect clip;
    if (UIPanel::ScreenClip(object, *root, clip)) {
        const Rect open = Rect::Intersect(r, clip);
        // A row at y 80..120 under a clip ending at 100 keeps 80..100, so the tap goes to y 90
        // instead of 100, right on the edge. If the clip leaves nothing, r stays whole and its own
        // centre is used.
        if (!open.Empty()) r = open;
    }
    screenPoint = r.Center();
    return true;
}

}  // namespace qv
