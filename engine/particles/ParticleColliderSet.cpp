#include "engine/particles/ParticleColliderSet.h"

#include <algorithm>

namespace qv {

void ParticleColliderSet::Gather(const PhysicsWorld2D& physics, std::uint32_t layerMask) {
    physics.Refresh();
    // Only the asked-for layers' changes count: the ship and its bullets
    // move every step on layers no stream strikes.
    const std::uint64_t changes = physics.ChangeCount(layerMask);
    if (source == &physics && gatheredAt == changes && gatheredMask == layerMask &&
        grid.CellSize() == physics.CellSize())
        return;
    source = &physics;
    gatheredAt = changes;
    gatheredMask = layerMask;
    ++rebuilds;
    shapes.clear();
    bounds.clear();
    filters.clear();
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (((layerMask >> layer) & 1u) == 0) continue;
        for (const ColliderProxy& p : physics.LayerShapes(layer)) {
            shapes.push_back(&p);
            bounds.push_back(p.bounds);
            filters.push_back({1u << layer, 0});  // only queried, never paired
        }
    }
    grid.SetCellSize(physics.CellSize());
    grid.Build(bounds, filters);
}

void ParticleColliderSet::Reset() {
    shapes.clear();
    source = nullptr;
}

bool ParticleColliderSet::Cast(Vector2 from, Vector2 to, float radius, std::uint32_t layerMask,
                               const GameObject* ignore, Strike& strike) {
    if (shapes.empty()) return false;
    const Vector2 path = to - from;
    const float length = path.Magnitude();
    // A particle at rest still strikes what it sits in; any direction will do for that.
    const Vector2 direction = length > 1e-9f ? path / length : Vector2{0, 1};
    const Aabb2D sweep = Aabb2D{{std::min(from.x, to.x), std::min(from.y, to.y)},
                                {std::max(from.x, to.x), std::max(from.y, to.y)}}
                             .Inflated(radius);
    bool found = false;
    float nearest = length;
    grid.Query(sweep, layerMask, [&](std::int32_t i) {
        const ColliderProxy& target = *shapes[i];
        if (target.object == ignore) return;
        ShapeRayHit hit;
        if (!CastRay(target.shape, from, direction, nearest, radius, hit)) return;
        if (found && hit.distance >= strike.distance) return;
        // An object destroyed later in the frame keeps its colliders until
        // then; it is struck by nothing. Asked only of what the path meets:
        // the object is a read from memory the shape test does not need.
        if (target.object->IsDestroyed()) return;
        strike = {hit.distance, hit.normal, &target, false, {}};
        nearest = hit.distance;
        found = true;
    });
    if (found && strike.distance == 0) {
        NearestExit(strike.target->shape, from, radius, strike.exit, strike.normal);
        strike.startedInside = true;
    }
    return found;
}

}  // namespace qv
