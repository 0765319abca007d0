#pragma once
// Trigger colliders. A collider on an active object, while enabled, takes part
// in its world's contacts, ray casts and particle strikes; the object's layer
// (GameObject::Layer) decides whom it meets. Contacts are reported to every
// active and enabled component of both objects through OnTriggerEnter2D.
//
// The shape (offset, radius or size) is set through setters, never written
// directly: the physics keeps its own copy in dense arrays and learns of a
// change from them, so a step never reads the collider itself.

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape2D.h"

namespace qv {

class PhysicsWorld2D;

// A collider's shape in its object's local space: a circle of radius
// extent.x, or a box of size extent, centred on offset.
struct LocalShape2D {
    ShapeKind kind = ShapeKind::Circle;
    Vector2 offset;
    Vector2 extent;
    // The shape at a world placement of its object. A circle's radius grows
    // with the larger of the x and y scale, so a scaled circle stays a circle.
    Shape2D At(const Transform::WorldPlacement& placement) const {
        Shape2D shape;
        PlaceAt(placement, shape);
        return shape;
    }
    // The same, written field by field into `out`: the move notice of every
    // moving collider writes its entry this way, since a shape built aside
    // and copied in whole is read back wider than its fields were written,
    // which stalls the copy on every move.
    void PlaceAt(const Transform::WorldPlacement& w, Shape2D& out) const {
        out.kind = kind;
        out.center = {w.a * offset.x + w.b * offset.y + w.position.x, w.c * offset.x + w.d * offset.y + w.position.y};
        const float sx = std::fabs(w.scale.x), sy = std::fabs(w.scale.y);
        if (kind == ShapeKind::Circle) {
            out.radius = extent.x * (sx > sy ? sx : sy);
            out.halfExtents = {};
            out.axisX = {1, 0};
            return;
        }
        out.radius = 0;
        out.halfExtents = {0.5f * extent.x * sx, 0.5f * extent.y * sy};
        out.axisX = w.rotationZ != 0 ? Vector2{w.cosine, w.sine} : Vector2{1, 0};
    }
};

class Collider2D : public Component {
public:
    // The shape's centre in the object's local space (scaled and turned with it).
    Vector2 Offset() const { return local.offset; }
    void SetOffset(Vector2 value);

    ShapeKind Kind() const { return local.kind; }
    const LocalShape2D& Local() const { return local; }
    // The shape where the object is now.
    Shape2D WorldShape() const;
    Aabb2D Bounds() const { return WorldShape().Bounds(); }
    bool OverlapPoint(Vector2 point) const { return ContainsPoint(WorldShape(), point); }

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
    Collider2D(ShapeKind kind, Vector2 extent) : local{kind, {}, extent} {}
    void SetExtent(Vector2 value);
    void Leave();
    LocalShape2D local;
    PhysicsWorld2D* physics = nullptr;
    std::int32_t physicsSlot = -1;  // the physics' own handle on its entry
    // Grows each time the collider joins: a contact found before it left
    // (a pooled bullet taken back and handed out again inside a callback)
    // belongs to its earlier stay and is not delivered to the new one.
    std::uint32_t stay = 0;
};

}  // namespace qv
