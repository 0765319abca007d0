#pragma once
// The four corners of a quad drawn about a point: the box [left, right] x
// [bottom, top] around (x, y), upright or turned by (cosine, sine), in the
// order quads take them (bottom-left, bottom-right, top-right, top-left).
// Sprites, sprite records and quad instances all place their corners through
// these, so the same picture comes out the same to the bit whichever way it
// was drawn.
#include "engine/core/Math.h"

namespace qv {

struct QuadBox {
    float left, right, bottom, top;  // relative to the point the quad is drawn about
};

// Exactly upright corners (no trigonometry rounding), which the software
// renderer can copy as rectangles.
inline void UprightCorners(float x, float y, const QuadBox& box, Vector2 (&out)[4]) {
    out[0] = {x + box.left, y + box.bottom}, out[1] = {x + box.right, y + box.bottom};
    out[2] = {x + box.right, y + box.top}, out[3] = {x + box.left, y + box.top};
}

inline void TurnedCorners(float x, float y, const QuadBox& box, float cosine, float sine, Vector2 (&out)[4]) {
    const float c = cosine, s = sine;
    out[0] = {x + box.left * c - box.bottom * s, y + box.left * s + box.bottom * c};
    out[1] = {x + box.right * c - box.bottom * s, y + box.right * s + box.bottom * c};
    out[2] = {x + box.right * c - box.top * s, y + box.right * s + box.top * c};
    out[3] = {x + box.left * c - box.top * s, y + box.left * s + box.top * c};
}

}  // namespace qv
