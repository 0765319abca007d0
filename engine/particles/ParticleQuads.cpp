#include "engine/particles/ParticleQuads.h"

#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/QuadCorners.h"

namespace qv {

#if defined(__SSE2__)
namespace {
static_assert(sizeof(DrawVertex) == 20 && offsetof(DrawVertex, uv) == 8 && offsetof(DrawVertex, color) == 16,
              "a vertex is position and uv (16 bytes) then its colour");

// Two corners (x0, y0, x1, y1) with their uvs (u0, v0, u1, v1).
inline void StorePair(DrawVertex* v, __m128 corners, __m128 uvs, PackedColor color) {
    _mm_storeu_ps(&v[0].position.x, _mm_shuffle_ps(corners, uvs, _MM_SHUFFLE(1, 0, 1, 0)));
    v[0].color = color;
    _mm_storeu_ps(&v[1].position.x, _mm_shuffle_ps(corners, uvs, _MM_SHUFFLE(3, 2, 3, 2)));
    v[1].color = color;
}

// What every quad of a system shares, in registers.
struct QuadConstants {
    __m128 perWidth, towardPivot, uvBottom, uvTop;
};

// One loop for each case, so that a system none of whose particles is turned
// or hidden (the common stream) reads only its places, sizes and colours and
// tests nothing a particle.
template <bool TURNED, bool ALL_SHOWN>
DrawVertex* WriteQuads(const ParticleColumns& drawn, const QuadConstants& k, DrawVertex* v) {
    const int n = drawn.count;
    const float* __restrict size = drawn.size;
    const float* __restrict px = drawn.x;
    const float* __restrict py = drawn.y;
    const PackedColor* __restrict colors = drawn.color;
    const float* __restrict rotation = drawn.rotation;
    const float* __restrict cosine = drawn.cosine;
    const float* __restrict sine = drawn.sine;
    for (int i = 0; i < n; ++i) {
        const float w = size[i];
        if (!ALL_SHOWN && w <= 0) continue;  // not drawn
        // (w, h) = w * (1, aspect) and (left, bottom) = -pivot * (w, h), as AddSprite works them out.
        const __m128 wide = _mm_mul_ps(_mm_set1_ps(w), k.perWidth);
        const __m128 leftBottom = _mm_mul_ps(k.towardPivot, wide);
        const __m128 rightTop = _mm_add_ps(leftBottom, wide);
        // (left, bottom, right, top)
        const __m128 edges = _mm_shuffle_ps(leftBottom, rightTop, _MM_SHUFFLE(1, 0, 1, 0));
        const PackedColor color = colors[i];
        if (!TURNED || rotation[i] == 0) {
            const __m128 at = _mm_setr_ps(px[i], py[i], px[i], py[i]);
            // (left, bottom, right, bottom) and (right, top, left, top) from the place.
            StorePair(v, _mm_add_ps(at, _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(1, 2, 1, 0))), k.uvBottom, color);
            StorePair(v + 2, _mm_add_ps(at, _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(3, 0, 3, 2))), k.uvTop, color);
        } else {
            // Corner k at (x, y) = (X[k], Y[k]) about the pivot, turned:
            // (px + x cos - y sin, py + x sin + y cos), in that order of operations.
            const __m128 x = _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(0, 2, 2, 0));  // left, right, right, left
            const __m128 y = _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(3, 3, 1, 1));  // bottom, bottom, top, top
            const __m128 c = _mm_set1_ps(cosine[i]), s = _mm_set1_ps(sine[i]);
            const __m128 ox = _mm_set1_ps(px[i]), oy = _mm_set1_ps(py[i]);
            const __m128 xs = _mm_sub_ps(_mm_add_ps(ox, _mm_mul_ps(x, c)), _mm_mul_ps(y, s));
            const __m128 ys = _mm_add_ps(_mm_add_ps(oy, _mm_mul_ps(x, s)), _mm_mul_ps(y, c));
            StorePair(v, _mm_unpacklo_ps(xs, ys), k.uvBottom, color);
            StorePair(v + 2, _mm_unpackhi_ps(xs, ys), k.uvTop, color);
        }
        v += 4;
    }
    return v;
}
}  // namespace

std::uint32_t WriteParticleQuads(const ParticleColumns& drawn, const ParticleQuadShape& shape, DrawVertex* out) {
    const QuadConstants k{_mm_setr_ps(1, shape.aspect, 1, shape.aspect),
                          _mm_setr_ps(-shape.pivot.x, -shape.pivot.y, -shape.pivot.x, -shape.pivot.y),
                          _mm_setr_ps(shape.u0, shape.vBottom, shape.u1, shape.vBottom),
                          _mm_setr_ps(shape.u1, shape.vTop, shape.u0, shape.vTop)};
    // Every size passes the drawn test when all are shown (a NaN size is drawn either way).
    const bool allShown = drawn.shown == drawn.count;
    DrawVertex* end = nullptr;
    if (drawn.turned) {
        end = allShown ? WriteQuads<true, true>(drawn, k, out) : WriteQuads<true, false>(drawn, k, out);
    } else {
        end = allShown ? WriteQuads<false, true>(drawn, k, out) : WriteQuads<false, false>(drawn, k, out);
    }
    return static_cast<std::uint32_t>((end - out) / 4);
}

#else

std::uint32_t WriteParticleQuads(const ParticleColumns& columns, const ParticleQuadShape& shape, DrawVertex* out) {
    const ParticleColumns drawn = columns;
    DrawVertex* v = out;
    const float u0 = shape.u0, u1 = shape.u1, vTop = shape.vTop, vBottom = shape.vBottom;
    for (int i = 0; i < drawn.count; ++i) {
        const float w = drawn.size[i];
        if (w <= 0) continue;  // not drawn
        const float h = w * shape.aspect;
        const float left = -shape.pivot.x * w, bottom = -shape.pivot.y * h;
        const QuadBox box{left, left + w, bottom, bottom + h};
        const float px = drawn.x[i], py = drawn.y[i];
        const PackedColor color = drawn.color[i];
        Vector2 corners[4];
        if (!drawn.turned || drawn.rotation[i] == 0) {
            UprightCorners(px, py, box, corners);
        } else {
            TurnedCorners(px, py, box, drawn.cosine[i], drawn.sine[i], corners);
        }
        v[0] = {corners[0], {u0, vBottom}, color};
        v[1] = {corners[1], {u1, vBottom}, color};
        v[2] = {corners[2], {u1, vTop}, color};
        v[3] = {corners[3], {u0, vTop}, color};
        v += 4;
    }
    return static_cast<std::uint32_t>((v - out) / 4);
}

#endif

}  // namespace qv
