#pragma once
// The colliders particles may strike during one step: the physics' own
// shape arrays (for every layer any colliding system looks for), put in a
// grid of their own so each particle tests only the colliders near its path.
// The physics' change count of those layers tells when nothing on them has
// joined, left or moved since the last gather (the contact callbacks
// included): the grid is then still true and is kept.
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
    void Reset();
    bool Empty() const { return shapes.empty(); }
    // How many gathers built the grid anew (the others found it still true).
    int Rebuilds() const { return rebuilds; }

    // The first collider on `layerMask` that a disc of `radius` meets moving
    // from `from` to `to`, leaving out the colliders of `ignore`. A path that
    // starts inside a collider strikes it at once, with the normal pointing
    // the nearest way out.
    bool Cast(Vector2 from, Vector2 to, float radius, std::uint32_t layerMask, const GameObject* ignore,
              Strike& strike);

private:
    // Into the physics' arrays: true until the layers' change count moves on.
    std::vector<const ColliderProxy*> shapes;
    std::vector<Aabb2D> bounds;
    const PhysicsWorld2D* source = nullptr;
    std::uint64_t gatheredAt = 0;
    std::uint32_t gatheredMask = 0;
    int rebuilds = 0;
    std::vector<GridFilter> filters;
    SpatialGrid2D grid;
};

}  // namespace qv
