/*
 * Builds the world box from half the size times the scale's absolute value: width 2 at scale -3
 * gives half width 3.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace qv {

Shape2D BoxCollider2D::WorldShape() const {
    const Vector3 scale = transform().LossyScale();
    const Vector2 half{0.5f * size.x * std::fabs(scale.x), 0.5f * size.y * std::fabs(scale.y)};
    return Shape2D::Box(WorldCenter(), half, transform().RotationZ());
}

}  // namespace qv
