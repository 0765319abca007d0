#pragma once
// A world's 2D trigger physics. Every fixed step (FramePhase::FixedStep, after
// the components' FixedUpdate) it reads the colliders where their transforms
// are now, finds the touching pairs through a uniform grid and exact shape
// tests, and reports the pairs that were not touching in the previous step.
// Reports are gathered first and delivered once the search is over, so a
// callback may move, disable or destroy anything. Ray casts read the colliders
// afresh at the moment of the call.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/ContactTracker2D.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/SpatialGrid2D.h"

namespace qv {

class Collider2D;

// One live collider as the physics sees it at a moment.
struct ColliderProxy {
    Shape2D shape;
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    std::int32_t layer = 0;
    ObjectId colliderId;  // read with the shape, while the collider is in cache
};

class PhysicsWorld2D : public FrameSystem {
public:
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void RunPhase(FramePhase phase) override;
    // One contact step; the frame calls it, benchmarks and tools may too.
    void Step();

    LayerCollisionMatrix& Layers() { return layers; }
    const LayerCollisionMatrix& Layers() const { return layers; }
    // The broad-phase cell edge in world units; about the size of the larger
    // common colliders works best (the default fits a screen ~8 units wide).
    void SetCellSize(float size) { grid.SetCellSize(size); }
    float CellSize() const { return grid.CellSize(); }

    // The live colliders on the layers of `layerMask`, read from their transforms now.
    void GatherShapes(std::uint32_t layerMask, std::vector<ColliderProxy>& out) const;

    // The nearest collider on `layerMask` along the ray, within `distance`.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) const;
    // Every collider along the ray, nearest first; returns their number.
    int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                   std::vector<RaycastHit2D>& hits) const;

    int ColliderCount() const { return static_cast<int>(colliders.size()); }
    // Pairs touching as of the last step.
    int ContactCount() const { return contacts.Count(); }

private:
    friend class Collider2D;
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void FindContacts();
    void DeliverNewContacts();

    struct PendingContact {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };

    // The object is kept beside its collider so that scans by layer touch one object, not two.
    struct Registered {
        Collider2D* collider;
        GameObject* object;
    };

    World& world;
    std::vector<Registered> colliders;  // each collider knows its slot here
    std::vector<ColliderProxy> gathered;
    std::vector<ColliderProxy> proxies;  // `gathered` ordered by layer
    std::vector<Aabb2D> bounds;
    std::vector<GridFilter> filters;
    std::vector<ContactTracker2D::Pair> freshPairs;
    std::vector<PendingContact> pending;
    SpatialGrid2D grid;
    LayerCollisionMatrix layers;
    ContactTracker2D contacts;
    bool delivering = false;
};

}  // namespace qv
