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

// The half-width offset at point i, mitred between its two segments.
Vector2 SideOffset(std::span<const StripPoint> p, std::size_t i) {
    const std::size_t n = p.size();
    Vector2 before = i > 0 ? (p[i].position - p[i - 1].position).Normalized() : Vector2{};
    Vector2 after = i + 1 < n ? (p[i + 1].position - p[i].position).Normalized() : Vector2{};
    if (before == Vector2{}) before = after;
    if (after == Vector2{}) after = before;
    const Vector2 normal = Perpendicular((before + after).Normalized());
    if (normal == Vector2{}) return Perpendicular(before) * (p[i].width * 0.5f);  // a full turn back
    // Longer at sharp joints so both edges stay at half the width; capped to avoid spikes.
    const float cosHalf = std::max(Vector2::Dot(normal, Perpendicular(before)), 0.25f);
    return normal * (p[i].width * 0.5f / cosHalf);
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

}  // namespace

void StripMesh::Add(DrawList& list, const DrawLayer& layer, const Material& material,
                    std::span<const StripPoint> points) {
    if (points.size() < 2) return;
    DrawLayer blended = layer;
    blended.blend = material.blend;
    list.BeginTriangles(blended, material.texture);
    const bool textured = material.texture != 0;
    const float v0 = material.textureOffset.y, v1 = material.textureScale.y + material.textureOffset.y;
    std::array<float, MAX_CUTS + 2> across{};
    const int acrossCount = textured ? Cuts(v0, v1, across) : (across[0] = 0, across[1] = 1, 2);
    std::array<float, MAX_CUTS + 2> along{};

    Vector2 sideA = SideOffset(points, 0);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const StripPoint& a = points[i];
        const StripPoint& b = points[i + 1];
        const Vector2 sideB = SideOffset(points, i + 1);
        // Edge 0 is the left of the direction of travel (v = 0), edge 1 the right.
        const Vector2 a0 = a.position + sideA, a1 = a.position - sideA;
        const Vector2 b0 = b.position + sideB, b1 = b.position - sideB;
        const float ua = a.u * material.textureScale.x + material.textureOffset.x;
        const float ub = b.u * material.textureScale.x + material.textureOffset.x;
        const Color ca = Multiply(a.color, material.color), cb = Multiply(b.color, material.color);
        const int alongCount = textured ? Cuts(ua, ub, along) : (along[0] = 0, along[1] = 1, 2);

        for (int s = 0; s + 1 < alongCount; ++s) {
            const float s0 = along[s], s1 = along[s + 1];
            const float uMid = math::Lerp(ua, ub, (s0 + s1) * 0.5f);
            const float uPeriod = std::floor(uMid);
            for (int w = 0; w + 1 < acrossCount; ++w) {
                const float w0 = across[w], w1 = across[w + 1];
                const float vPeriod = std::floor(math::Lerp(v0, v1, (w0 + w1) * 0.5f));
                auto vertex = [&](float sp, float wp) {
                    const Vector2 start = Vector2::Lerp(a0, a1, wp), end = Vector2::Lerp(b0, b1, wp);
                    DrawVertex v;
                    v.position = Vector2::Lerp(start, end, sp);
                    // Relative to the texture period the piece lies in: 0..1.
                    // Clamped: rounding at a cut can land a hair past 1, and a
                    // backend may refuse a whole mesh for one such coordinate.
                    v.uv = textured ? Vector2{math::Clamp01(math::Lerp(ua, ub, sp) - uPeriod),
                                              math::Clamp01(math::Lerp(v0, v1, wp) - vPeriod)}
                                    : Vector2{0, 0};
                    v.color = Color::Lerp(ca, cb, sp);
                    return v;
                };
                const DrawVertex p00 = vertex(s0, w0), p10 = vertex(s1, w0), p11 = vertex(s1, w1),
                                 p01 = vertex(s0, w1);
                list.AddTriangle(p00, p10, p11);
                list.AddTriangle(p00, p11, p01);
            }
        }
        sideA = sideB;
    }
}

}  // namespace qv
