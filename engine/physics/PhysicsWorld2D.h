#pragma once
// A world's 2D trigger physics. Every fixed step (FramePhase::FixedStep, after
// the components' FixedUpdate) it finds the touching pairs through a uniform
// grid and exact shape tests, and reports the pairs that were not touching in
// the previous step. Reports are gathered first and delivered once the search
// is over, so a callback may move, disable or destroy anything.
//
// Its data is dense: each collider's layer and its object's world placement
// sit in one array, filed by layer. A placement is copied again only after
// the transform tells its collider that it (or a parent) has changed, so a
// step reads neither the object nor the transform of a collider that stood
// still; the layer index follows GameObject::SetLayer. Ray casts and
// particle strikes visit only the layers in their mask, and see every
// collider where it is at the moment of the call.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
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

    // The live colliders on the layers of `layerMask` where they are now,
    // ordered by layer (the contact step and the particle strikes both gather
    // through this).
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
    void Moved(const Collider2D* collider);
    void LayerChanged(Collider2D* collider);
    void FindContacts();
    void DeliverNewContacts();
    // With `skipDestroyed` false, colliders of objects destroyed later in
    // the frame are gathered too (the step leaves them out pair by pair,
    // which spares it a visit to every object).
    void AppendLayers(std::uint32_t layerMask, bool skipDestroyed, std::vector<ColliderProxy>& out) const;

    struct PendingContact {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };

    struct Registered {
        Collider2D* collider;
        GameObject* object;
        const Transform* transform;
        ObjectId colliderId;
        std::int32_t layer;
        std::int32_t layerSlot;  // place in byLayer[layer]
        bool moved;              // the placement below is out of date
        Transform::WorldPlacement placement;
    };
    // The slot's shape where it is now (copying the placement if it moved).
    Shape2D ShapeOf(std::int32_t slot) const;
    void AddToLayer(std::int32_t slot);
    void RemoveFromLayer(std::int32_t slot);

    World& world;
    // Mutable: a query made between steps refreshes the placements it reads.
    mutable std::vector<Registered> colliders;  // each collider knows its slot here
    std::array<std::vector<std::int32_t>, LAYER_COUNT> byLayer;  // slots, per layer
    std::vector<ColliderProxy> proxies;  // this step's shapes, ordered by layer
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
