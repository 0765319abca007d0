#pragma once
// What a filled shape is coloured with: one colour, or a linear or radial
// gradient through colour stops. Gradients blend premultiplied colours, so a
// fade to transparent keeps its hue instead of darkening.
#include <vector>

#include "content/procedural/Rgba.h"

namespace qv::procedural {

struct ColorStop {
    float offset;  // 0..1 along the gradient
    Color color;
};

class Paint {
public:
    enum class Kind { Solid, Linear, Radial };

    Paint() = default;
    Paint(Color color) : stops{{0, color}} {}  // NOLINT: a colour is a paint
    static Paint Solid(Color color) { return Paint(color); }
    // From `from` (offset 0) to `to` (offset 1); beyond the ends the end colours hold.
    static Paint Linear(Vector2 from, Vector2 to, std::vector<ColorStop> stops);
    static Paint Linear(Vector2 from, Vector2 to, Color a, Color b) { return Linear(from, to, {{0, a}, {1, b}}); }
    // Offset 0 at the centre, 1 at `radius` (an ellipse when radiusY differs).
    static Paint Radial(Vector2 centre, float radius, std::vector<ColorStop> stops, float radiusY = 0);
    static Paint Radial(Vector2 centre, float radius, Color inner, Color outer) {
        return Radial(centre, radius, {{0, inner}, {1, outer}});
    }

    Kind GetKind() const { return kind; }
    // The premultiplied colour at a point (pixel coordinates).
    Rgba At(Vector2 point) const;

private:
    Rgba AtOffset(float t) const;
    Kind kind = Kind::Solid;
    Vector2 p0{}, p1{};
    float radiusX = 1, radiusY = 1;
    std::vector<ColorStop> stops{{0, Color::White()}};
};

}  // namespace qv::procedural
