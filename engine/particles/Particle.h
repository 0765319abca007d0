#pragma once
// One live particle as the renderer draws it: world position (units), size
// (world units across), rotation (degrees, counter-clockwise) and colour.
#include "engine/core/Math.h"

namespace qv {

struct Particle {
    Vector2 position;
    float size = 0;
    float rotation = 0;
    Color color;
};

}  // namespace qv
