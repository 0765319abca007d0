#pragma once
// Vector outlines in pixel coordinates (x right, y down, a pixel's centre at
// +0.5): one or more closed contours, filled by the non-zero winding rule, so
// a contour running the other way cuts a hole and contours running the same
// way unite. Curves are turned into polygons finely enough that the error
// stays below a twentieth of a pixel.
#include <vector>

#include "engine/core/Math.h"

namespace qv::procedural {

class Path {
public:
    using Contour = std::vector<Vector2>;

    Path() = default;
    explicit Path(Contour contour) { Add(std::move(contour)); }

    void Add(Contour contour);
    void Append(const Path& other);
    const std::vector<Contour>& Contours() const { return contours; }
    bool Empty() const { return contours.empty(); }
    // The bounding box; false for an empty path.
    bool Bounds(Vector2& min, Vector2& max) const;

    // Every point p becomes p * scale + offset.
    Path Transformed(Vector2 scale, Vector2 offset) const;
    Path Rotated(float degrees, Vector2 pivot) const;
    // Mirrored about the vertical line x = axisX (and turned round, so it fills alike).
    Path MirroredX(float axisX) const;
    // The path and its mirror image about x = axisX, as one path.
    Path WithMirrorX(float axisX) const;

    // --- shapes ---
    static Path Polygon(Contour points);
    // A closed outline symmetric about x = axisX, from one side's points
    // listed from the top of the axis to its bottom.
    static Path Symmetric(const Contour& side, float axisX);
    static Path Rectangle(Vector2 min, Vector2 max);
    static Path Circle(Vector2 centre, float radius);
    static Path Ellipse(Vector2 centre, float radiusX, float radiusY, float rotationDegrees = 0);
    static Path Ring(Vector2 centre, float outerRadius, float innerRadius);
    // A segment with round ends (a bolt, a barrel).
    static Path Capsule(Vector2 a, Vector2 b, float radius);
    // A line of the given width through the points, with round joins and ends.
    static Path Stroke(const Contour& points, float width, bool closed = false);

private:
    std::vector<Contour> contours;
};

// Twice the signed area: positive when the contour turns clockwise on screen (y down).
float SignedArea2(const Path::Contour& contour);

}  // namespace qv::procedural
