#pragma once
// What the render system keeps of each enabled sprite renderer, in one dense
// array in drawing order, so a frame of thousands of sprites reads one small
// record per sprite and never the renderer component. The renderer's setters
// keep the record current.
//
// The quad's world corners are kept in the record and worked out again in
// the frame's pass over the array, in its order, only for the records marked
// stale: by the transform's notice when the object (or a parent) moves, by
// the renderer's setters, and all of them when a sprite has been redefined
// in place (Sprites::ShapeGeneration). A moving sprite costs a byte written
// while it moves and one read of its placement as the frame is built; one
// that stands still costs neither.
#include <algorithm>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/QuadCorners.h"
#include "engine/render/Sprite.h"

namespace qv {

struct SpriteDraw {
    Vector2 corners[4];                    // as last worked out (see the top)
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
        const float left = -pivot.x * drawn.x * w.scale.x, bottom = -pivot.y * drawn.y * w.scale.y;
        const QuadBox box{left, left + drawn.x * w.scale.x, bottom, bottom + drawn.y * w.scale.y};
        if (w.rotationZ == 0) {
            UprightCorners(w.position.x, w.position.y, box, out);
        } else {
            TurnedCorners(w.position.x, w.position.y, box, w.cosine, w.sine, out);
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
