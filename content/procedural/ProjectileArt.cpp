// Bullets: a white-hot core inside a coloured glow, so they stay the
// brightest things on screen whatever they fly over.
#include "content/procedural/ArtFactory.h"
#include "content/procedural/Canvas.h"

namespace qv::procedural {

// The layers go from widest to narrowest, ending in a small glow near the top.
Image ArtFactory::PlayerBullet(int width, int height) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Vector2 centre{w * 0.5f, h * 0.5f};
    const Color cyan = Hex(0x3FD8FF);
    c.Glow(centre, w * 0.5f, h * 0.5f, WithAlpha(cyan, 0.85f), 1.6f);
    const float r = w * 0.2f;
    // The round ends reach r beyond the two points. Both gradient points share y = 0, so the
    // colour changes only across the width, with white along the middle.
    c.Fill(Path::Capsule({centre.x, h * 0.2f}, {centre.x, h * 0.8f}, r),
           Paint::Linear({centre.x - r, 0}, {centre.x + r, 0},
                         {{0, Hex(0x4FE8FF)}, {0.5f, Color::White()}, {1, Hex(0x4FE8FF)}}));
    c.Fill(Path::Capsule({centre.x, h * 0.24f}, {centre.x, h * 0.7f}, w * 0.08f), Color::White());
    c.Glow({centre.x, h * 0.26f}, w * 0.3f, Hex(0xE8FFFF, 0.8f), 2.0f);
    return c.ToImage();
}

Image ArtFactory::EnemyBullet(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Vector2 centre{s * 0.5f, s * 0.5f};
    c.Glow(centre, s * 0.5f, Hex(0xFF6A1A, 0.9f), 1.5f);
    // This disc is wider than the one after it, so it stays visible as a darker rim.
    c.Fill(Path::Circle(centre, s * 0.3f), Hex(0xE0301A, 0.9f));
    // The gradient's centre lies up and to the left of the disc's. The lower right edge, about
    // 0.31 s away, is past the 0.27 s radius and takes the last colour.
    c.Fill(Path::Circle(centre, s * 0.25f),
           Paint::Radial({centre.x - s * 0.04f, centre.y - s * 0.04f}, s * 0.27f,
                         {{0, Color::White()}, {0.45f, Hex(0xFFE066)}, {0.85f, Hex(0xFF7A1A)}, {1, Hex(0xFF4A1A)}}));
    c.Glow({centre.x - s * 0.05f, centre.y - s * 0.06f}, s * 0.12f, Hex(0xFFFFFF, 0.7f), 2.0f);
    return c.ToImage();
}

}  // namespace qv::procedural
