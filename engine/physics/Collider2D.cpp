/*
 * Passes a collider's joining, leaving, layer and shape changes to its world's physics; the
 * physics pointer is null while it is not registered.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace qv {

Shape2D Collider2D::WorldShape() const {
    return local.At(transform().Placement());
}

void Collider2D::SetOffset(Vector2 value) {
    // Stored before the notice, because ShapeChanged copies the whole local shape.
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

// Both disable and destroy come here; Unregister nulls the pointer, so a second call does nothing.
void Collider2D::Leave() {
    if (physics != nullptr) physics->Unregister(this);
}

}  // namespace qv
