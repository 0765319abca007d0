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
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderSource.h"

namespace qv {

class GameObject;
class Transform;
class UIWidget;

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
    // The widgets of the frame being drawn; kept between frames so that a
    // steady UI draws without touching the heap.
    struct DrawEntry {
        const UIWidget* widget;
        int panelDepth;
        int depth;
        int order;
        bool clipped;  // a clipping panel is on or above it
        float alpha;   // the widget's final alpha
    };
    // Walks the tree once, carrying the nearest panel's depth, whether any
    // panel above clips and the alpha the widgets below inherit, so that
    // widgets under no clipping panel (most of them) skip the per-widget
    // walks up to their panels, and no widget walks up for its alpha.
    static void Collect(const Transform& t, int& order, std::vector<DrawEntry>& out, int panelDepth, bool clipped,
                        float inheritedAlpha);
    std::vector<DrawEntry> drawEntries;

    UIScaling scaling = UIScaling::FixedWidth;
    int manualWidth = 768;
    int manualHeight = 1024;
};

}  // namespace qv
