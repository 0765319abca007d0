#include "engine/particles/ParticleQuads.h"

#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
}  // namespace

std::uint32_t WriteParticleQuads(const ParticleColumns& columns, const ParticleQuadShape& shape, DrawVertex* out) {
    // A copy the vertex stores cannot alias: the column pointers stay in registers.
    const ParticleColumns drawn = columns;
    DrawVertex* v = out;
    // (w, h) = w * (1, aspect) and (left, bottom) = -pivot * (w, h), as AddSprite works them out.
    const __m128 perWidth = _mm_setr_ps(1, shape.aspect, 1, shape.aspect);
    const __m128 towardPivot = _mm_setr_ps(-shape.pivot.x, -shape.pivot.y, -shape.pivot.x, -shape.pivot.y);
    const __m128 uvBottom = _mm_setr_ps(shape.u0, shape.vBottom, shape.u1, shape.vBottom);
    const __m128 uvTop = _mm_setr_ps(shape.u1, shape.vTop, shape.u0, shape.vTop);
    for (int i = 0; i < drawn.count; ++i) {
        const float w = drawn.size[i];
        if (w <= 0) continue;  // not drawn
        const __m128 size = _mm_mul_ps(_mm_set1_ps(w), perWidth);
        const __m128 leftBottom = _mm_mul_ps(towardPivot, size);
        const __m128 rightTop = _mm_add_ps(leftBottom, size);
        // (left, bottom, right, top)
        const __m128 edges = _mm_shuffle_ps(leftBottom, rightTop, _MM_SHUFFLE(1, 0, 1, 0));
        const __m128 at = _mm_setr_ps(drawn.x[i], drawn.y[i], drawn.x[i], drawn.y[i]);
        const PackedColor color = drawn.color[i];
        if (!drawn.turned || drawn.rotation[i] == 0) {
            // (left, bottom, right, bottom) and (right, top, left, top) from the place.
            StorePair(v, _mm_add_ps(at, _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(1, 2, 1, 0))), uvBottom, color);
            StorePair(v + 2, _mm_add_ps(at, _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(3, 0, 3, 2))), uvTop, color);
        } else {
            // Corner k at (x, y) = (X[k], Y[k]) about the pivot, turned:
            // (px + x cos - y sin, py + x sin + y cos), in that order of operations.
            const __m128 x = _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(0, 2, 2, 0));  // left, right, right, left
            const __m128 y = _mm_shuffle_ps(edges, edges, _MM_SHUFFLE(3, 3, 1, 1));  // bottom, bottom, top, top
            const __m128 c = _mm_set1_ps(drawn.cosine[i]), s = _mm_set1_ps(drawn.sine[i]);
            const __m128 px = _mm_set1_ps(drawn.x[i]), py = _mm_set1_ps(drawn.y[i]);
            const __m128 xs = _mm_sub_ps(_mm_add_ps(px, _mm_mul_ps(x, c)), _mm_mul_ps(y, s));
            const __m128 ys = _mm_add_ps(_mm_add_ps(py, _mm_mul_ps(x, s)), _mm_mul_ps(y, c));
            StorePair(v, _mm_unpacklo_ps(xs, ys), uvBottom, color);
            StorePair(v + 2, _mm_unpackhi_ps(xs, ys), uvTop, color);
        }
        v += 4;
    }
    return static_cast<std::uint32_t>((v - out) / 4);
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
        const float left = -shape.pivot.x * w, right = left + w;
        const float bottom = -shape.pivot.y * h, top = bottom + h;
        const float px = drawn.x[i], py = drawn.y[i];
        const PackedColor color = drawn.color[i];
        if (!drawn.turned || drawn.rotation[i] == 0) {
            v[0] = {{px + left, py + bottom}, {u0, vBottom}, color};
            v[1] = {{px + right, py + bottom}, {u1, vBottom}, color};
            v[2] = {{px + right, py + top}, {u1, vTop}, color};
            v[3] = {{px + left, py + top}, {u0, vTop}, color};
        } else {
            const float c = drawn.cosine[i], s = drawn.sine[i];
            v[0] = {{px + left * c - bottom * s, py + left * s + bottom * c}, {u0, vBottom}, color};
            v[1] = {{px + right * c - bottom * s, py + right * s + bottom * c}, {u1, vBottom}, color};
            v[2] = {{px + right * c - top * s, py + right * s + top * c}, {u1, vTop}, color};
            v[3] = {{px + left * c - top * s, py + left * s + top * c}, {u0, vTop}, color};
        }
        v += 4;
    }
    return static_cast<std::uint32_t>((v - out) / 4);
}

#endif

}  // namespace qv
