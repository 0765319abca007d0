/*
 * Exact tests on world-space circles and turned boxes: whether two shapes touch, whether a point
 * lies in one, where a ray enters one, and the nearest way out of one. Most box work first
 * measures points along the box's own axes from its centre, so a turned box can be handled as an
 * upright one. Results go back to world space by scaling those axes. The public functions pick a
 * helper by shape kind, and nothing is kept between calls.
 */
#include "engine/physics/Shape2D.h"

#include <cmath>
#include <limits>
#include <utility>

namespace qv {
namespace {

// The point in box space: distances along the box's own axes from its centre.
Vector2 ToBoxSpace(const Shape2D& box, Vector2 point) {
    Vector2 d = point - box.center;
    return {Vector2::Dot(d, box.axisX), Vector2::Dot(d, box.AxisY())};
}

// Clamping the centre to the box gives the box's nearest point; a centre inside is its own nearest
// point, so it overlaps at distance 0. With half extents (2, 1), a local centre (3, 2) clamps to
// (2, 1): squared distance 2, touched by radius 1.5 (2.25).
bool CircleBox(const Shape2D& circle, const Shape2D& box) {
    Vector2 local = ToBoxSpace(box, circle.center);
    Vector2 nearest{math::Clamp(local.x, -box.halfExtents.x, box.halfExtents.x),
                    math::Clamp(local.y, -box.halfExtents.y, box.halfExtents.y)};
    return (local - nearest).SqrMagnitude() <= circle.radius * circle.radius;
}

// Half the extent of a box projected on a unit axis.
float ProjectedRadius(const Shape2D& box, Vector2 axis) {
    return box.halfExtents.x * std::fabs(Vector2::Dot(box.axisX, axis)) +
           box.halfExtents.y * std::fabs(Vector2::Dot(box.AxisY(), axis));
}

// Separating axes: for two rectangles the four edge normals decide.
bool BoxBox(const Shape2D& a, const Shape2D& b) {
    const Vector2 d = b.center - a.center;
    // Opposite edges share a normal, so two axes per box are enough. One axis with a gap proves
    // the boxes apart; the strict comparison lets touching edges count as overlap.
    const Vector2 axes[4] = {a.axisX, a.AxisY(), b.axisX, b.AxisY()};
    for (const Vector2& axis : axes) {
        if (std::fabs(Vector2::Dot(d, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis))
            return false;
    }
    return true;
}

bool RayCircle(const Shape2D& circle, Vector2 origin, Vector2 dir, float maxDistance, float inflate,
               ShapeRayHit& hit) {
    const float r = circle.radius + inflate;
    const Vector2 m = origin - circle.center;
    // With a unit `dir`, the hit distance solves t² + 2bt + c = 0, and c <= 0 means the start is
    // already inside. From (-5, 0) heading (1, 0) at a unit circle on the origin: c = 24, b = -5,
    // disc = 1, so t = 4.
    const float c = m.SqrMagnitude() - r * r;
    if (c <= 0) {
        hit = {0, -dir};
        return true;
    }
    const float b = Vector2::Dot(m, dir);
    if (b > 0) return false;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0) return false;
    // The smaller root is the entry. Rounding can push it just below zero for a start almost on
    // the edge, hence the clamp.
    const float t = std::fmax(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    Vector2 normal = (origin + dir * t - circle.center) / r;
    hit = {t, normal};
    return true;
}

bool RayBox(const Shape2D& box, Vector2 origin, Vector2 dir, float maxDistance, float inflate,
            ShapeRayHit& hit) {
    const Vector2 o = ToBoxSpace(box, origin);
    // Turning the ray keeps lengths, so distances found in box space are also world distances.
    const Vector2 d{Vector2::Dot(dir, box.axisX), Vector2::Dot(dir, box.AxisY())};
    const float he[2] = {box.halfExtents.x + inflate, box.halfExtents.y + inflate};
    const float oc[2] = {o.x, o.y};
    const float dc[2] = {d.x, d.y};
    if (std::fabs(o.x) <= he[0] && std::fabs(o.y) <= he[1]) {
        hit = {0, -dir};
        return true;
    }
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = 0;
    float enterSign = 0;
    for (int axis = 0; axis < 2; ++axis) {
        // Dividing by a near-zero component would be meaningless; inside this slab the ray is
        // limited by the other axis alone.
        if (std::fabs(dc[axis]) < 1e-12f) {
            if (std::fabs(oc[axis]) > he[axis]) return false;  // parallel to this slab and outside it
            continue;
        }
        float inv = 1.0f / dc[axis];
        float t1 = (-he[axis] - oc[axis]) * inv;
        float t2 = (he[axis] - oc[axis]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is in the box only once it is inside both slabs, so the later entry names the
        // face hit, and its normal opposes the ray. Half extents (1, 1), local start (-3, -2),
        // direction (0.8, 0.6): x enters at 2.5, y at about 1.67, so the hit is on the -x face.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = axis;
            enterSign = dc[axis] > 0 ? -1.0f : 1.0f;
        }
        tExit = std::fmin(tExit, t2);
    }
    if (tEnter > tExit || tExit < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    Vector2 normal = (enterAxis == 0 ? box.axisX : box.AxisY()) * enterSign;
    hit = {tEnter, normal};
    return true;
}

}  // namespace

Shape2D Shape2D::Box(Vector2 center, Vector2 halfExtents, float rotationDegrees) {
    Vector2 axis{1, 0};
    // Skipping the trigonometry keeps an unturned box's axis exactly (1, 0).
    if (rotationDegrees != 0) {
        const float r = rotationDegrees * math::DEG2RAD;
        axis = {std::cos(r), std::sin(r)};
    }
    return Box(center, halfExtents, axis);
}

// At least one shape must be a box: given two circles, the first branch would read `b` as a box
// and ignore its radius.
bool OverlapWithBox(const Shape2D& a, const Shape2D& b) {
    if (a.kind == ShapeKind::Circle) return CircleBox(a, b);
    if (b.kind == ShapeKind::Circle) return CircleBox(b, a);
    return BoxBox(a, b);
}

bool ContainsPoint(const Shape2D& shape, Vector2 point) {
    if (shape.kind == ShapeKind::Circle)
        return (point - shape.center).SqrMagnitude() <= shape.radius * shape.radius;
    const Vector2 local = ToBoxSpace(shape, point);
    return std::fabs(local.x) <= shape.halfExtents.x && std::fabs(local.y) <= shape.halfExtents.y;
}

void NearestExit(const Shape2D& shape, Vector2 inside, float inflate, Vector2& exit, Vector2& normal) {
    if (shape.kind == ShapeKind::Circle) {
        const Vector2 d = inside - shape.center;
        const float m = d.Magnitude();
        // At the centre no direction is nearest and the division would fail, so up is chosen.
        normal = m > 1e-6f ? d / m : Vector2{0, 1};
        exit = shape.center + normal * (shape.radius + inflate);
        return;
    }
    const Vector2 local = ToBoxSpace(shape, inside);
    // Distances to the nearer face on each axis; the shorter one wins, and a tie goes to y. Half
    // extents (2, 1), inflate 0.5, local (1.5, 0.2): toX = 1, toY = 1.3, so the point leaves
    // through +x.
    const float toX = shape.halfExtents.x + inflate - std::fabs(local.x);
    const float toY = shape.halfExtents.y + inflate - std::fabs(local.y);
    if (toX < toY) {
        normal = shape.axisX * (local.x < 0 ? -1.0f : 1.0f);
        exit = inside + normal * toX;
    } else {
        normal = shape.AxisY() * (local.y < 0 ? -1.0f : 1.0f);
        exit = inside + normal * toY;
    }
}

bool CastRay(const Shape2D& shape, Vector2 origin, Vector2 direction, float maxDistance, float inflate,
             ShapeRayHit& hit) {
    return shape.kind == ShapeKind::Circle ? RayCircle(shape, origin, direction, maxDistance, inflate, hit)
                                           : RayBox(shape, origin, direction, maxDistance, inflate, hit);
}

}  // namespace qv
