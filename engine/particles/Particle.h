#pragma once
// One live particle as the renderer draws it: world position (units), size
// (world units across), rotation (degrees, counter-clockwise) with its cosine
// and sine (always of that rotation, worked out when it changes), and colour.
#include "engine/core/Math.h"

namespace qv {

struct Particle {
    Vector2 position;
    float size = 0;
    float rotation = 0;
    float cosine = 1, sine = 0;
    Color color;
};

}  // namespace qv
