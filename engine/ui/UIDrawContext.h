#pragma once
// What a widget needs to draw itself: the frame's draw list, the layer UI
// items go on (the "UI" sorting layer, in screen pixels; items keep the
// order they are added in) and the mapping from world space to pixels.
#include <array>

#include "engine/render/DrawList.h"

namespace qv {

class UIRoot;
class Transform;

struct UIDrawContext {
    // Takes the root's mapping to pixels once for the whole pass: the
    // screen and the root stand still while a tree is drawn.
    UIDrawContext(DrawList& list, DrawLayer layer, const UIRoot& root);

    DrawList& list;
    DrawLayer layer;
    const UIRoot& root;

    Vector2 ToScreen(const Transform& t, Vector2 local) const;
    // A local rectangle of a transform as a quad in pixels (bottom-left,
    // bottom-right, top-right, top-left, the draw list's corner order).
    void QuadCorners(const Transform& t, const Rect& local, Vector2 (&out)[4]) const;
    // Pixels per local unit of a transform, along its y axis.
    float PixelScale(const Transform& t) const;
    // Adds a quad showing `uv` (origin top-left) over the local rectangle.
    void AddQuad(const Transform& t, const Rect& local, TextureId texture, const Rect& uv, Color color) const;

private:
    // What UIRoot::WorldToScreen works out at every call, step for step,
    // so that the pixels come out the same to the last bit.
    float pixelSizeAdjustment;
    float halfScreenWidth, halfScreenHeight;
    bool rootAtOrigin;  // a root with no parent, at the origin, unturned and unscaled: world = root-local
    Vector2 WorldToScreen(Vector3 world) const;
};

}  // namespace qv
