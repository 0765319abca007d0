#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace qv {

// ---------------------------------------------------------------- SpriteDraw

Vector2 SpriteDraw::DrawnSize() const {
    if (hasSize) return size;
    return sprite != nullptr ? sprite->WorldSize() : Vector2{};
}

Vector2 SpriteDraw::Pivot() const {
    return sprite != nullptr ? sprite->pivot : Vector2{0.5f, 0.5f};
}

void SpriteDraw::UpdateCorners() {
    cornersSize = DrawnSize();
    cornersPivot = Pivot();
    Corners(corners);
    cornersStale = false;
}

void SpriteDraw::Corners(Vector2 (&corners)[4]) const {
    // One read of the cached placement gives position, rotation (with its
    // cosine and sine) and scale.
    const Transform::WorldPlacement& w = transform->Placement();
    const Vector2 drawn = DrawnSize();
    const Vector2 pivot = Pivot();
    const float left = -pivot.x * drawn.x * w.scale.x, right = left + drawn.x * w.scale.x;
    const float bottom = -pivot.y * drawn.y * w.scale.y, top = bottom + drawn.y * w.scale.y;
    const Vector2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const Vector2 origin{w.position.x, w.position.y};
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

SpriteDraw::View SpriteDraw::ViewOf(const ViewTransform& view) {
    if (view.screenHeight <= 0 || view.orthographicSize <= 0) return {};  // no view to judge by
    const float halfHeight = view.orthographicSize;
    const float halfWidth = halfHeight * static_cast<float>(view.screenWidth) / static_cast<float>(view.screenHeight);
    return {true, view.center.x - halfWidth, view.center.x + halfWidth, view.center.y - halfHeight,
            view.center.y + halfHeight};
}

void SpriteDraw::Submit(const View& view, DrawList& list) {
    if (sprite == nullptr || color.a <= 0) return;
    if (cornersStale || cornersSize != DrawnSize() || cornersPivot != sprite->pivot) UpdateCorners();
    if (view.cull) {
        // Off screen: nothing to draw, and nothing for the sort to carry.
        float loX = corners[0].x, hiX = corners[0].x, loY = corners[0].y, hiY = corners[0].y;
        for (int i = 1; i < 4; ++i) {
            loX = std::min(loX, corners[i].x), hiX = std::max(hiX, corners[i].x);
            loY = std::min(loY, corners[i].y), hiY = std::max(hiY, corners[i].y);
        }
        if (hiX < view.loX || loX > view.hiX || hiY < view.loY || loY > view.hiY) return;
    }
    const Rect uv = sprite->UvRect();
    float u0 = uv.x, u1 = uv.XMax(), vTop = uv.y, vBottom = uv.YMax();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    const Vector2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    list.AddQuad(layer, sprite->texture, corners, uvs, color);
}

// ---------------------------------------------------------------- SpriteRenderer

bool SpriteRenderer::SetSpriteByName(std::string_view name) {
    const Sprite* found = Sprites::Find(name);
    if (found == nullptr) Log::Error("[SpriteRenderer] No sprite named " + std::string(name));
    SetSprite(found);
    return found != nullptr;
}

SpriteDraw SpriteRenderer::Current() const {
    SpriteDraw d = draw;
    d.transform = &gameObject().transform();
    d.layer = Layer();
    return d;
}

bool SpriteRenderer::FillSpriteDraw(SpriteDraw& out) const {
    out = Current();
    return true;
}

Rect SpriteRenderer::Bounds() const {
    if (draw.sprite == nullptr && !draw.hasSize) {
        const Vector2 p = transform().Position().XY();
        return {p.x, p.y, 0, 0};
    }
    Vector2 corners[4];
    Current().Corners(corners);
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

void SpriteRenderer::SubmitDraws(DrawList& list) {
    SpriteDraw d = Current();
    d.Submit(SpriteDraw::ViewOf(list.View()), list);
}

}  // namespace qv
