#pragma once
// A rectangle trigger: `size` in the object's local units, stretched by the
// object's world scale and turned with its world z rotation. Ray casts and
// contacts treat a turned box exactly (separating axes), not by its bounds.
#include "engine/physics/Collider2D.h"

namespace qv {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

    Shape2D WorldShape() const override;
};

}  // namespace qv
