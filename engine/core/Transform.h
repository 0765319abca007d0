#pragma once
// Position, z rotation (degrees) and scale relative to a parent.
//
// World values are cached: the first read after a change works out this
// transform's world placement from its parent's (itself cached) and keeps it
// until the transform or one of its ancestors changes again. A change marks
// the transform and its descendants stale, stopping at any that already are,
// so a bullet that moves once and is read five times a frame pays for one
// composition, not five walks to the root.
//
// Watchers (colliders) hear when a watched transform's world placement goes
// stale, so systems that keep world data of their own (the physics arrays)
// refresh only what moved. A watcher is told once per staleness: it is told
// again only after someone has read the world values since. A current
// transform moved by its position alone (a bullet, a drifting ship) does not
// go stale: nothing else of a placement depends on a position, so its world
// position and those of its current descendants are brought up to date in
// place (the same arithmetic a read would do) and their watchers are told at
// every such move. A ship's drift then costs its hierarchy one pass, not a
// marking pass and a composition of every part at its next read.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Transform;

// A watcher may be moved (kept by value in a dense array that swap-removes
// and grows): the moved-to object takes the other's place in the transform's
// list and the moved-from one watches nothing.
class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;
    TransformWatcher(TransformWatcher&& other) noexcept { TakePlaceOf(other); }
    TransformWatcher& operator=(TransformWatcher&& other) noexcept {
        if (this != &other) {
            Unwatch();
            TakePlaceOf(other);
        }
        return *this;
    }

protected:
    ~TransformWatcher() { Unwatch(); }
    void Watch(Transform& transform);
    void Unwatch();
    Transform* Watched() const { return watched; }
    // The watched transform's world placement has changed (it is not read
    // here: the call comes while the hierarchy is being marked).
    virtual void OnTransformChanged() = 0;

private:
    friend class Transform;
    void TakePlaceOf(TransformWatcher& other);
    Transform* watched = nullptr;
    TransformWatcher* nextWatcher = nullptr;
};

class Transform : public Component {
public:
    Transform* Parent() const { return parent; }
    // worldPositionStays keeps the world position, rotation and scale; otherwise
    // the local values are kept as they are under the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a "/"-separated path of names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const { return parent != nullptr ? siblingIndex : 0; }
    // A count that moves whenever something in this transform's subtree
    // changes what a walk of the subtree would find: an object activated,
    // deactivated or destroyed, a component added, enabled, disabled or
    // removed, a child added, removed or moved among its siblings. Walks
    // that keep what they found (a UI root's draw order) compare it with
    // the count they saw. Other layers note changes of their own that such
    // a walk depends on (a widget's depth) through NoteHierarchyChange.
    std::uint32_t HierarchyChanges() const { return hierarchyChanges; }
    // Moves the count of this transform and of every ancestor.
    void NoteHierarchyChange() {
        for (Transform* t = this; t != nullptr; t = t->parent) ++t->hierarchyChanges;
    }

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) {
        localPosition = value;
        // Stale: the new value is read when the placement is worked out.
        if (worldStale) return;
        if (parent == nullptr && !hasChildren) {
            // A childless root's world position is its local one, and its
            // other world values do not depend on it: it stays current.
            world.position = value;
            if (watchers != nullptr) TellWatchers();
            return;
        }
        MoveInPlace();
    }
    float LocalRotationZ() const { return localRotationZ; }
    void SetLocalRotationZ(float degrees) {
        localRotationZ = degrees;
        Invalidate();
    }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) {
        localScale = value;
        Invalidate();
    }

    Vector3 Position() const { return Placement().position; }
    void SetPosition(Vector3 world);
    float RotationZ() const { return Placement().rotationZ; }
    void SetRotationZ(float worldDegrees);
    Vector3 LossyScale() const { return Placement().scale; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // The direction this transform's local +y points to, in world space.
    Vector3 Up() const;
    Vector3 Right() const;
    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

    // Local space to world space: x' = a·x + b·y + position.x, y' = c·x + d·y
    // + position.y, z' = scale.z·z + position.z. Rotation and scale alone
    // are kept too, since they are not recoverable from a sheared matrix.
    struct WorldPlacement {
        float a = 1, b = 0, c = 0, d = 1;
        Vector3 position;
        float rotationZ = 0;
        Vector3 scale = Vector3::One();
        float cosine = 1, sine = 0;  // of rotationZ
    };
    // All world values at once (systems that copy them into arrays of their own).
    const WorldPlacement& Placement() const {
        if (worldStale) Recompute();
        return world;
    }

    // Asks for the lines a change will touch (this transform and the
    // watchers it tells), for loops that move many transforms one after
    // another and can ask a few ahead.
    void PrefetchForChange() const {
        __builtin_prefetch(this, 1);
        for (const TransformWatcher* w = watchers; w != nullptr; w = w->nextWatcher) __builtin_prefetch(w, 1);
    }

    // Asks for the lines Placement() reads, for loops that read the
    // placements of many transforms lying all over memory.
    void PrefetchPlacement() const {
        __builtin_prefetch(&worldStale);
        __builtin_prefetch(reinterpret_cast<const char*>(&world) + sizeof(world) - 1);
    }

    ~Transform() override;

private:
    friend class GameObject;
    friend class World;
    friend class TransformWatcher;

    void Recompute() const;
    // Marks this transform and its descendants stale and tells their watchers.
    void Invalidate() {
        if (!worldStale) MarkStale();
    }
    void MarkStale();
    // A current transform moved by its position alone: no other world value
    // of it or of anything below depends on a position, so its world
    // position and those of its current descendants are worked out again in
    // place, as a read would work them out, and their watchers told.
    void MoveInPlace();
    void FollowParentPosition();
    Vector3 PositionUnder(const WorldPlacement& p) const {
        return {p.a * localPosition.x + p.b * localPosition.y + p.position.x,
                p.c * localPosition.x + p.d * localPosition.y + p.position.y,
                p.scale.z * localPosition.z + p.position.z};
    }
    void TellWatchers();
    void Attach(Transform* newParent);
    void Detach();

    // What a read of world values and a change touch first, so they share
    // the cache lines right after the component's own fields.
    mutable bool worldStale = false;  // a new transform sits at the origin of the world
    // Beside the flag, so that marking a childless transform (a bullet) stale
    // reads no line of it but the first.
    bool hasChildren = false;
    TransformWatcher* watchers = nullptr;
    Transform* parent = nullptr;
    mutable WorldPlacement world;
    Vector3 localPosition;
    float localRotationZ = 0;
    Vector3 localScale = Vector3::One();
    int siblingIndex = 0;  // this transform's place in parent->children
    std::uint32_t hierarchyChanges = 0;  // in the padding before the vector
    std::vector<Transform*> children;
};

}  // namespace qv
