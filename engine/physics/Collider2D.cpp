#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace qv {

void Collider2D::OnEnable() {
    world().System<PhysicsWorld2D>().Register(this);
    // Watched from the moment it joins: the physics copies the placement now
    // and again only after the transform (or a parent) changes.
    Watch(transform());
}

void Collider2D::EngineOnDisable() {
    Leave();
}

void Collider2D::EngineOnDestroy() {
    Leave();
}

void Collider2D::EngineOnLayerChanged() {
    if (physics != nullptr) physics->LayerChanged(this);
}

void Collider2D::OnTransformChanged() {
    if (physics != nullptr) physics->Moved(this);
}

void Collider2D::Leave() {
    Unwatch();
    if (physics != nullptr) physics->Unregister(this);
}

Shape2D Collider2D::ShapeAt(const Transform::WorldPlacement& w) const {
    const Vector2 center{w.a * offset.x + w.b * offset.y + w.position.x,
                         w.c * offset.x + w.d * offset.y + w.position.y};
    const Vector2 scale{std::fabs(w.scale.x), std::fabs(w.scale.y)};
    if (kind == ShapeKind::Circle) {
        const float radius = static_cast<const CircleCollider2D*>(this)->radius;
        return Shape2D::Circle(center, radius * (scale.x > scale.y ? scale.x : scale.y));
    }
    const Vector2 size = static_cast<const BoxCollider2D*>(this)->size;
    const Vector2 axis = w.rotationZ != 0 ? Vector2{w.cosine, w.sine} : Vector2{1, 0};
    return Shape2D::Box(center, {0.5f * size.x * scale.x, 0.5f * size.y * scale.y}, axis);
}

}  // namespace qv
