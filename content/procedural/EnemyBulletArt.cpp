/*
 * Paints a bullet picture from a row of a constant table. The type number is clamped to a row,
 * whose size sets the canvas and whose shape picks the recipe; the size queries use the same
 * lookup, so they agree with the painted picture. Each recipe works from the back forward: an
 * additive glow, a dark rim, then a smaller bright body, all measured in shares of the row's width
 * and height.
 */
#include "content/procedural/EnemyBulletArt.h"

#include <cmath>
#include <cstdint>

#include "content/procedural/Canvas.h"

namespace qv::procedural {

namespace {

enum class Shape { Orb, Rice, Needle, Ring, Star, Bolt };

// The table fills these fields by position, so a changed order here changes the meaning of each
// row. Sizes are in pixels.
struct Look {
    Shape shape;
    int width, height;
    std::uint32_t glow, body, rim;
};

// Index 0 is EB_1.
constexpr Look LOOKS[EnemyBulletArt::COUNT] = {
    {Shape::Orb, 32, 32, 0xFF6A1A, 0xFF8A2A, 0x7A1A08},     // small orange orb
    {Shape::Orb, 36, 36, 0xFF2A3A, 0xFF4050, 0x6A0814},     // red orb
    {Shape::Orb, 36, 36, 0xFF3AC8, 0xFF5AD8, 0x66104E},     // pink orb
    {Shape::Orb, 28, 28, 0xFFC81A, 0xFFD84A, 0x6A4A06},     // small gold orb
    {Shape::Rice, 22, 38, 0xFF7A1A, 0xFF9A3A, 0x6A2A06},    // orange grain
    {Shape::Needle, 18, 42, 0xFF3AA0, 0xFF70C0, 0x5A0838},  // pink needle
    {Shape::Ring, 40, 40, 0xFF3A2A, 0xFF5A3A, 0x5A0A06},    // red ring
    {Shape::Star, 40, 40, 0xB04AFF, 0xC87AFF, 0x3A0A6A},    // violet star
    {Shape::Orb, 56, 56, 0xFF1A3A, 0xE02040, 0x50040E},     // big crimson ball (bosses)
    {Shape::Orb, 36, 36, 0xC8FF2A, 0xD8FF5A, 0x3A5A06},     // acid lime orb
    {Shape::Ring, 48, 48, 0xC83AFF, 0xD85AFF, 0x40086A},    // big violet ring
    {Shape::Bolt, 16, 48, 0xFFA01A, 0xFFC04A, 0x6A3A06},    // amber bolt
};

// Out-of-range numbers fall to the nearest end: 0 or less gives EB_1, 13 or more gives EB_12, so
// the index stays within 0 to 11.
const Look& LookOf(int typeIndex) {
    const int i =
        typeIndex < 1 ? 0 : (typeIndex > EnemyBulletArt::COUNT ? EnemyBulletArt::COUNT - 1 : typeIndex - 1);
    return LOOKS[i];
}

// A bright core fading into the body colour, over a dark rim that keeps the
// edge visible on light parts of the background.
Paint Core(Vector2 centre, float radius, Color body) {
    return Paint::Radial(centre, radius,
                         {{0, Color::White()}, {0.4f, Hex(0xFFF4D0)}, {0.8f, body}, {1, body}});
}

}  // namespace

int EnemyBulletArt::PictureWidth(int typeIndex) {
    return LookOf(typeIndex).width;
}
int EnemyBulletArt::PictureHeight(int typeIndex) {
    return LookOf(typeIndex).height;
}

// Inside this member a plain Paint names the function. Paint::Radial and Paint::Linear still reach
// the paint type, because functions are ignored when a name before :: is looked up.
Image EnemyBulletArt::Paint(int typeIndex) {
    const Look& look = LookOf(typeIndex);
    Canvas c(look.width, look.height);
    const float w = static_cast<float>(look.width), h = static_cast<float>(look.height);
    const Vector2 centre{w * 0.5f, h * 0.5f};
    const Color glow = Hex(look.glow, 0.85f), body = Hex(look.body), rim = Hex(look.rim, 0.95f);
    // There is no default case: a new Shape needs its own branch here, or its picture gets no
    // layers.
    switch (look.shape) {
        case Shape::Orb: {
            const float r = w * 0.3f;
            c.Glow(centre, w * 0.5f, glow, 1.5f);
            c.Fill(Path::Circle(centre, r + w * 0.05f), rim);
            c.Fill(Path::Circle(centre, r),
                   Core({centre.x - r * 0.15f, centre.y - r * 0.15f}, r * 1.1f, body));
            break;
        }
        case Shape::Rice: {
            c.Glow(centre, w * 0.5f, h * 0.5f, glow, 1.6f);
            c.Fill(Path::Ellipse(centre, w * 0.3f, h * 0.38f), rim);
            c.Fill(Path::Ellipse(centre, w * 0.22f, h * 0.32f),
                   Paint::Radial(centre, w * 0.24f, {{0, Color::White()}, {0.5f, Hex(0xFFF0C0)}, {1, body}},
                                 h * 0.34f));
            break;
        }
        case Shape::Needle: {
            // Tip at the top of the picture: the flight direction.
            c.Glow(centre, w * 0.5f, h * 0.5f, glow, 1.7f);
            const Path::Contour outline = {
                {centre.x, h * 0.06f}, {w * 0.82f, h * 0.62f}, {centre.x, h * 0.94f}, {w * 0.18f, h * 0.62f}};
            c.Fill(Path::Polygon(outline), rim);
            const Path::Contour inner = {
                {centre.x, h * 0.14f}, {w * 0.68f, h * 0.6f}, {centre.x, h * 0.84f}, {w * 0.32f, h * 0.6f}};
            c.Fill(Path::Polygon(inner), Paint::Linear({0, h * 0.14f}, {0, h * 0.84f}, Color::White(), body));
            break;
        }
        case Shape::Ring: {
            const float r = w * 0.34f;
            c.Glow(centre, w * 0.5f, glow, 1.4f);
            // For a 40-pixel ring r is 13.6: the rim spans radius 6.1 to 15.6 and the body 7.5 to
            // 13.6, so dark shows on both edges of the band.
            c.Fill(Path::Ring(centre, r + w * 0.05f, r * 0.45f), rim);
            c.Fill(Path::Ring(centre, r, r * 0.55f), body);
            c.Fill(Path::Circle(centre, r * 0.3f), Core(centre, r * 0.3f, body));
            break;
        }
        case Shape::Star: {
            c.Glow(centre, w * 0.5f, glow, 1.5f);
            Path::Contour star;
            for (int k = 0; k < 8; ++k) {
                // Even k are tips and odd k are notches; at 40 pixels the radii are 16.8 and 8. k
                // = 0 points straight up, since y grows downward.
                const float radius = (k % 2 == 0 ? 0.42f : 0.2f) * w;
                const float a = static_cast<float>(k) * math::PI / 4.0f;
                star.push_back({centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)});
            }
            c.Fill(Path::Polygon(star), rim);
            // Scaling by 0.75 pulls the points towards (0, 0), so a quarter of the centre is added
            // back: 20 * 0.75 + 20 * 0.25 = 20 keeps the star centred.
            c.Fill(Path::Polygon(star).Transformed({0.75f, 0.75f}, {centre.x * 0.25f, centre.y * 0.25f}),
                   Core(centre, w * 0.3f, body));
            break;
        }
        case Shape::Bolt: {
            c.Glow(centre, w * 0.5f, h * 0.5f, glow, 1.6f);
            c.Fill(Path::Capsule({centre.x, h * 0.14f}, {centre.x, h * 0.86f}, w * 0.3f), rim);
            // The gradient spans the same 0.18 to 0.82 of the height as the capsule's axis, with
            // the white end at the top, which leads in flight.
            c.Fill(Path::Capsule({centre.x, h * 0.18f}, {centre.x, h * 0.82f}, w * 0.2f),
                   Paint::Linear({0, h * 0.18f}, {0, h * 0.82f}, Color::White(), body));
            break;
        }
    }
    return c.ToImage();
}

}  // namespace qv::procedural
