#pragma once
// Colour as the procedural painter works with it: floating point and
// premultiplied by alpha, so blending is a sum and edges carry no dark fringe.
// Colours are written as qv::Color (straight alpha) and converted here.
#include <cstdint>

#include "engine/core/Math.h"

namespace qv::procedural {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    static constexpr Rgba Lerp(Rgba x, Rgba y, float t) { return x + (y + x * -1.0f) * t; }
};

constexpr Rgba Premultiply(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// 0xRRGGBB with an alpha, e.g. Hex(0x35E0FF).
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

constexpr Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace qv::procedural
