/*
 * Builds a line's strip in two passes over a reused buffer: the first places the points and sums
 * the distance walked, the second needs that total to blend width and colour.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace qv {

void LineRenderer::SetPositionCount(int count) {
    positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return positions[index];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("[LineRenderer] Position index out of range");
        return;
    }
    positions[index] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> values) {
    positions.assign(values.begin(), values.end());
}

void LineRenderer::SubmitDraws(DrawList& list) {
    if (positions.size() < 2) return;
    scratch.clear();
    float length = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Length is measured after the transform and without z, so depth adds nothing to it.
        const Vector2 p = useWorldSpace ? positions[i].XY() : transform().TransformPoint(positions[i]).XY();
        if (i > 0) length += Vector2::Distance(scratch.back().position, p);
        scratch.push_back({p, 0, Color::White(), length});
    }
    for (StripPoint& p : scratch) {
        // Points at distances 0, 3 and 4 get t = 0, 0.75 and 1; if all coincide, t stays 0 rather
        // than dividing by zero.
        const float t = length > 0 ? p.u / length : 0;
        p.width = math::Lerp(startWidth, endWidth, t) * widthMultiplier;
        p.color = Color::Lerp(startColor, endColor, t);
        // Tile keeps the distance itself in u.
        if (textureMode == LineTextureMode::Stretch) p.u = t;
    }
    StripMesh::Add(list, Layer(), material, scratch);
}

}  // namespace qv
