/*
 * Builds the world circle from the radius times the larger absolute scale: 0.5 at scale (-4, 2)
 * gives 2.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace qv {

Shape2D CircleCollider2D::WorldShape() const {
    const Vector3 scale = transform().LossyScale();
    const float factor = std::fmax(std::fabs(scale.x), std::fabs(scale.y));
    return Shape2D::Circle(WorldCenter(), radius * factor);
}

}  // namespace qv
