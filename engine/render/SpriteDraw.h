#pragma once
// What the render system keeps of each enabled sprite renderer, in one dense
// array in drawing order, so a frame of thousands of sprites reads one small
// record and the object's cached placement per sprite, and never the
// renderer component. The renderer's setters keep the record current.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace qv {

struct Sprite;

struct SpriteDraw {
    const Transform* transform = nullptr;  // nullptr: not a sprite (the renderer submits itself)
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    Vector2 size;  // the drawn size before the object's scale, when hasSize
    DrawLayer layer;
    bool hasSize = false;
    bool flipX = false, flipY = false;
    // The quad's world corners as last worked out, and the drawn size and
    // pivot they were worked out for (a sprite may be redefined).
    bool cornersStale = true;
    Vector2 corners[4];
    Vector2 cornersSize, cornersPivot;

    // The view rectangle sprites are culled against, worked out once a frame.
    struct View {
        bool cull = false;  // without a proper view everything is submitted
        float loX = 0, hiX = 0, loY = 0, hiY = 0;
    };
    static View ViewOf(const ViewTransform& view);
    // Adds the quad unless it is wholly outside the view (edges touching
    // count as in), working the corners out again first if they are stale.
    void Submit(const View& view, DrawList& list);
    // Works the corners out from the transform's placement now.
    void UpdateCorners();
    // The quad's corners in world space: bottom-left, bottom-right, top-right, top-left.
    void Corners(Vector2 (&out)[4]) const;
    Vector2 DrawnSize() const;
    Vector2 Pivot() const;
};

}  // namespace qv
