#pragma once
// A vertex colour as the backends take it: 8 bits a channel, rounded
// exactly as a float colour is when it is handed to SDL, so packing it when
// the vertex is written changes no pixel. A vertex is 20 bytes instead of 32,
// and a frame of thousands of quads writes that much less.
//
// Kept apart from the draw list, and inline: particle systems pack a colour
// per particle as they place them, and an out-of-line call cost more than
// the packing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Math.h"

namespace qv {

#if defined(__SSE2__)
// PackedColor::Channel() for four values at once, one per 32-bit lane: max
// before min sends a NaN to 0. Rounded half away from zero without leaving
// float: below 256 a value's part past its whole number is exact in float,
// so whole + (part >= 0.5) is what adding the half in double and cutting
// gives. The particles pack their colours over life with it too.
inline __m128i PackedChannels(__m128 v) {
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    v = _mm_mul_ps(v, _mm_set1_ps(255.0f));
    const __m128i whole = _mm_cvttps_epi32(v);
    const __m128 part = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
    return _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(part, _mm_set1_ps(0.5f))));  // true is -1
}
#endif

struct PackedColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr PackedColor() = default;
    constexpr PackedColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    PackedColor(const Color& c);  // NOLINT: every float colour packs, as vertices are written

    // round(clamp01(v) * 255), halves away from zero, as std::lround does; a
    // NaN packs to 0 as lround's did. The half is added in double, where the
    // sum is exact, so no float rounding can carry a value over a half.
    static std::uint8_t Channel(float v) {
        const float scaled = math::Clamp01(v) * 255.0f;
        if (!(scaled >= 0)) return 0;
        return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const PackedColor&) const = default;
};

inline PackedColor::PackedColor(const Color& c) {
#if defined(__SSE2__)
    // Channel() for all four at once. Set from the four channels, not loaded as one block: a
    // colour just worked out sits in registers, and storing it to load it
    // whole stalls on the store (a stall that cost more than the packing).
    const __m128i words = _mm_packs_epi32(PackedChannels(_mm_setr_ps(c.r, c.g, c.b, c.a)), _mm_setzero_si128());
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, _mm_setzero_si128()));
    std::memcpy(&r, &bytes, 4);
    static_assert(offsetof(PackedColor, a) == 3);
#else
    r = Channel(c.r), g = Channel(c.g), b = Channel(c.b), a = Channel(c.a);
#endif
}

}  // namespace qv
