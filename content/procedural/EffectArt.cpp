// Effects: an explosion puff and a plain glow.
#include <cmath>

#include "content/procedural/ArtFactory.h"
#include "content/procedural/Canvas.h"
#include "content/procedural/Noise.h"
#include "engine/core/Random.h"

namespace qv::procedural {
namespace {
constexpr std::uint64_t EXPLOSION_SEED = 0xE8B105u;
}

Image ArtFactory::ExplosionParticle(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Vector2 centre{s * 0.5f, s * 0.5f};
    // A ragged edge: the radius wanders with noise that goes once round the circle.
    const TileableNoise edge(EXPLOSION_SEED, 7, 1);
    Path::Contour blob;
    const int points = 96;
    for (int i = 0; i < points; ++i) {
        const float turn = static_cast<float>(i) / points;
        // turn * 7 walks the 7 units given to the noise above, so the last point runs on into the
        // first without a step at angle zero. Noise of 0 puts the edge at 0.8 * 0.44 = 0.352 of
        // the size, noise of 1 at 0.44.
        const float radius = s * 0.44f * (0.8f + 0.2f * edge.Fractal(turn * 7, 0.5f, 3));
        const float angle = turn * 2 * math::PI;
        blob.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    c.Glow(centre, s * 0.5f, Hex(0xFF7A1A, 0.55f), 1.4f);
    c.Fill(Path(blob), Paint::Radial(centre, s * 0.44f,
                                     {{0, Hex(0xFFFBE0)},
                                      {0.25f, Hex(0xFFE27A)},
                                      {0.5f, Hex(0xFF9A2A)},
                                      {0.78f, Hex(0xE0401A, 0.85f)},
                                      {1, Hex(0x8A1A0A, 0.0f)}}));
    // Hotter knots inside, so the puff is not a plain disc.
    RandomStream random(EXPLOSION_SEED);
    // The fixed seed repeats the same knots on each call, as long as the draws keep their order:
    // angle, distance, radius. A knot's light reaches at most 0.22 + 0.16 = 0.38 of the size from
    // the centre, so it ends before the picture's edge at 0.5.
    for (int i = 0; i < 5; ++i) {
        const float angle = random.Range(0.0f, 2 * math::PI);
        const float distance = random.Range(0.08f, 0.22f) * s;
        const Vector2 at{centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle)};
        c.Glow(at, random.Range(0.1f, 0.16f) * s, Hex(0xFFD86A, 0.5f), 1.5f);
    }
    return c.ToImage();
}

Image ArtFactory::Glow(int size, Color color) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // With the radius at half the size, the light is gone at the picture's edge; halfway out its
    // strength is (1 - 0.5)^2 = 0.25 of the colour's alpha.
    c.Glow({s * 0.5f, s * 0.5f}, s * 0.5f, color, 2.0f);
    return c.ToImage();
}

}  // namespace qv::procedural
