/*
 * Turns a renderer's fields into a SpriteDraw record, and a record into one textured quad. Current
 * takes the snapshot that the render system's array, the bounds and the direct submission all
 * start from, so they agree on corners, size and pivot. Submission drops hidden quads first, then
 * those outside the view, and only then works out texture coordinates and writes vertices.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace qv {

// ---------------------------------------------------------------- SpriteDraw

SpriteDraw::View SpriteDraw::ViewOf(const ViewTransform& view) {
    if (view.screenHeight <= 0 || view.orthographicSize <= 0) return {};  // no view to judge by
    // The orthographic size is half the view's height: size 5 on a 1000 by 500 screen reaches 5 up
    // and down and 10 to each side.
    const float halfHeight = view.orthographicSize;
    const float halfWidth = halfHeight * static_cast<float>(view.screenWidth) / static_cast<float>(view.screenHeight);
    return {true, view.center.x - halfWidth, view.center.x + halfWidth, view.center.y - halfHeight,
            view.center.y + halfHeight};
}

void SpriteDraw::Uvs(const Sprite& sprite, bool flipX, bool flipY, Vector2 (&out)[4]) {
    const Rect uv = sprite.UvRect();
    float u0 = uv.x, u1 = uv.XMax(), vTop = uv.y, vBottom = uv.YMax();
    // Flipping swaps texture coordinates and leaves the corners alone, so the image mirrors within
    // its quad whatever the pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    out[0] = {u0, vBottom}, out[1] = {u1, vBottom}, out[2] = {u1, vTop}, out[3] = {u0, vTop};
}

void SpriteDraw::Submit(const View& view, DrawList& list) const {
    // Also guards the sprite dereferences below: Current sets shown only when there is a sprite.
    if (!shown) return;
    Vector2 corners[4];
    Corners(corners);
    if (view.cull && Outside(view, corners)) return;
    Vector2 uvs[4];
    Uvs(*sprite, flipX, flipY, uvs);
    const std::uint32_t first = list.AddQuads(layer, sprite->texture, 1);
    // The pointer is taken after AddQuads, since adding may move the vertices.
    DrawVertex* out = list.WritableVertices().data() + first;
    for (int k = 0; k < 4; ++k) out[k] = {corners[k], uvs[k], color};
}

// ---------------------------------------------------------------- SpriteRenderer

bool SpriteRenderer::SetSpriteByName(std::string_view name) {
    const Sprite* found = Sprites::Find(name);
    if (found == nullptr) Log::Error("[SpriteRenderer] No sprite named " + std::string(name));
    // Runs for a failed lookup too, so the old sprite does not stay on screen.
    SetSprite(found);
    return found != nullptr;
}

SpriteDraw SpriteRenderer::Current() const {
    SpriteDraw d;
    d.transform = &gameObject().transform();
    d.sprite = sprite;
    d.size = size;
    d.layer = Layer();
    // Most sprites are drawn untinted: white packs without rounding.
    d.color = color == Color::White() ? PackedColor{} : PackedColor(color);
    d.shown = sprite != nullptr && color.a > 0;
    d.hasSize = hasSize;
    d.flipX = flipX, d.flipY = flipY;
    return d;
}

bool SpriteRenderer::FillSpriteDraw(SpriteDraw& out) const {
    out = Current();
    return true;
}

Rect SpriteRenderer::Bounds() const {
    // With a size set but no sprite, the box is still worked out, around a centred pivot.
    if (sprite == nullptr && !hasSize) {
        const Vector2 p = transform().Position().XY();
        return {p.x, p.y, 0, 0};
    }
    Vector2 corners[4];
    Current().Corners(corners);
    Vector2 lo = corners[0], hi = corners[0];
    // Rotation or a negative scale can make any corner the extreme one: a centred 2 by 1 quad
    // turned by 90 degrees has a 1 by 2 box.
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

void SpriteRenderer::SubmitDraws(DrawList& list) {
    Current().Submit(SpriteDraw::ViewOf(list.View()), list);
}

}  // namespace qv
