/*
 * Builds gradients and works out their colour at a point. The factories leave the stops sorted and
 * never empty, which AtOffset relies on; At reduces a point to an offset in 0..1 and AtOffset
 * blends the two stops around it.
 */
#include "content/procedural/Paint.h"

#include <algorithm>
#include <cmath>

namespace qv::procedural {

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<ColorStop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from;
    p.p1 = to;
    p.stops = stops.empty() ? std::vector<ColorStop>{{0, Color::Clear()}} : std::move(stops);
    // A stable sort keeps stops with equal offsets in the given order, so such a pair makes a hard
    // edge: the first colour holds up to the offset, the second starts just after it.
    std::stable_sort(p.stops.begin(), p.stops.end(), [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    return p;
}

Paint Paint::Radial(Vector2 centre, float radius, std::vector<ColorStop> stops, float radiusY) {
    Paint p = Linear(centre, centre, std::move(stops));
    p.kind = Kind::Radial;
    // The lower limit keeps At from dividing by zero.
    p.radiusX = std::max(radius, 1e-4f);
    p.radiusY = radiusY > 0 ? radiusY : p.radiusX;
    return p;
}

Rgba Paint::AtOffset(float t) const {
    if (t <= stops.front().offset) return Premultiply(stops.front().color);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            const ColorStop& a = stops[i - 1];
            const ColorStop& b = stops[i];
            const float span = b.offset - a.offset;
            const float u = span > 0 ? (t - a.offset) / span : 1.0f;
            return Rgba::Lerp(Premultiply(a.color), Premultiply(b.color), u);
        }
    }
    return Premultiply(stops.back().color);
}

Rgba Paint::At(Vector2 point) const {
    switch (kind) {
        case Kind::Solid:
            return Premultiply(stops.front().color);
        case Kind::Linear: {
            const Vector2 d = p1 - p0;
            const float length2 = d.SqrMagnitude();
            // Projects the point onto the axis: from (0,0) to (10,0), the point (4,7) gives 40 /
            // 100 = 0.4.
            const float t = length2 > 0 ? Vector2::Dot(point - p0, d) / length2 : 0.0f;
            return AtOffset(math::Clamp01(t));
        }
        case Kind::Radial: {
            const float dx = (point.x - p0.x) / radiusX, dy = (point.y - p0.y) / radiusY;
            return AtOffset(math::Clamp01(std::sqrt(dx * dx + dy * dy)));
        }
    }
    return {};
}

}  // namespace qv::procedural
