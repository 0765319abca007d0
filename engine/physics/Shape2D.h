#pragma once
// World-space collision shapes and the exact tests between them. Colliders
// turn themselves into a Shape2D each step; everything past that point (the
// broad phase, contacts, ray casts, particle strikes) works on these values.
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace qv {

struct Aabb2D {
    Vector2 min;
    Vector2 max;
    bool Overlaps(const Aabb2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    // The box grown by `margin` on every side.
    Aabb2D Inflated(float margin) const {
        return {{min.x - margin, min.y - margin}, {max.x + margin, max.y + margin}};
    }
};

enum class ShapeKind : std::uint8_t { Circle, Box };

// A circle, or a box that may be turned: `axisX` is the box's own x axis in
// world space (unit length); its y axis is axisX turned a quarter to the left.
struct Shape2D {
    ShapeKind kind = ShapeKind::Circle;
    Vector2 center;
    float radius = 0;
    Vector2 halfExtents;
    Vector2 axisX{1, 0};

    static Shape2D Circle(Vector2 center, float radius) {
        Shape2D s;
        s.center = center;
        s.radius = radius;
        return s;
    }
    // `axis`: the box's x axis in world space, unit length.
    static Shape2D Box(Vector2 center, Vector2 halfExtents, Vector2 axis) {
        Shape2D s;
        s.kind = ShapeKind::Box;
        s.center = center;
        s.halfExtents = halfExtents;
        s.axisX = axis;
        return s;
    }
    static Shape2D Box(Vector2 center, Vector2 halfExtents, float rotationDegrees = 0);

    Vector2 AxisY() const { return {-axisX.y, axisX.x}; }
    Aabb2D Bounds() const {
        if (kind == ShapeKind::Circle)
            return {{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
        const float ex = halfExtents.x * std::fabs(axisX.x) + halfExtents.y * std::fabs(axisX.y);
        const float ey = halfExtents.x * std::fabs(axisX.y) + halfExtents.y * std::fabs(axisX.x);
        return {{center.x - ex, center.y - ey}, {center.x + ex, center.y + ey}};
    }
};

// A pair with at least one box (Overlap's slower half).
bool OverlapWithBox(const Shape2D& a, const Shape2D& b);
// Shapes that touch count as overlapping. Two circles, the common case of
// bullets against targets, are tested in line.
inline bool Overlap(const Shape2D& a, const Shape2D& b) {
    if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Circle) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrMagnitude() <= r * r;
    }
    return OverlapWithBox(a, b);
}
bool ContainsPoint(const Shape2D& shape, Vector2 point);

struct ShapeRayHit {
    float distance = 0;
    Vector2 normal;
};

// Casts a ray of unit direction `direction` up to `maxDistance` against the
// shape grown by `inflate` (a particle's radius; boxes grow square-cornered).
// A ray that starts inside hits at distance 0 with the normal facing back
// along the ray.
bool CastRay(const Shape2D& shape, Vector2 origin, Vector2 direction, float maxDistance, float inflate,
             ShapeRayHit& hit);

// For a point inside the shape grown by `inflate`: the nearest way out, as
// the point on the surface and the outward normal there.
void NearestExit(const Shape2D& shape, Vector2 inside, float inflate, Vector2& exit, Vector2& normal);

}  // namespace qv
