#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace qv {

void Collider2D::OnEnable() { world().System<PhysicsWorld2D>().Register(this); }

void Collider2D::EngineOnDisable() { Leave(); }

void Collider2D::EngineOnDestroy() { Leave(); }

void Collider2D::Leave() {
    if (physics != nullptr) physics->Unregister(this);
}

Vector2 Collider2D::WorldCenter() const {
    if (offset.x == 0 && offset.y == 0) return transform().Position().XY();
    return transform().TransformPoint(Vector3(offset)).XY();
}

}  // namespace qv
