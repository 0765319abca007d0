/*
 * Maps local rectangles to screen pixels and adds them to the draw list as textured quads. A point
 * goes from local to world through its transform, then into the root's space, then to pixels. The
 * constructor reads the root and screen figures once, so a context must not be used after either
 * has changed.
 */
#include "engine/ui/UIDrawContext.h"

#include "engine/core/Transform.h"
#include "engine/ui/UIRoot.h"

namespace qv {

UIDrawContext::UIDrawContext(DrawList& list_, DrawLayer layer_, const UIRoot& root_)
    : list(list_),
      layer(layer_),
      root(root_),
      pixelSizeAdjustment(root_.PixelSizeAdjustment()),
      halfScreenWidth(UIRoot::ScreenWidth() * 0.5f),
      halfScreenHeight(UIRoot::ScreenHeight() * 0.5f) {
    const Transform& t = root_.transform();
    // Undoing such a transform leaves every coordinate as it is (x - 0,
    // then x / 1), so the walk up can be skipped without changing a bit.
    rootAtOrigin = t.Parent() == nullptr && t.LocalPosition() == Vector3{} && t.LocalRotationZ() == 0 &&
                   t.LocalScale() == Vector3::One();
}

Vector2 UIDrawContext::WorldToScreen(Vector3 world) const {
    const Vector3 local = rootAtOrigin ? world : root.transform().InverseTransformPoint(world);
    // The root's origin lands at the screen centre: with an adjustment of 2 on a screen 1000 wide,
    // local x 100 becomes 100 / 2 + 500 = 550.
    return {local.x / pixelSizeAdjustment + halfScreenWidth, local.y / pixelSizeAdjustment + halfScreenHeight};
}

Vector2 UIDrawContext::ToScreen(const Transform& t, Vector2 local) const {
    return WorldToScreen(t.TransformPoint(local));
}

void UIDrawContext::QuadCorners(const Transform& t, const Rect& r, Vector2 (&out)[4]) const {
    out[0] = ToScreen(t, {r.x, r.y});
    out[1] = ToScreen(t, {r.XMax(), r.y});
    out[2] = ToScreen(t, {r.XMax(), r.YMax()});
    out[3] = ToScreen(t, {r.x, r.YMax()});
}

float UIDrawContext::PixelScale(const Transform& t) const {
    return (ToScreen(t, {0, 1}) - ToScreen(t, {0, 0})).Magnitude();
}

void UIDrawContext::AddQuad(const Transform& t, const Rect& local, TextureId texture, const Rect& uv,
                            Color color) const {
    Vector2 corners[4];
    QuadCorners(t, local, corners);
    // Texture v runs downwards while the corners start at the bottom, so the bottom pair takes
    // YMax.
    const Vector2 uvs[4] = {{uv.x, uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.y}, {uv.x, uv.y}};
    list.AddQuad(layer, texture, corners, uvs, color);
}

}  // namespace qv
