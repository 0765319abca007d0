#pragma once
// A rectangle trigger: its size in the object's local units, stretched by the
// object's world scale and turned with its world z rotation. Contacts and ray
// casts treat a turned box exactly (separating axes), not by its bounds.
#include "engine/physics/Collider2D.h"

namespace qv {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ShapeKind::Box, {1, 1}) {}

    Vector2 Size() const { return local.extent; }
    void SetSize(Vector2 value) { SetExtent(value); }
};

}  // namespace qv
