// The scrolling background: dark space with faint nebulae and stars. Every
// ingredient repeats over the picture's height (the noise over whole
// periods, the stars drawn again across the top and bottom edges), so the
// strip scrolls forever without a seam. It repeats across its width too.
#include <cmath>
#include <vector>

#include "content/procedural/ArtFactory.h"
#include "content/procedural/Canvas.h"
#include "content/procedural/Noise.h"
#include "engine/core/Random.h"

namespace qv::procedural {
namespace {
constexpr std::uint64_t NEBULA_SEED = 0x0B1A5E;
constexpr std::uint64_t DUST_SEED = 0xD057;
constexpr std::uint64_t STAR_SEED = 0x57A125;
constexpr int NOISE_STEP = 4;

float SmoothStep(float edge0, float edge1, float x) {
    const float t = math::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Draws `draw(offset)` at every copy of a shape near an edge of a tiling picture.
template <typename Draw>
void Wrapped(float width, float height, Vector2 at, float reach, Draw&& draw) {
    for (float dy : {-height, 0.0f, height}) {
        for (float dx : {-width, 0.0f, width}) {
            const Vector2 p{at.x + dx, at.y + dy};
            if (p.x + reach < 0 || p.y + reach < 0 || p.x - reach > width || p.y - reach > height) continue;
            draw(p);
        }
    }
}
}  // namespace

Image ArtFactory::BackgroundStrip(int width, int height) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const TileableNoise nebula(NEBULA_SEED, 3, 6);
    const TileableNoise dust(DUST_SEED, 8, 16);
    // The clouds are soft, so their noise is sampled every NOISE_STEP pixels
    // and blended between; the grid wraps, so the tiling survives.
    const int gw = (width + NOISE_STEP - 1) / NOISE_STEP, gh = (height + NOISE_STEP - 1) / NOISE_STEP;
    std::vector<Rgba> clouds(static_cast<std::size_t>(gw) * gh);
    const Rgba violet = Premultiply(Hex(0x3A1A6A)), teal = Premultiply(Hex(0x0E4F66));
    for (int gy = 0; gy < gh; ++gy) {
        const float v = static_cast<float>(gy) / gh;
        for (int gx = 0; gx < gw; ++gx) {
            const float u = static_cast<float>(gx) / gw;
            const float n1 = nebula.Fractal(u * 3, v * 6, 5);
            const float n2 = nebula.Fractal(u * 3 + 1.5f, v * 6 + 3.0f, 5);
            const float fine = dust.Fractal(u * 8, v * 16, 3);
            clouds[static_cast<std::size_t>(gy) * gw + gx] =
                violet * (0.5f * SmoothStep(0.5f, 0.8f, n1) * (0.6f + 0.4f * fine)) +
                teal * (0.45f * SmoothStep(0.55f, 0.85f, n2) * (0.5f + 0.5f * fine));
        }
    }
    auto cloud = [&](int gx, int gy) { return clouds[static_cast<std::size_t>(gy % gh) * gw + gx % gw]; };
    const Rgba deep = Premultiply(Hex(0x03050D)), lighter = Premultiply(Hex(0x0A1030));
    for (int y = 0; y < height; ++y) {
        // Grid cells span the picture exactly, so sample positions are scaled by the grid size.
        const float fy = static_cast<float>(y) * gh / h;
        const int gy = static_cast<int>(fy);
        const float ty = fy - gy;
        const float swell = 0.5f + 0.5f * std::cos(2 * math::PI * (y + 0.5f) / h);
        const Rgba base = Rgba::Lerp(deep, lighter, 0.35f + 0.35f * swell);
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) * gw / w;
            const int gx = static_cast<int>(fx);
            const float tx = fx - gx;
            const Rgba top = Rgba::Lerp(cloud(gx, gy), cloud(gx + 1, gy), tx);
            const Rgba bottom = Rgba::Lerp(cloud(gx, gy + 1), cloud(gx + 1, gy + 1), tx);
            Rgba colour = base + Rgba::Lerp(top, bottom, ty);
            colour.a = 1.0f;
            c.At(x, y) = colour;
        }
    }

    RandomStream random(STAR_SEED);
    const Color tints[] = {Color::White(), Hex(0xBFD8FF), Hex(0xFFF1C8), Hex(0xD8E4FF)};
    const int faint = width * height / 700;
    for (int i = 0; i < faint; ++i) {
        const Vector2 at{random.Range(0.0f, w), random.Range(0.0f, h)};
        const float radius = random.Range(0.45f, 1.0f);
        const Color tint = WithAlpha(tints[random.Range(0, 4)], random.Range(0.3f, 0.85f));
        Wrapped(w, h, at, radius + 1, [&](Vector2 p) { c.Fill(Path::Circle(p, radius), tint); });
    }
    const int bright = std::max(1, width * height / 16000);
    for (int i = 0; i < bright; ++i) {
        const Vector2 at{random.Range(0.0f, w), random.Range(0.0f, h)};
        const float radius = random.Range(1.1f, 1.7f);
        const float halo = random.Range(6.0f, 10.0f);
        const float spike = random.Range(7.0f, 13.0f);
        const Color tint = tints[random.Range(0, 4)];
        Wrapped(w, h, at, spike + 1, [&](Vector2 p) {
            c.Glow(p, halo, WithAlpha(tint, 0.35f), 2.2f);
            c.Stroke({{p.x - spike, p.y}, {p.x + spike, p.y}}, 0.7f, WithAlpha(tint, 0.35f), false, BlendMode::Add);
            c.Stroke({{p.x, p.y - spike}, {p.x, p.y + spike}}, 0.7f, WithAlpha(tint, 0.35f), false, BlendMode::Add);
            c.Fill(Path::Circle(p, radius), tint);
        });
    }
    return c.ToImage();
}

}  // namespace qv::procedural
