// The two ships. Each part gets a dark outline under its fill, so parts stay
// apart where they meet and the silhouette reads on any background.
#include "content/procedural/ArtFactory.h"
#include "content/procedural/ArtFrame.h"
#include "content/procedural/Canvas.h"

namespace qv::procedural {
namespace {
// The outline goes down first, so the fill covers whatever part of it falls inside the path. Parts
// also cover one another in call order, which makes the order of calls in both ships their depth
// order.
void Part(Canvas& canvas, const Path& path, const Paint& fill, Color outline, float outlineWidth) {
    canvas.Outline(path, outlineWidth, outline);
    canvas.Fill(path, fill);
}

// The stops run from 0 at `top` to 1 at `bottom`, both in the ship's own coordinates. Callers pass
// the part's own vertical extent, so a part that is reshaped needs its range changed too.
Paint Vertical(const ArtFrame& f, float top, float bottom, std::vector<ColorStop> stops) {
    return Paint::Linear(f.P(0, top), f.P(0, bottom), std::move(stops));
}

Paint Horizontal(const ArtFrame& f, float left, float right, std::vector<ColorStop> stops) {
    return Paint::Linear(f.P(left, 0), f.P(right, 0), std::move(stops));
}
}  // namespace

// The nose is at y = -0.95 and the engines near 0.9, so y grows downwards and the ship points up.
// It is painted from back to front: engine light, tail, wings, cannons, hull, nozzles, canopy and
// tip lights.
Image ArtFactory::PlayerShip(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Color outline = Hex(0x07142B);
    // The base outline width; smaller parts take 0.7 or 0.8 of it so their borders don't swamp
    // them.
    const float line = f.L(0.035f);
    const Color cyan = Hex(0x4FE8FF);

    // Engine light first, so the hull sits on it.
    for (float side : {-1.0f, 1.0f}) {
        c.Glow(f.P(0.075f * side, 0.86f), f.L(0.13f), WithAlpha(cyan, 0.9f), 1.6f);
        // The gradient's centre is a little above the ellipse's. The flame's lower tip, at 0.97,
        // is 0.1 from it and past the 0.09 radius, so the flame has faded to nothing there and
        // shows no hard edge.
        c.Fill(Path::Ellipse(f.P(0.075f * side, 0.9f), f.L(0.035f), f.L(0.07f)),
               Paint::Radial(f.P(0.075f * side, 0.87f), f.L(0.09f), {{0, Color::White()}, {0.5f, cyan}, {1, WithAlpha(cyan, 0)}}),
               BlendMode::Add);
    }

    Part(c, f.Pair({{0.1f, 0.42f}, {0.3f, 0.68f}, {0.32f, 0.86f}, {0.2f, 0.84f}, {0.08f, 0.74f}}),
         Vertical(f, 0.42f, 0.86f, {{0, Hex(0x2460B8)}, {1, Hex(0x0F2D63)}}), outline, line);

    // Points are given for the right wing. The root edge at x = 0.1 lies inside the hull, which is
    // about 0.15 or more wide on that side, so the hull painted later hides the joint.
    const Path wings = f.Pair({{0.1f, -0.2f}, {0.3f, -0.02f}, {0.84f, 0.34f}, {0.92f, 0.5f}, {0.88f, 0.6f},
                               {0.6f, 0.56f}, {0.32f, 0.5f}, {0.1f, 0.52f}});
    Part(c, wings, Vertical(f, -0.2f, 0.6f, {{0, Hex(0x4A92F0)}, {0.55f, Hex(0x2A65C8)}, {1, Hex(0x143A82)}}), outline,
         line);
    // The partly transparent fill lets the wing's gradient show through the panel.
    c.Fill(f.Pair({{0.34f, 0.22f}, {0.72f, 0.43f}, {0.38f, 0.45f}}), Hex(0x123472, 0.7f));
    for (float side : {-1.0f, 1.0f}) {
        // Follows the wing's leading edge just inside it: at x = 0.8 the edge is at about y = 0.31
        // and the stripe at 0.33.
        c.Stroke({f.P(0.2f * side, -0.06f), f.P(0.8f * side, 0.33f)}, f.L(0.035f), Hex(0x6FF3FF));
    }

    // Wingtip cannons.
    for (float side : {-1.0f, 1.0f}) {
        const Path barrel = Path::Capsule(f.P(0.8f * side, 0.02f), f.P(0.8f * side, 0.42f), f.L(0.04f));
        Part(c, barrel, Horizontal(f, 0.76f * side, 0.84f * side, {{0, Hex(0xE3F0FF)}, {1, Hex(0x6C8DB8)}}), outline,
             line * 0.8f);
        c.Glow(f.P(0.8f * side, 0.0f), f.L(0.09f), cyan, 2.0f);
    }

    // One half of the outline, from nose to tail; its first and last points sit on x = 0, where
    // the two halves meet. The gradient spans the widest point, 0.18 to either side, and lights
    // the hull from the left instead of mirroring.
    Part(c,
         f.Symmetric({{0, -0.95f}, {0.05f, -0.86f}, {0.1f, -0.62f}, {0.14f, -0.3f}, {0.17f, 0.1f}, {0.18f, 0.45f},
                      {0.15f, 0.7f}, {0.1f, 0.82f}, {0, 0.84f}}),
         Horizontal(f, -0.18f, 0.18f, {{0, Hex(0xF2F8FF)}, {0.45f, Hex(0xB9D3F5)}, {1, Hex(0x3F6FB8)}}), outline, line);
    c.Stroke({f.P(0, -0.1f), f.P(0, 0.66f)}, f.L(0.018f), Hex(0x6F95CC));
    // Centred on x = 0.075, the same as the engine flames, and reaching below the hull's end at
    // 0.84. Move nozzles and flames together.
    Part(c, f.Pair({{0.035f, 0.74f}, {0.115f, 0.74f}, {0.115f, 0.87f}, {0.035f, 0.87f}}), Hex(0x2A3B55), outline,
         line * 0.7f);

    const Path canopy = Path::Ellipse(f.P(0, -0.4f), f.L(0.075f), f.L(0.2f));
    // The highlight sits up and left of the canopy's centre. The bottom edge is about 0.28 from
    // it, beyond the 0.24 radius, so it takes the darkest stop.
    Part(c, canopy,
         Paint::Radial(f.P(-0.02f, -0.48f), f.L(0.24f), {{0, Hex(0xDDFCFF)}, {0.35f, Hex(0x3FD0FF)}, {1, Hex(0x0A2F6B)}}),
         outline, line * 0.8f);
    c.Fill(Path::Ellipse(f.P(-0.025f, -0.49f), f.L(0.018f), f.L(0.06f)), Hex(0xFFFFFF, 0.75f));

    for (float side : {-1.0f, 1.0f}) c.Glow(f.P(0.9f * side, 0.55f), f.L(0.07f), cyan, 1.5f);
    return c.ToImage();
}

// Built like the player's ship but pointing down, with warm colours. The core comes last because
// it has to lie on top of the finished hull.
Image ArtFactory::EnemyShip(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Color outline = Hex(0x1E0404);
    const float line = f.L(0.035f);
    const Color orange = Hex(0xFF7A1A);

    // Exhaust at the back (the top: enemies fly down the screen).
    for (float side : {-1.0f, 1.0f}) c.Glow(f.P(0.14f * side, -0.74f), f.L(0.22f), WithAlpha(orange, 0.9f), 1.6f);

    const Path wings = f.Pair({{0.24f, -0.42f}, {0.62f, -0.72f}, {0.9f, -0.7f}, {0.94f, -0.5f}, {0.8f, -0.16f},
                               {0.56f, 0.1f}, {0.3f, 0.16f}});
    Part(c, wings, Vertical(f, -0.72f, 0.16f, {{0, Hex(0x5A0E0E)}, {0.6f, Hex(0x9A2316)}, {1, Hex(0xC23A1E)}}), outline,
         line);
    // Overlaps the wing's outer end, so it must come after the wing.
    Part(c, f.Pair({{0.8f, -0.2f}, {0.92f, -0.46f}, {0.97f, 0.0f}, {0.9f, 0.44f}}),
         Vertical(f, -0.46f, 0.44f, {{0, Hex(0xB8361A)}, {1, Hex(0xFF8A2A)}}), outline, line * 0.8f);
    for (float side : {-1.0f, 1.0f}) {
        c.Stroke({f.P(0.4f * side, -0.36f), f.P(0.82f * side, -0.6f)}, f.L(0.03f), Hex(0xFF9A3C));
    }

    // Wing guns point at the player.
    for (float side : {-1.0f, 1.0f}) {
        const Path barrel = Path::Capsule(f.P(0.6f * side, -0.05f), f.P(0.6f * side, 0.42f), f.L(0.045f));
        Part(c, barrel, Horizontal(f, 0.55f * side, 0.65f * side, {{0, Hex(0xA88A80)}, {1, Hex(0x4A2A26)}}), outline,
             line * 0.8f);
        c.Glow(f.P(0.6f * side, 0.46f), f.L(0.1f), orange, 2.0f);
    }

    // These prongs start at y = 0.4, inside the hull, and reach 0.96, past its tip at 0.7. Drawing
    // them before the hull hides their roots.
    Part(c, f.Pair({{0.12f, 0.4f}, {0.28f, 0.48f}, {0.26f, 0.9f}, {0.18f, 0.96f}, {0.14f, 0.66f}}),
         Vertical(f, 0.4f, 0.96f, {{0, Hex(0xC2401A)}, {1, Hex(0xFF9A3A)}}), outline, line);

    Part(c,
         f.Symmetric({{0, -0.78f}, {0.16f, -0.76f}, {0.3f, -0.52f}, {0.34f, -0.18f}, {0.3f, 0.2f}, {0.2f, 0.5f},
                      {0.1f, 0.66f}, {0, 0.7f}}),
         Horizontal(f, -0.34f, 0.34f, {{0, Hex(0xE8623E)}, {0.5f, Hex(0xB22A1C)}, {1, Hex(0x5E1010)}}), outline, line);
    for (float side : {-1.0f, 1.0f}) {
        c.Stroke({f.P(0.12f * side, -0.62f), f.P(0.24f * side, -0.34f)}, f.L(0.03f), Hex(0xFF9A3C));
        c.Stroke({f.P(0.24f * side, 0.16f), f.P(0.14f * side, 0.44f)}, f.L(0.03f), Hex(0x7A1410));
    }

    // The glowing core, the ship's eye.
    c.Fill(Path::Ring(f.P(0, -0.08f), f.L(0.2f), f.L(0.15f)), Hex(0x3A0808));
    // Between ring and disc: the glow tints the dark socket, and the disc then covers its middle.
    // The disc's radius of 0.15 equals the ring's inner radius, so no gap shows.
    c.Glow(f.P(0, -0.08f), f.L(0.34f), WithAlpha(orange, 0.8f), 2.2f);
    c.Fill(Path::Circle(f.P(0, -0.08f), f.L(0.15f)),
           Paint::Radial(f.P(-0.03f, -0.12f), f.L(0.17f),
                         {{0, Hex(0xFFFBD0)}, {0.4f, Hex(0xFFD23F)}, {0.8f, Hex(0xFF6A00)}, {1, Hex(0x8A1A00)}}));
    c.Fill(Path::Ellipse(f.P(0, 0.42f), f.L(0.08f), f.L(0.03f)), Hex(0xFFD23F));
    c.Glow(f.P(0, 0.42f), f.L(0.14f), f.L(0.07f), Hex(0xFFB03A), 1.8f);
    return c.ToImage();
}

}  // namespace qv::procedural
