#pragma once
// Turns a polyline with a width and colour at every point into triangles, for
// lines and trails. Joints are mitred so neighbouring segments meet without
// gaps. Texture coordinates are transformed by the material's tiling and
// offset and the mesh is cut wherever they cross a whole texture, so every
// triangle samples inside 0..1 and the texture repeats on any backend.
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace qv {

struct StripPoint {
    Vector2 position;
    float width = 0.1f;
    Color color = Color::White();
    float u = 0;  // along the strip, before the material's tiling
};

class StripMesh {
public:
    // A segment is cut into at most this many pieces along and across.
    static constexpr int MAX_CUTS = 64;
    static void Add(DrawList& list, const DrawLayer& layer, const Material& material,
                    std::span<const StripPoint> points);
};

}  // namespace qv
