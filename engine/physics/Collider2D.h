#pragma once
// Trigger colliders. A collider on an active object, while enabled, takes part
// in its world's contacts, ray casts and particle strikes; the object's layer
// (GameObject::Layer) decides whom it meets. Contacts are reported to every
// active and enabled component of both objects through OnTriggerEnter2D.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape2D.h"

namespace qv {

class PhysicsWorld2D;

class Collider2D : public Component {
public:
    // The shape's centre in the object's local space (scaled and turned with it).
    Vector2 offset;

    ShapeKind Kind() const { return kind; }
    // The shape where the object is now.
    virtual Shape2D WorldShape() const = 0;
    Aabb2D Bounds() const { return WorldShape().Bounds(); }
    bool OverlapPoint(Vector2 point) const { return ContainsPoint(WorldShape(), point); }

protected:
    // Colliders join their world's physics while active and enabled. These
    // are final so that a collider can never forget to leave.
    void OnEnable() final;
    void EngineOnDisable() final;
    void EngineOnDestroy() final;

    // Where the shape sits: its centre, the object's world scale (absolute)
    // and the direction of its x axis.
    struct Pose {
        Vector2 center;
        Vector2 scale;
        Vector2 axis{1, 0};
    };
    // Read every step for every collider, so the common case of an object at
    // the root is worked out here without walking the hierarchy.
    Pose WorldPose() const {
        const Transform& t = gameObject().transform();
        if (t.Parent() != nullptr) return HierarchyPose();
        Pose pose;
        const Vector3 p = t.LocalPosition();
        const Vector3 s = t.LocalScale();
        pose.scale = {std::fabs(s.x), std::fabs(s.y)};
        const float degrees = t.LocalRotationZ();
        if (degrees != 0) {
            const float r = degrees * math::DEG2RAD;
            pose.axis = {std::cos(r), std::sin(r)};
        }
        const Vector2 o{offset.x * s.x, offset.y * s.y};
        pose.center = {p.x + o.x * pose.axis.x - o.y * pose.axis.y,
                       p.y + o.x * pose.axis.y + o.y * pose.axis.x};
        return pose;
    }

private:
    // The shapes are a closed set: the physics reads them without a virtual call.
    friend class CircleCollider2D;
    friend class BoxCollider2D;
    friend class PhysicsWorld2D;
    explicit Collider2D(ShapeKind shapeKind) : kind(shapeKind) {}
    Pose HierarchyPose() const;
    void Leave();
    PhysicsWorld2D* physics = nullptr;
    int physicsSlot = -1;
    ShapeKind kind;
};

}  // namespace qv
