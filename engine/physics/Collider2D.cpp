#include "engine/physics/Collider2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace qv {

void Collider2D::OnEnable() {
    world().System<PhysicsWorld2D>().Register(this);
}

void Collider2D::EngineOnDisable() {
    Leave();
}

void Collider2D::EngineOnDestroy() {
    Leave();
}

void Collider2D::Leave() {
    if (physics != nullptr) physics->Unregister(this);
}

Collider2D::Pose Collider2D::HierarchyPose() const {
    const Transform& t = gameObject().transform();
    Pose pose;
    const Vector3 s = t.LossyScale();
    pose.scale = {std::fabs(s.x), std::fabs(s.y)};
    const float degrees = t.RotationZ();
    if (degrees != 0) {
        const float r = degrees * math::DEG2RAD;
        pose.axis = {std::cos(r), std::sin(r)};
    }
    pose.center = t.TransformPoint(Vector3(offset)).XY();
    return pose;
}

}  // namespace qv
