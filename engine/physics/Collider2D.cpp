#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace qv {

Shape2D LocalShape2D::At(const Transform::WorldPlacement& w) const {
    const Vector2 center{w.a * offset.x + w.b * offset.y + w.position.x,
                         w.c * offset.x + w.d * offset.y + w.position.y};
    const Vector2 scale{std::fabs(w.scale.x), std::fabs(w.scale.y)};
    if (kind == ShapeKind::Circle) return Shape2D::Circle(center, extent.x * (scale.x > scale.y ? scale.x : scale.y));
    const Vector2 axis = w.rotationZ != 0 ? Vector2{w.cosine, w.sine} : Vector2{1, 0};
    return Shape2D::Box(center, {0.5f * extent.x * scale.x, 0.5f * extent.y * scale.y}, axis);
}

Shape2D Collider2D::WorldShape() const {
    return local.At(transform().Placement());
}

void Collider2D::SetOffset(Vector2 value) {
    local.offset = value;
    if (physics != nullptr) physics->ShapeChanged(this);
}

void Collider2D::SetExtent(Vector2 value) {
    local.extent = value;
    if (physics != nullptr) physics->ShapeChanged(this);
}

void Collider2D::OnEnable() {
    world().System<PhysicsWorld2D>().Register(this);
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

void Collider2D::Leave() {
    if (physics != nullptr) physics->Unregister(this);
}

}  // namespace qv
