#include "engine/render/StripMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace qv {
namespace {

// The unit direction from point i to point i + 1 (zero for coincident points).
Vector2 Direction(std::span<const StripPoint> p, std::size_t i) {
    return (p[i + 1].position - p[i].position).Normalized();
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

// How many entries Cuts writes for a to b, without working them out.
int CutCount(float a, float b) {
    int n = 2;
    if (a != b) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        for (float k = std::floor(lo) + 1; k < hi && n < StripMesh::MAX_CUTS + 2; k += 1) ++n;
    }
    return n;
}

void Quad(DrawVertex*& out, const DrawVertex& p00, const DrawVertex& p10, const DrawVertex& p11,
          const DrawVertex& p01) {
    out[0] = p00, out[1] = p10, out[2] = p11;
    out[3] = p00, out[4] = p11, out[5] = p01;
    out += 6;
}

// Visits every point with its side offset (the mitre of the segments that
// meet there, each segment's direction normalised once): visit(i, point, side).
template <typename Visit>
void ForEachSide(std::span<const StripPoint> points, Visit&& visit) {
    Vector2 before, after = Direction(points, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            before = after;
            after = i + 1 < points.size() ? Direction(points, i) : Vector2{};
        }
        visit(i, points[i], StripJoint::Between(before, after).Side(points[i].width));
    }
}

// A Vector2 without its zero initialisers, for scratch rows written before
// they are read (clearing four rows of 66 cost more than filling them).
struct RawPoint {
    float x, y;
    operator Vector2() const { return {x, y}; }  // NOLINT: reads as the Vector2 it holds
    RawPoint& operator=(Vector2 v) {
        x = v.x, y = v.y;
        return *this;
    }
};

float U(const StripPoint& p, const Material& material) {
    return p.u * material.textureScale.x + material.textureOffset.x;
}

}  // namespace

void StripMesh::Add(DrawList& list, const DrawLayer& layer, const Material& material,
                    std::span<const StripPoint> points) {
    if (points.size() < 2) return;
    // The mesh is sized first and written in place: six vertices a piece.
    if (material.texture == 0) {
        // Without a texture nothing is cut: a quad a segment.
        PlainStrip strip(list, layer, material, points.size());
        ForEachSide(points, [&](std::size_t i, const StripPoint& p, Vector2 side) {
            if (i == 0) {
                strip.First(p.position, side, p.color);
            } else {
                strip.Next(p.position, side, p.color);
            }
        });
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
        pieces += static_cast<std::uint32_t>(CutCount(U(points[i], material), U(points[i + 1], material)) - 1);
    }
    pieces *= static_cast<std::uint32_t>(acrossCount - 1);
    DrawLayer blended = layer;
    blended.blend = material.blend;
    const std::uint32_t first = list.AddTriangleMesh(blended, material.texture, pieces * 6);
    DrawVertex* out = list.WritableVertices().data() + first;

    // v is the same in every segment: each piece across, relative to the
    // texture period it lies in (0..1), at its two sides. Clamped: rounding at
    // a cut can land a hair past 1, and a backend may refuse a whole mesh for
    // one such coordinate.
    std::array<float, MAX_CUTS + 1> vStart, vEnd;
    for (int w = 0; w + 1 < acrossCount; ++w) {
        const float w0 = across[w], w1 = across[w + 1];
        const float vPeriod = std::floor(math::Lerp(v0, v1, (w0 + w1) * 0.5f));
        vStart[w] = math::Clamp01(math::Lerp(v0, v1, w0) - vPeriod);
        vEnd[w] = math::Clamp01(math::Lerp(v0, v1, w1) - vPeriod);
    }
    // Along a segment, the lines across it at every cut across (from a's
    // side to b's), and the points on them at the last and the next cut along.
    std::array<RawPoint, MAX_CUTS + 2> fromA, toB, rowA, rowB;

    const StripPoint* previous = nullptr;
    Vector2 previousSide;
    ForEachSide(points, [&](std::size_t, const StripPoint& b, Vector2 sideB) {
        const StripPoint* start = std::exchange(previous, &b);
        const Vector2 sideA = std::exchange(previousSide, sideB);
        if (start == nullptr) return;
        const StripPoint& a = *start;
        // Edge 0 is the left of the direction of travel (v = 0), edge 1 the right.
        const Vector2 a0 = a.position + sideA, a1 = a.position - sideA;
        const Vector2 b0 = b.position + sideB, b1 = b.position - sideB;
        const float ua = U(a, material), ub = U(b, material);
        const Color ca = StripTint(a.color, material.color), cb = StripTint(b.color, material.color);
        const int alongCount = Cuts(ua, ub, along);
        RawPoint* lastRow = rowA.data();
        RawPoint* nextRow = rowB.data();
        for (int w = 0; w < acrossCount; ++w) {
            fromA[w] = Vector2::Lerp(a0, a1, across[w]);
            toB[w] = Vector2::Lerp(b0, b1, across[w]);
            lastRow[w] = Vector2::Lerp(fromA[w], toB[w], along[0]);
        }
        // The colour runs along the strip only: packed once at each cut along.
        PackedColor c0 = Color::Lerp(ca, cb, along[0]);
        for (int s = 0; s + 1 < alongCount; ++s) {
            const float s0 = along[s], s1 = along[s + 1];
            const float uPeriod = std::floor(math::Lerp(ua, ub, (s0 + s1) * 0.5f));
            const float u0 = math::Clamp01(math::Lerp(ua, ub, s0) - uPeriod);
            const float u1 = math::Clamp01(math::Lerp(ua, ub, s1) - uPeriod);
            const PackedColor c1 = Color::Lerp(ca, cb, s1);
            for (int w = 0; w < acrossCount; ++w) nextRow[w] = Vector2::Lerp(fromA[w], toB[w], s1);
            for (int w = 0; w + 1 < acrossCount; ++w) {
                Quad(out, {lastRow[w], {u0, vStart[w]}, c0}, {nextRow[w], {u1, vStart[w]}, c1},
                     {nextRow[w + 1], {u1, vEnd[w]}, c1}, {lastRow[w + 1], {u0, vEnd[w]}, c0});
            }
            std::swap(lastRow, nextRow);
            c0 = c1;
        }
    });
}

PlainStrip::PlainStrip(DrawList& list, const DrawLayer& layer, const Material& material, std::size_t pointCount)
    : tint(material.color), tinted(!(material.color == Color::White())) {
    DrawLayer blended = layer;
    blended.blend = material.blend;
    const auto vertices = static_cast<std::uint32_t>(pointCount > 1 ? (pointCount - 1) * 6 : 0);
    const std::uint32_t first = list.AddTriangleMesh(blended, 0, vertices);  // may move the vertices
    out = list.WritableVertices().data() + first;
}

}  // namespace qv
