#pragma once
// The top of a UI tree. Widgets are laid out in virtual ("manual") units;
// the root maps them onto the screen keeping the screen's aspect:
// - FixedWidth: the manual width is kept and the manual height follows the
//   screen, manual height = integer part of manual width x screen height /
//   screen width (640 wide on a 1080 x 1920 screen gives 1137);
// - FixedHeight: the manual height is kept and the width follows the same way.
// The stored value of the derived side is kept but not used. Root-local space
// has its origin at the screen centre, x right, y up; world space is the
// root's transform applied to it (identity unless the root is moved).
// While enabled the root draws its tree each frame (a source of the
// world's RenderSystem): widgets in order of panel depth, depth, then
// hierarchy order, each cut to the clip regions of the panels above it; a
// widget wholly clipped away or transparent adds nothing. Soft clip edges are
// drawn hard.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderSource.h"

namespace qv {

class GameObject;
class Transform;
class UIWidget;
class UIPanel;

enum class UIScaling { FixedWidth, FixedHeight };

class UIRoot : public Component, public IRenderSource {
public:
    UIScaling Scaling() const { return scaling; }
    void SetScaling(UIScaling value) { scaling = value; }
    // The active virtual size (the derived side computed from the screen).
    int ManualWidth() const;
    int ManualHeight() const;
    void SetManualWidth(int value);
    void SetManualHeight(int value);

    // Virtual units per screen pixel.
    float PixelSizeAdjustment() const;
    // The screen size the root fits to (the device screen).
    static int ScreenWidth();
    static int ScreenHeight();

    // Screen pixels (origin bottom-left) <-> root-local units <-> world.
    Vector2 ScreenToLocal(Vector2 pixels) const;
    Vector2 LocalToScreen(Vector2 local) const;
    Vector3 ScreenToWorld(Vector2 pixels) const;
    Vector2 WorldToScreen(Vector3 world) const;

    // The root above (or on) an object, nullptr when it is not in a UI tree.
    static UIRoot* Find(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;
    void SubmitDraws(DrawList& list) override;

private:
    // The widgets to draw, sorted, kept between frames: a steady UI draws
    // without touching the heap, and without walking or sorting its tree.
    // The walk's result depends on activation, enabling, components, the
    // hierarchy's shape, widget and panel depths and panel clipping, all of
    // which move the root transform's HierarchyChanges count; the list is
    // found again only when that count (or the depth of a panel above the
    // root) has moved since. Alphas are not part of it: an animated fade
    // changes none of it, so they are multiplied down afresh each frame
    // along the kept chain of alpha nodes.
    struct DrawEntry {
        const UIWidget* widget;
        int panelDepth;
        int depth;
        int order;
        int alphaNode;  // the node of the widget's own object
        bool clipped;   // a clipping panel is on or above it
        float alpha;    // the widget's final alpha, this frame
    };
    // An object with a panel or widgets, in walk order (parents first).
    struct AlphaNode {
        const UIPanel* panel;  // its first panel, if any
        const UIWidget* first; // its first widget, whose alpha its children inherit
        int parent;            // the nearest node above, -1 for none
        float here;            // what its own widgets multiply their alpha with
        float below;           // what its children inherit
    };
    // Walks the tree once, carrying the nearest panel's depth, whether any
    // panel above clips and the nearest alpha node, so that widgets under
    // no clipping panel (most of them) skip the per-widget walks up to
    // their panels, and no widget walks up for its alpha.
    void Collect(const Transform& t, int& order, int panelDepth, bool clipped, int alphaParent);
    void Rebuild(int rootPanelDepth);
    // Multiplies the alphas down the nodes and hands each drawn widget its own.
    void WorkOutAlphas(float rootAlpha);
    std::vector<DrawEntry> drawEntries;
    std::vector<AlphaNode> alphaNodes;
    bool entriesKept = false;
    std::uint32_t keptChanges = 0;
    int keptRootPanelDepth = 0;

    UIScaling scaling = UIScaling::FixedWidth;
    int manualWidth = 768;
    int manualHeight = 1024;
};

}  // namespace qv
