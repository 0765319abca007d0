#include "engine/render/StripMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {
namespace {

Vector2 Perpendicular(Vector2 d) {
    return {-d.y, d.x};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The unit direction from point i to point i + 1 (zero for coincident points).
Vector2 Direction(std::span<const StripPoint> p, std::size_t i) {
    return (p[i + 1].position - p[i].position).Normalized();
}

// The half-width offset at a point whose segments run along `before` and
// `after` (unit vectors, zero where there is no segment), mitred between them.
// With s = before + after the mitre is perp(s) / |s| scaled by the half width
// over cos(half the turn), and cos(half the turn) is dot(s, before) / |s|: the
// two |s| cancel, so only joints sharp enough for the cap need a square root.
inline Vector2 SideOffset(Vector2 before, Vector2 after, float width) {
    if (before == Vector2{}) before = after;
    if (after == Vector2{}) after = before;
    const Vector2 sum = before + after;
    const float sumSquared = sum.SqrMagnitude();
    if (sumSquared <= 1e-12f) return Perpendicular(before) * (width * 0.5f);  // a full turn back
    const float along = Vector2::Dot(sum, before);  // |s| cos(half the turn)
    // Longer at sharp joints so both edges stay at half the width; capped at
    // four times (cos 0.25) to avoid spikes.
    if (along > 0 && 16 * along * along >= sumSquared) return Perpendicular(sum) * (width * 0.5f / along);
    return Perpendicular(sum) * (width * 0.5f / (0.25f * std::sqrt(sumSquared)));
}

// The parameters (0..1) where a linear coordinate from a to b crosses a whole number.
int Cuts(float a, float b, std::array<float, StripMesh::MAX_CUTS + 2>& out) {
    int n = 0;
    out[n++] = 0;
    if (a != b) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        for (float k = std::floor(lo) + 1; k < hi && n < StripMesh::MAX_CUTS + 1; k += 1) {
            out[n++] = (k - a) / (b - a);
        }
        if (a > b) std::reverse(out.begin() + 1, out.begin() + n);
    }
    out[n++] = 1;
    return n;
}

void Quad(DrawVertex*& out, const DrawVertex& p00, const DrawVertex& p10, const DrawVertex& p11,
          const DrawVertex& p01) {
    out[0] = p00, out[1] = p10, out[2] = p11;
    out[3] = p00, out[4] = p11, out[5] = p01;
    out += 6;
}

// Walks a strip's segments with the side offset at each end (the joint
// between two segments shared by both): visit(a, b, sideA, sideB).
template <typename Visit>
void ForEachSegment(std::span<const StripPoint> points, Visit&& visit) {
    Vector2 after = Direction(points, 0);
    Vector2 sideA = SideOffset({}, after, points[0].width);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const StripPoint& a = points[i];
        const StripPoint& b = points[i + 1];
        const Vector2 before = after;
        after = i + 2 < points.size() ? Direction(points, i + 1) : Vector2{};
        const Vector2 sideB = SideOffset(before, after, b.width);
        visit(a, b, sideA, sideB);
        sideA = sideB;
    }
}

// One strip without a texture: a quad per segment, nothing cut. Each point's
// colour is packed once, for both segments that meet there.
void AddPlain(DrawVertex* out, const Material& material, std::span<const StripPoint> points) {
    PackedColor ca = Multiply(points[0].color, material.color);
    ForEachSegment(points, [&](const StripPoint& a, const StripPoint& b, Vector2 sideA, Vector2 sideB) {
        const PackedColor cb = Multiply(b.color, material.color);
        // Edge 0 is the left of the direction of travel, edge 1 the right.
        Quad(out, {a.position + sideA, {}, ca}, {b.position + sideB, {}, cb}, {b.position - sideB, {}, cb},
             {a.position - sideA, {}, ca});
        ca = cb;
    });
}

float U(const StripPoint& p, const Material& material) {
    return p.u * material.textureScale.x + material.textureOffset.x;
}

}  // namespace

void StripMesh::Add(DrawList& list, const DrawLayer& layer, const Material& material,
                    std::span<const StripPoint> points) {
    if (points.size() < 2) return;
    DrawLayer blended = layer;
    blended.blend = material.blend;
    // The mesh is sized first and written in place: six vertices a piece.
    if (material.texture == 0) {
        const std::uint32_t first = list.AddTriangleMesh(blended, 0, static_cast<std::uint32_t>(points.size() - 1) * 6);
        AddPlain(list.WritableVertices().data() + first, material, points);
        return;
    }
    const float v0 = material.textureOffset.y, v1 = material.textureScale.y + material.textureOffset.y;
    // Not cleared: Cuts writes every entry it counts before any is read (a
    // strip is drawn every frame, and clearing both was a tenth of its cost).
    std::array<float, MAX_CUTS + 2> across;
    std::array<float, MAX_CUTS + 2> along;
    const int acrossCount = Cuts(v0, v1, across);
    std::uint32_t pieces = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        pieces += static_cast<std::uint32_t>(Cuts(U(points[i], material), U(points[i + 1], material), along) - 1);
    }
    pieces *= static_cast<std::uint32_t>(acrossCount - 1);
    const std::uint32_t first = list.AddTriangleMesh(blended, material.texture, pieces * 6);
    DrawVertex* out = list.WritableVertices().data() + first;

    ForEachSegment(points, [&](const StripPoint& a, const StripPoint& b, Vector2 sideA, Vector2 sideB) {
        // Edge 0 is the left of the direction of travel (v = 0), edge 1 the right.
        const Vector2 a0 = a.position + sideA, a1 = a.position - sideA;
        const Vector2 b0 = b.position + sideB, b1 = b.position - sideB;
        const float ua = U(a, material), ub = U(b, material);
        const Color ca = Multiply(a.color, material.color), cb = Multiply(b.color, material.color);
        const int alongCount = Cuts(ua, ub, along);

        for (int s = 0; s + 1 < alongCount; ++s) {
            const float s0 = along[s], s1 = along[s + 1];
            const float uPeriod = std::floor(math::Lerp(ua, ub, (s0 + s1) * 0.5f));
            // The colour runs along the strip only: packed once for every piece across.
            const PackedColor c0 = Color::Lerp(ca, cb, s0), c1 = Color::Lerp(ca, cb, s1);
            for (int w = 0; w + 1 < acrossCount; ++w) {
                const float w0 = across[w], w1 = across[w + 1];
                const float vPeriod = std::floor(math::Lerp(v0, v1, (w0 + w1) * 0.5f));
                auto vertex = [&](float sp, float wp, PackedColor c) {
                    const Vector2 start = Vector2::Lerp(a0, a1, wp), end = Vector2::Lerp(b0, b1, wp);
                    // Relative to the texture period the piece lies in: 0..1.
                    // Clamped: rounding at a cut can land a hair past 1, and a
                    // backend may refuse a whole mesh for one such coordinate.
                    return DrawVertex{Vector2::Lerp(start, end, sp),
                                      {math::Clamp01(math::Lerp(ua, ub, sp) - uPeriod),
                                       math::Clamp01(math::Lerp(v0, v1, wp) - vPeriod)},
                                      c};
                };
                Quad(out, vertex(s0, w0, c0), vertex(s1, w0, c1), vertex(s1, w1, c1), vertex(s0, w1, c0));
            }
        }
    });
}

}  // namespace qv
