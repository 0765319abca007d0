#pragma once
// What the render system keeps of each enabled sprite renderer, in one dense
// array in drawing order, so a frame of thousands of sprites reads one small
// record and the object's cached placement per sprite, and never the
// renderer component. The renderer's setters keep the record current.
//
// The quad's corners are worked out from the placement as the frame is
// built, not kept: most sprites in a battle move every frame, and a kept
// copy cost a write into the record at every move (wherever the record
// lay) and a watch on every sprite's transform, for the few that stand still.
#include <algorithm>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace qv {

struct SpriteDraw {
    const Transform* transform = nullptr;  // nullptr: not a sprite (the renderer submits itself)
    const Sprite* sprite = nullptr;
    Vector2 size;  // the drawn size before the object's scale, when hasSize
    DrawLayer layer;
    PackedColor color;  // as the vertices take it
    bool shown = false;  // a sprite, and not wholly transparent
    bool hasSize = false;
    bool flipX = false, flipY = false;

    // The view rectangle sprites are culled against, worked out once a frame.
    struct View {
        bool cull = false;  // without a proper view everything is submitted
        float loX = 0, hiX = 0, loY = 0, hiY = 0;
    };
    static View ViewOf(const ViewTransform& view);

    Vector2 DrawnSize() const {
        if (hasSize) return size;
        return sprite != nullptr ? sprite->WorldSize() : Vector2{};
    }
    Vector2 Pivot() const { return sprite != nullptr ? sprite->pivot : Vector2{0.5f, 0.5f}; }

    // The quad's corners in world space from the transform's placement now:
    // bottom-left, bottom-right, top-right, top-left.
    void Corners(Vector2 (&out)[4]) const {
        // One read of the cached placement gives position, rotation (with its
        // cosine and sine) and scale.
        const Transform::WorldPlacement& w = transform->Placement();
        const Vector2 drawn = DrawnSize();
        const Vector2 pivot = Pivot();
        const float left = -pivot.x * drawn.x * w.scale.x, right = left + drawn.x * w.scale.x;
        const float bottom = -pivot.y * drawn.y * w.scale.y, top = bottom + drawn.y * w.scale.y;
        const float x = w.position.x, y = w.position.y;
        if (w.rotationZ == 0) {
            // Exactly upright corners (no trigonometry rounding), which the
            // software renderer can copy as rectangles.
            out[0] = {x + left, y + bottom}, out[1] = {x + right, y + bottom};
            out[2] = {x + right, y + top}, out[3] = {x + left, y + top};
            return;
        }
        const float c = w.cosine, s = w.sine;
        const Vector2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (int i = 0; i < 4; ++i) {
            out[i] = {x + local[i].x * c - local[i].y * s, y + local[i].x * s + local[i].y * c};
        }
    }

    // Corners wholly outside the view (edges touching count as in).
    static bool Outside(const View& view, const Vector2 (&corners)[4]) {
        float loX = corners[0].x, hiX = corners[0].x, loY = corners[0].y, hiY = corners[0].y;
        for (int i = 1; i < 4; ++i) {
            loX = std::min(loX, corners[i].x), hiX = std::max(hiX, corners[i].x);
            loY = std::min(loY, corners[i].y), hiY = std::max(hiY, corners[i].y);
        }
        return hiX < view.loX || loX > view.hiX || hiY < view.loY || loY > view.hiY;
    }

    // The texture coordinates of a sprite's corners, mirrored as asked.
    static void Uvs(const Sprite& sprite, bool flipX, bool flipY, Vector2 (&out)[4]);

    // Adds the quad unless it is hidden or wholly outside the view (for a
    // renderer that draws a record of its own).
    void Submit(const View& view, DrawList& list) const;
};

}  // namespace qv
