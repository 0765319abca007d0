#pragma once
// The colliders particles may strike during one step: read from the physics
// once per step (for every layer any colliding system looks for) and put in
// a grid of their own, so each particle tests only the colliders near its path.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/SpatialGrid2D.h"

namespace qv {

class ParticleColliderSet {
public:
    struct Strike {
        float distance = 0;  // along the path
        Vector2 normal;
        const ColliderProxy* target = nullptr;
        bool startedInside = false;  // the path began within the collider (distance 0)
        Vector2 exit;                // then: the nearest point out, on the surface
    };

    void Gather(const PhysicsWorld2D& physics, std::uint32_t layerMask);
    void Reset() { shapes.clear(); }
    bool Empty() const { return shapes.empty(); }

    // The first collider on `layerMask` that a disc of `radius` meets moving
    // from `from` to `to`, leaving out the colliders of `ignore`. A path that
    // starts inside a collider strikes it at once, with the normal pointing
    // the nearest way out.
    bool Cast(Vector2 from, Vector2 to, float radius, std::uint32_t layerMask, const GameObject* ignore,
              Strike& strike);

private:
    std::vector<ColliderProxy> shapes;
    std::vector<Aabb2D> bounds;
    std::vector<GridFilter> filters;
    SpatialGrid2D grid;
};

}  // namespace qv
