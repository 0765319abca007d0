#pragma once
// A world's 2D trigger physics. Every fixed step (FramePhase::FixedStep, after
// the components' FixedUpdate) it finds the touching pairs through a uniform
// grid and exact shape tests, and reports the pairs that were not touching in
// the previous step. Reports are gathered first and delivered once the search
// is over, so a callback may move, disable or destroy anything.
//
// Its data is dense: each layer keeps one array of its live colliders' world
// shapes and bounds (ColliderProxy) beside one of what they are worked out
// from (the transform and the collider's local shape, copied by the
// collider's setters). A shape is worked out again only after the transform
// tells its collider that it (or a parent) has changed, so a step reads
// neither the object, the collider nor the transform of a collider that stood
// still; the layer arrays follow GameObject::SetLayer.
//
// The broad phase puts into its grid only the layers that must be paired
// among themselves. The largest layers that meet neither themselves nor one
// another (bullets) stay out and look their boxes up in it, so a thousand
// bullets cost a thousand lookups and no grid work.
//
// The contact step, ray casts and particle strikes all read the same arrays.
// Each layer counts its changes (a collider joining, leaving, moving,
// changing layer or shape), so a reader that built something from some
// layers (the particles' grid of the enemy layer) knows whether it still
// holds, even after contact callbacks, and is not thrown off by the ship
// and its bullets moving on other layers every step.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker2D.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/SpatialGrid2D.h"

namespace qv {

// One live collider as the physics sees it.
struct ColliderProxy {
    Shape2D shape;  // where it is now
    Aabb2D bounds;  // of the shape
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    std::int32_t layer = 0;
    ObjectId colliderId;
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

    // Works out again the shapes of the colliders that moved since the last
    // time; the readers below call it.
    void Refresh() const;
    // The live colliders of one layer where they are now (objects destroyed
    // later in the frame included: readers skip them). The span and the
    // values hold until ChangeCount() of a mask holding the layer changes;
    // call Refresh() first.
    std::span<const ColliderProxy> LayerShapes(int layer) const;
    // Grows with every change on a layer of `layerMask` (each layer's count
    // only grows, so their sum moves whenever any of them does).
    std::uint64_t ChangeCount(std::uint32_t layerMask) const {
        std::uint64_t sum = 0;
        for (int layer = 0; layer < LAYER_COUNT; ++layer) {
            if ((layerMask >> layer) & 1u) sum += layerChanges[static_cast<std::size_t>(layer)];
        }
        return sum;
    }

    // Copies the live colliders on the layers of `layerMask` where they are
    // now, ordered by layer, leaving out objects destroyed later in the frame.
    void GatherShapes(std::uint32_t layerMask, std::vector<ColliderProxy>& out) const;

    // The nearest collider on `layerMask` along the ray, within `distance`.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) const;
    // Every collider along the ray, nearest first; returns their number.
    int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                   std::vector<RaycastHit2D>& hits) const;

    int ColliderCount() const { return colliderCount; }
    // Pairs touching as of the last step.
    int ContactCount() const { return contacts.Count(); }

private:
    friend class Collider2D;
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void LayerChanged(Collider2D* collider);
    void ShapeChanged(const Collider2D* collider);
    void FindContacts();
    void DeliverNewContacts();
    void TestPair(std::uint32_t slotA, std::uint32_t slotB);

    // Hears a collider's transform change, without a visit to the collider:
    // it sits in the collider's entry, beside what the shape is worked out
    // from, so the notice lands on the line it works on. A root transform's
    // shape is worked out at once, while the transform is still in cache
    // (its placement depends on nothing above it); one under a parent is
    // marked and worked out when next read, since its parent may be in the
    // middle of changing.
    struct MoveWatch final : TransformWatcher {
        PhysicsWorld2D* physics = nullptr;
        std::uint32_t slot = 0;
        void Start(Transform& t) { Watch(t); }
        const Transform& Target() const { return *Watched(); }
        void OnTransformChanged() override;
    };
    // What a collider's shape is worked out from. Moved, never copied: the
    // watch keeps its place in the transform's list as the entry moves.
    struct Source {
        MoveWatch watch;
        LocalShape2D local;
        bool moved = true;  // the proxy's shape is out of date
    };
    struct LayerSet {
        std::vector<ColliderProxy> proxies;
        std::vector<Source> sources;  // one per proxy
    };
    // A collider's entry: its layer in the top bits, its place below.
    static constexpr int SLOT_BITS = 26;
    static std::uint32_t SlotOf(int layer, std::size_t index) {
        return (static_cast<std::uint32_t>(layer) << SLOT_BITS) | static_cast<std::uint32_t>(index);
    }
    static int LayerOfSlot(std::uint32_t slot) { return static_cast<int>(slot >> SLOT_BITS); }
    static std::size_t IndexOfSlot(std::uint32_t slot) { return slot & ((1u << SLOT_BITS) - 1); }
    void MarkMoved(std::uint32_t slot);
    // Removes an entry (the layer's last fills its place) and returns it.
    void TakeOut(std::uint32_t slot, ColliderProxy& proxy, Source& source);
    std::uint32_t PutIn(const ColliderProxy& proxy, Source&& source);
    void RefreshOne(int layer, std::size_t index) const;
    const Shape2D& ShapeOf(int layer, std::size_t index) const {
        if (sets[static_cast<std::size_t>(layer)].sources[index].moved) RefreshOne(layer, index);
        return sets[static_cast<std::size_t>(layer)].proxies[index].shape;
    }
    const ColliderProxy& ProxyOf(std::uint32_t slot) const {
        return sets[static_cast<std::size_t>(LayerOfSlot(slot))].proxies[IndexOfSlot(slot)];
    }

    struct PendingContact {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        std::uint32_t stayA, stayB;  // the stays the contact was found in
        // Where the objects were when the contact was found: read only to
        // fetch their lines ahead of delivery, before any callback runs.
        const GameObject* objectA;
        const GameObject* objectB;
    };
    // Asks for the memory delivery will read (registry slots, objects, the
    // components of those that handle contacts), so that the few dozen
    // contacts of a step wait for memory together rather than one by one.
    void PrefetchForDelivery() const;
    static void Tell(const Ref<Collider2D>& self, std::uint32_t selfStay, const Ref<Collider2D>& other);

    World& world;
    // Mutable: a query made between steps refreshes the shapes it reads.
    mutable std::array<LayerSet, LAYER_COUNT> sets;
    mutable std::vector<std::uint32_t> movedSlots;  // may hold stale or repeated slots: `moved` decides
    std::array<std::uint64_t, LAYER_COUNT> layerChanges{};
    void Changed(std::uint32_t slot) { ++layerChanges[static_cast<std::size_t>(LayerOfSlot(slot))]; }
    int colliderCount = 0;
    // This step's grid: the paired layers' boxes, their filters and entries.
    std::vector<Aabb2D> bounds;
    std::vector<GridFilter> filters;
    std::vector<std::uint32_t> gridSlots;
    std::vector<PendingContact> pending;
    SpatialGrid2D grid;
    LayerCollisionMatrix layers;
    ContactTracker2D contacts;
    bool delivering = false;
};

}  // namespace qv
