#pragma once
// Trigger colliders. A collider on an active object, while enabled, takes part
// in its world's contacts, ray casts and particle strikes; the object's layer
// (GameObject::Layer) decides whom it meets. Contacts are reported to every
// active and enabled component of both objects through OnTriggerEnter2D.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape2D.h"

namespace qv {

class PhysicsWorld2D;

class Collider2D : public Component, private TransformWatcher {
public:
    // The shape's centre in the object's local space (scaled and turned with it).
    Vector2 offset;

    ShapeKind Kind() const { return kind; }
    // The shape where the object is now.
    virtual Shape2D WorldShape() const = 0;
    Aabb2D Bounds() const { return WorldShape().Bounds(); }
    bool OverlapPoint(Vector2 point) const { return ContainsPoint(WorldShape(), point); }

    // The shape at a given world placement of its object (the physics keeps
    // placements in arrays of its own). The shapes are a closed set, so this
    // needs no virtual call.
    Shape2D ShapeAt(const Transform::WorldPlacement& placement) const;

protected:
    // Colliders join their world's physics while active and enabled. These
    // are final so that a collider can never forget to leave.
    void OnEnable() final;
    void EngineOnDisable() final;
    void EngineOnDestroy() final;
    void EngineOnLayerChanged() final;

private:
    friend class CircleCollider2D;
    friend class BoxCollider2D;
    friend class PhysicsWorld2D;
    explicit Collider2D(ShapeKind shapeKind) : kind(shapeKind) {}
    void OnTransformChanged() final;
    void Leave();
    PhysicsWorld2D* physics = nullptr;
    int physicsSlot = -1;
    ShapeKind kind;
};

}  // namespace qv
