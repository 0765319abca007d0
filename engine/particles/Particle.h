#pragma once
// A live particle as the renderer draws it: world position (units), size
// (world units across), rotation (degrees, counter-clockwise) and colour.
#include "engine/core/Math.h"
#include "engine/render/PackedColor.h"

namespace qv {

struct Particle {
    Vector2 position;
    float size = 0;
    float rotation = 0;
    Color color;
};

// A system's live particles for one frame's drawing, a column per value,
// oldest first, each `count` long: just what a quad needs, the colour
// already packed, read once a frame (a Particle is 32 bytes a particle).
// A particle that is not drawn (no size, or faded to no alpha) has size 0
// here; `shown` says how many are drawn.
struct ParticleColumns {
    int count = 0;
    int shown = 0;
    // False when no particle is turned (every rotation is 0): the three
    // rotation columns are then left out (null).
    bool turned = false;
    const float* x = nullptr;
    const float* y = nullptr;
    const float* size = nullptr;      // drawn width; 0 for a particle not drawn
    const float* rotation = nullptr;  // degrees, world
    const float* cosine = nullptr;    // of rotation
    const float* sine = nullptr;
    const PackedColor* color = nullptr;
};

}  // namespace qv
