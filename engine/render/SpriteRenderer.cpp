#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qv {

bool SpriteRenderer::SetSpriteByName(std::string_view name) {
    sprite = Sprites::Find(name);
    if (sprite == nullptr) Log::Error("[SpriteRenderer] No sprite named " + std::string(name));
    return sprite != nullptr;
}

Vector2 SpriteRenderer::Size() const {
    if (hasSize) return size;
    return sprite != nullptr ? sprite->WorldSize() : Vector2{};
}

void SpriteRenderer::WorldCorners(Vector2 (&corners)[4]) const {
    // One read of the cached placement gives position, rotation (with its
    // cosine and sine) and scale.
    if (drawnTransform == nullptr) drawnTransform = &gameObject().transform();
    const Transform::WorldPlacement& w = drawnTransform->Placement();
    const Vector3 scale = w.scale;
    const Vector2 drawn = Size();
    const Vector2 pivot = sprite != nullptr ? sprite->pivot : Vector2{0.5f, 0.5f};
    const float left = -pivot.x * drawn.x * scale.x, right = left + drawn.x * scale.x;
    const float bottom = -pivot.y * drawn.y * scale.y, top = bottom + drawn.y * scale.y;
    const Vector2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const Vector2 origin = w.position.XY();
    if (w.rotationZ == 0) {
        // Exactly upright corners (no trigonometry rounding), which the
        // software renderer can copy as rectangles.
        for (int i = 0; i < 4; ++i) corners[i] = origin + local[i];
        return;
    }
    const float c = w.cosine, s = w.sine;
    for (int i = 0; i < 4; ++i) {
        corners[i] = {origin.x + local[i].x * c - local[i].y * s, origin.y + local[i].x * s + local[i].y * c};
    }
}

Rect SpriteRenderer::Bounds() const {
    if (sprite == nullptr && !hasSize) {
        const Vector2 p = transform().Position().XY();
        return {p.x, p.y, 0, 0};
    }
    Vector2 corners[4];
    WorldCorners(corners);
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

namespace {
// Whether any part of the quad lies in the camera's view (edges touching count).
bool InView(const ViewTransform& view, const Vector2 (&corners)[4]) {
    if (view.screenHeight <= 0 || view.orthographicSize <= 0) return true;  // no view to judge by
    const float halfHeight = view.orthographicSize;
    const float halfWidth = halfHeight * static_cast<float>(view.screenWidth) / static_cast<float>(view.screenHeight);
    float loX = corners[0].x, hiX = corners[0].x, loY = corners[0].y, hiY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        loX = std::min(loX, corners[i].x), hiX = std::max(hiX, corners[i].x);
        loY = std::min(loY, corners[i].y), hiY = std::max(hiY, corners[i].y);
    }
    return hiX >= view.center.x - halfWidth && loX <= view.center.x + halfWidth &&
           hiY >= view.center.y - halfHeight && loY <= view.center.y + halfHeight;
}
}  // namespace

void SpriteRenderer::SubmitDraws(DrawList& list) {
    if (sprite == nullptr || color.a <= 0) return;
    Vector2 corners[4];
    WorldCorners(corners);
    // Off screen: nothing to draw, and nothing for the sort to carry.
    if (!InView(list.View(), corners)) return;
    const Rect uv = sprite->UvRect();
    float u0 = uv.x, u1 = uv.XMax(), vTop = uv.y, vBottom = uv.YMax();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    const Vector2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    list.AddQuad(Layer(), sprite->texture, corners, uvs, color);
}

}  // namespace qv
