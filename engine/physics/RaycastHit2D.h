#pragma once
// What a ray cast found. The collider pointer is good for the current call
// only; keep a Ref<Collider2D> to hold on to it.
#include "engine/core/Math.h"

namespace qv {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace qv
