#pragma once
// A circle trigger. The radius grows with the larger of the object's world
// x and y scale, so a scaled circle stays a circle.
#include "engine/physics/Collider2D.h"

namespace qv {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ShapeKind::Circle, {0.5f, 0.5f}) {}

    float Radius() const { return local.extent.x; }
    void SetRadius(float value) { SetExtent({value, value}); }
};

}  // namespace qv
