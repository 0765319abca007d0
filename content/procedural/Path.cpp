/*
 * Builds closed outlines as lists of points and moves, turns or mirrors them. Curves become chords
 * whose number follows from the radius, and the last point of a contour joins the first without
 * being repeated. The direction of a contour carries meaning under the non-zero rule, so the code
 * here either keeps it, as in Transformed, or sets it through Positive, as in Ring and Stroke.
 */
#include "content/procedural/Path.h"

#include <algorithm>
#include <cmath>

namespace qv::procedural {
namespace {
constexpr float MAX_CURVE_ERROR = 0.05f;  // pixels between an arc and its chords

// Segments for a full turn of radius r.
int Segments(float radius) {
    // Tiny radii leave early: under 0.025 the acos argument below would fall under -1 and give no
    // number.
    if (radius <= MAX_CURVE_ERROR * 2) return 8;
    // A chord spanning twice this angle strays from the arc by radius * (1 - cos(half)), set here
    // to the allowed error. Radius 10 gives acos(0.995), about 0.1, and so 32 segments.
    const float half = std::acos(1.0f - MAX_CURVE_ERROR / radius);
    return std::clamp(static_cast<int>(std::ceil(math::PI / half)), 8, 720);
}

void AppendArc(Path::Contour& out, Vector2 centre, float radius, float fromRadians, float toRadians) {
    const float span = toRadians - fromRadians;
    const int n = std::max(2, static_cast<int>(std::ceil(Segments(radius) * std::fabs(span) / (2 * math::PI))));
    // Both ends are included, so n chords give n + 1 points.
    for (int i = 0; i <= n; ++i) {
        const float a = fromRadians + span * static_cast<float>(i) / n;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

// Gives a contour the direction with a positive SignedArea2, so pieces built in different ways add
// up when they overlap.
Path::Contour Positive(Path::Contour c) {
    if (SignedArea2(c) < 0) std::reverse(c.begin(), c.end());
    return c;
}
}  // namespace

float SignedArea2(const Path::Contour& c) {
    float sum = 0;
    for (std::size_t i = 0, n = c.size(); i < n; ++i) {
        // The modulo adds the closing edge. The square (0,0), (1,0), (1,1), (0,1) sums to 2, twice
        // its area.
        const Vector2 a = c[i], b = c[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

void Path::Add(Contour contour) {
    // Fewer than three points enclose nothing and are dropped, so a Path built from such a contour
    // is empty.
    if (contour.size() >= 3) contours.push_back(std::move(contour));
}

void Path::Append(const Path& other) {
    for (const Contour& c : other.contours) contours.push_back(c);
}

bool Path::Bounds(Vector2& min, Vector2& max) const {
    bool any = false;
    for (const Contour& c : contours) {
        for (Vector2 p : c) {
            // The first point sets both corners; without one, min and max keep the caller's
            // values.
            if (!any) {
                min = max = p;
                any = true;
            }
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    }
    return any;
}

Path Path::Transformed(Vector2 scale, Vector2 offset) const {
    Path out = *this;
    for (Contour& c : out.contours)
        for (Vector2& p : c) p = {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    // A flip in one axis turns contours round; turn them back so holes stay holes.
    if (scale.x * scale.y < 0)
        for (Contour& c : out.contours) std::reverse(c.begin(), c.end());
    return out;
}

Path Path::Rotated(float degrees, Vector2 pivot) const {
    // With y pointing down, positive degrees turn clockwise on screen.
    const float s = std::sin(degrees * math::DEG2RAD), k = std::cos(degrees * math::DEG2RAD);
    Path out = *this;
    for (Contour& c : out.contours) {
        for (Vector2& p : c) {
            const Vector2 d = p - pivot;
            p = {pivot.x + d.x * k - d.y * s, pivot.y + d.x * s + d.y * k};
        }
    }
    return out;
}

// Maps x to 2 * axisX - x: about axis 8, 3 becomes 13. The negative scale makes Transformed
// reverse the contours.
Path Path::MirroredX(float axisX) const { return Transformed({-1, 1}, {2 * axisX, 0}); }

Path Path::WithMirrorX(float axisX) const {
    Path out = *this;
    out.Append(MirroredX(axisX));
    return out;
}

Path Path::Polygon(Contour points) { return Path(std::move(points)); }

Path Path::Symmetric(const Contour& side, float axisX) {
    Contour c = side;
    // Walks the side backwards, so the outline goes down one side and up the other. The points
    // (8,0), (12,5), (8,10) about axis 8 are followed by (8,10), (4,5), (8,0); the doubled points
    // on the axis only add edges of no length.
    for (auto it = side.rbegin(); it != side.rend(); ++it) c.push_back({2 * axisX - it->x, it->y});
    return Path(std::move(c));
}

Path Path::Rectangle(Vector2 min, Vector2 max) {
    return Path(Contour{{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}});
}

Path Path::Circle(Vector2 centre, float radius) { return Ellipse(centre, radius, radius); }

Path Path::Ellipse(Vector2 centre, float radiusX, float radiusY, float rotationDegrees) {
    // The larger radius sets the count, so a long, thin ellipse is not too coarse along its long
    // side.
    const int n = Segments(std::max(radiusX, radiusY));
    const float s = std::sin(rotationDegrees * math::DEG2RAD), k = std::cos(rotationDegrees * math::DEG2RAD);
    Contour c;
    c.reserve(n);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * math::PI * static_cast<float>(i) / n;
        const float x = radiusX * std::cos(a), y = radiusY * std::sin(a);
        c.push_back({centre.x + x * k - y * s, centre.y + x * s + y * k});
    }
    return Path(std::move(c));
}

Path Path::Ring(Vector2 centre, float outerRadius, float innerRadius) {
    Path out(Positive(Circle(centre, outerRadius).contours[0]));
    if (innerRadius > 0) {
        // The hole runs against the outer circle, so the windings inside it cancel to 0.
        Contour hole = Positive(Circle(centre, innerRadius).contours[0]);
        std::reverse(hole.begin(), hole.end());
        out.Add(std::move(hole));
    }
    return out;
}

Path Path::Capsule(Vector2 a, Vector2 b, float radius) {
    const Vector2 d = b - a;
    const float angle = d.SqrMagnitude() > 0 ? std::atan2(d.y, d.x) : 0.0f;
    Contour c;
    // A half turn round b facing away from a, then one round a; the jumps between the arcs form
    // the straight sides. When a equals b, the two halves make a circle.
    AppendArc(c, b, radius, angle - math::PI / 2, angle + math::PI / 2);
    AppendArc(c, a, radius, angle + math::PI / 2, angle + 3 * math::PI / 2);
    return Path(std::move(c));
}

Path Path::Stroke(const Contour& points, float width, bool closed) {
    // The union of one rectangle per segment and one disc per point. Every
    // piece runs the same way round, so under the non-zero rule overlaps add
    // up instead of cancelling.
    Path out;
    const float half = width * 0.5f;
    const std::size_t n = points.size();
    // A closed line has one more segment, from the last point to the first. The test for n > 0
    // keeps the unsigned subtraction from wrapping on an empty list.
    const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % n];
        const Vector2 d = (b - a).Normalized();
        // A segment without a direction gets no rectangle; the disc at its point still covers it.
        if (d.SqrMagnitude() == 0) continue;
        const Vector2 normal{-d.y * half, d.x * half};
        out.Add(Positive({a + normal, b + normal, b - normal, a - normal}));
    }
    for (Vector2 p : points) out.Add(Positive(Circle(p, half).contours[0]));
    return out;
}

}  // namespace qv::procedural
