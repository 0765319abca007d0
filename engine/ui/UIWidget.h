#pragma once
// The base of everything drawn in a UI tree: a rectangle of width x height
// around the transform (placed by the pivot), a depth that orders it inside
// its panel, and a colour whose alpha multiplies down the hierarchy (a
// child of a half-transparent widget or panel is at most half opaque).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIMath.h"

namespace qv {

class UIPanel;
class Transform;
class UIRoot;
struct UIDrawContext;

class UIWidget : public Component {
public:
    float Width() const { return width; }
    float Height() const { return height; }
    void SetWidth(float value) { SetDimensions(value, height); }
    void SetHeight(float value) { SetDimensions(width, value); }
    void SetDimensions(float w, float h);

    UIPivot Pivot() const { return pivot; }
    void SetPivot(UIPivot value) { pivot = value; }
    Vector2 PivotOffset() const { return uimath::PivotOffset(pivot); }

    int Depth() const { return depth; }
    void SetDepth(int value);

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    // Own alpha times the alpha of every widget and panel above.
    float FinalAlpha() const;
    // While a root draws its tree, every widget's final alpha is worked out
    // once and reused by the widgets below it (a tree is drawn whole, with no
    // change in between); outside a draw it is always computed afresh.
    static void BeginDrawPass();
    static void EndDrawPass();
    // The alpha that widgets on an object inherit from everything above it.
    static float AlphaAbove(const Transform& object);
    // A draw pass that has worked out this widget's final alpha by other
    // means (its root, walking down) hands it over.
    void RememberDrawPassAlpha(float alpha) const;
    // Own colour with the final alpha.
    Color FinalColor() const;

    // The rectangle in the widget's own space, and its corners in world
    // space (bottom-left, top-left, top-right, bottom-right).
    Rect LocalRect() const { return uimath::LocalRect(width, height, PivotOffset()); }
    std::array<Vector3, 4> WorldCorners() const;

    // The nearest panel above (or on) the widget's object; nullptr if none.
    UIPanel* Panel() const;
    // Active, enabled, not fully transparent and not clipped away entirely.
    bool IsVisible() const;

    // Adds the widget's items to the frame (a plain widget draws nothing:
    // it is a rectangle for layout and touches).
    virtual void Draw(const UIDrawContext& /*context*/) const {}

protected:
    // Widgets whose content follows their size (labels) hook this.
    virtual void OnDimensionsChanged() {}

private:
    float width = 100;
    float height = 100;
    UIPivot pivot = UIPivot::Center;
    int depth = 0;
    Color color = Color::White();
    mutable float drawPassAlpha = 1;
    mutable unsigned drawPass = 0;
};

}  // namespace qv
