#pragma once
// Drawing in unit coordinates: (-1, -1) is a square picture's top-left
// corner, (1, 1) its bottom-right, so a design reads the same at any size.
#include <initializer_list>

#include "content/procedural/Path.h"

namespace qv::procedural {

struct ArtFrame {
    float size;

    Vector2 P(float u, float v) const { return {(u + 1) * 0.5f * size, (v + 1) * 0.5f * size}; }
    Vector2 P(Vector2 unit) const { return P(unit.x, unit.y); }
    float L(float unitLength) const { return unitLength * 0.5f * size; }
    float Axis() const { return size * 0.5f; }
    Path::Contour Map(std::initializer_list<Vector2> unitPoints) const {
        Path::Contour out;
        out.reserve(unitPoints.size());
        for (Vector2 p : unitPoints) out.push_back(P(p));
        return out;
    }
    // A symmetric outline from its right half, listed top to bottom.
    Path Symmetric(std::initializer_list<Vector2> rightSide) const { return Path::Symmetric(Map(rightSide), Axis()); }
    // A part on the right and its mirror on the left.
    Path Pair(std::initializer_list<Vector2> rightPart) const { return Path(Map(rightPart)).WithMirrorX(Axis()); }
};

}  // namespace qv::procedural
