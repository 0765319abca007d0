#pragma once
// Queries and settings of the current world's 2D physics, as game code calls
// them: Physics2D::Raycast(origin, Vector2(0, 1), length, 1 << 9).
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit2D.h"

namespace qv {

class Physics2D {
public:
    // The nearest live collider on `layerMask` that the ray meets within
    // `distance`; a ray that starts inside a collider hits it at distance 0.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITY,
                                std::uint32_t layerMask = ALL_LAYERS);
    // All of them, nearest first, into `hits` (cleared first); returns the count.
    static int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                          std::vector<RaycastHit2D>& hits);

    // Layer pairs that never make contacts (both ways).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace qv
