/*
 * Paints the gallery's pictures in code and registers them as one sprite atlas plus two textures
 * of their own, the backdrop and the meter. Small painters each fill a Canvas and return an Image;
 * Pieces pairs these with sprite names, and RegisterAtlas packs them, copies them into one sheet
 * and cuts the sprites at the same places. RegisterPictures is the way in and does nothing once
 * the atlas exists. Painters layer from back to front, so the order of their calls decides what
 * covers what.
 */
#include "content/demo/UiGalleryArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "content/demo/UiGalleryStyle.h"
#include "content/procedural/ArtFactory.h"
#include "content/procedural/ArtFrame.h"
#include "content/procedural/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace quelvar::content::gallery {
namespace {

using namespace qv;
using namespace qv::procedural;

constexpr const char* ATLAS_TEXTURE = "UiGalleryAtlas";
// A piece can be at most 1020 wide with its padding on both sides; the packer starts new shelves
// but does not widen the sheet.
constexpr int ATLAS_WIDTH = 1024;
constexpr int ATLAS_PADDING = 2;  // keeps linear filtering from bleeding neighbours in
// Flat panels lose nothing when painted at half size and stretched.
constexpr int CARD_SCALE = 2;

// Sprites are stretched without slicing, so every picture is painted at the
// aspect it is shown at; only then do its corners stay round.
Path RoundedRect(Vector2 min, Vector2 max, float radius) {
    constexpr int STEPS = 12;
    const std::array<Vector2, 4> centres{
        Vector2{max.x - radius, min.y + radius}, Vector2{max.x - radius, max.y - radius},
        Vector2{min.x + radius, max.y - radius}, Vector2{min.x + radius, min.y + radius}};
    Path::Contour points;
    // Each corner sweeps a quarter turn, the first from -90 to 0 degrees round the centre at the
    // largest x and smallest y. One arc ends on the side where the next begins, so the straight
    // edges come from joining the points.
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= STEPS; ++i) {
            const float angle = (-90.0f + 90.0f * corner + 90.0f * i / STEPS) * math::DEG2RAD;
            points.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * radius);
        }
    }
    return Path(std::move(points));
}

// Stops run along y in canvas pixels, so a caller passes the rows between which its colours
// change.
Paint Vertical(float top, float bottom, std::vector<ColorStop> stops) {
    return Paint::Linear({0, top}, {0, bottom}, std::move(stops));
}

Image Card(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height), r = 14;
    Canvas c(width, height);
    const Path body = RoundedRect({1, 1}, {w - 1, h - 1}, r);
    c.Fill(body, Vertical(0, h, {{0, Hex(0x232E62, 0.95f)}, {1, Hex(0x151C40, 0.95f)}}));
    c.Outline(body, 1.5f, Hex(0x41519A, 0.9f));
    // Runs between the rounded corners, so the highlight does not stick out past them.
    c.Stroke({{r, 3}, {w - r, 3}}, 1, Hex(0xFFFFFF, 0.12f));
    return c.ToImage();
}

Image Pill(int width, int height, std::vector<ColorStop> fill, Color rim, float rimWidth, bool gloss) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    // A radius of half the body's height makes both ends semicircles: a 28-pixel pill has a
    // 24-pixel body and a radius of 12.
    const Path body = RoundedRect({2, 2}, {w - 2, h - 2}, (h - 4) * 0.5f);
    c.Fill(body, Paint::Linear({2, 0}, {w - 2, 0}, std::move(fill)));
    if (gloss) c.Fill(RoundedRect({h * 0.3f, 5}, {w - h * 0.3f, h * 0.45f}, h * 0.18f), Hex(0xFFFFFF, 0.22f));
    if (rimWidth > 0) c.Outline(body, rimWidth, rim);
    return c.ToImage();
}

Image Button(int width, int height, Color top, Color bottom, Color rim) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    const Path body = RoundedRect({2, 2}, {w - 2, h - 2}, (h - 4) * 0.5f);
    c.Fill(body, Vertical(2, h - 2, {{0, top}, {1, bottom}}));
    c.Fill(RoundedRect({h * 0.3f, 6}, {w - h * 0.3f, h * 0.42f}, h * 0.16f), Hex(0xFFFFFF, 0.25f));
    c.Outline(body, 3, rim);
    return c.ToImage();
}

Image Frame(int width, int height, float radius, Color top, Color bottom, Color rim, float rimWidth) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    // Set in by the rim's width, which leaves the outline room inside the picture: a field of 440
    // by 76 with a rim of 2 has a body of 436 by 72.
    const Path body = RoundedRect({rimWidth, rimWidth}, {w - rimWidth, h - rimWidth}, radius);
    c.Fill(body, Vertical(0, h, {{0, top}, {1, bottom}}));
    c.Outline(body, rimWidth, rim);
    return c.ToImage();
}

Image Check(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    c.Glow(f.P(0, 0), f.L(0.9f), WithAlpha(MINT, 0.35f));
    c.Stroke(f.Map({{-0.55f, 0.0f}, {-0.15f, 0.4f}, {0.55f, -0.4f}}), f.L(0.26f), MINT);
    return c.ToImage();
}

Image Knob(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    c.Glow(f.P(0, 0), f.L(1), WithAlpha(SKY, 0.5f));
    c.Fill(Path::Circle(f.P(0, 0), f.L(0.7f)),
           Paint::Radial(f.P(-0.2f, -0.3f), f.L(0.9f), Hex(0xFFFFFF), Hex(0xC9D6F5)));
    // The rim goes on after the fill here, so it keeps its full width, unlike the icons' rims
    // below.
    c.Outline(Path::Circle(f.P(0, 0), f.L(0.7f)), f.L(0.12f), SKY);
    return c.ToImage();
}

// Icons: a dark rim under each fill, so they read on light and dark cells alike.
void Shape(Canvas& c, const std::vector<Path>& parts, const Paint& fill, float rim) {
    // All rims come before any fill. The heart is three overlapping parts, and the fills then
    // cover the rims inside it; part by part, dark lines would cross its middle.
    for (const Path& p : parts) c.Outline(p, rim, Hex(0x10122A));
    // One paint in canvas coordinates serves every part, so colours run on across the joins.
    for (const Path& p : parts) c.Fill(p, fill);
}

Image Star(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    Path::Contour points;
    // Points sit 36 degrees apart, tips at 0.88 and notches at 0.4 in turn, starting straight up.
    // The shift of 0.06 centres the star: its tips then reach from -0.82 to 0.77 instead of -0.88
    // to 0.71.
    for (int i = 0; i < 10; ++i) {
        const float angle = (-90.0f + 36.0f * i) * math::DEG2RAD, radius = i % 2 == 0 ? 0.88f : 0.4f;
        points.push_back(f.P(std::cos(angle) * radius, std::sin(angle) * radius + 0.06f));
    }
    c.Glow(f.P(0, 0), f.L(1), WithAlpha(AMBER, 0.3f));
    Shape(c, {Path(points)}, Paint::Radial(f.P(-0.2f, -0.3f), f.L(1.1f), Hex(0xFFF6C8), Hex(0xF29E02)),
          f.L(0.1f));
    return c.ToImage();
}

Image Heart(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const std::vector<Path> parts{Path::Circle(f.P(-0.38f, -0.28f), f.L(0.42f)),
                                  Path::Circle(f.P(0.38f, -0.28f), f.L(0.42f)),
                                  Path::Polygon(f.Map({{-0.78f, -0.12f}, {0.78f, -0.12f}, {0, 0.82f}}))};
    Shape(c, parts, Paint::Radial(f.P(-0.3f, -0.4f), f.L(1.2f), Hex(0xFFB3B3), Hex(0xE23B53)), f.L(0.1f));
    return c.ToImage();
}

Image Coin(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    Shape(c, {Path::Circle(f.P(0, 0), f.L(0.82f))},
          Paint::Radial(f.P(-0.3f, -0.3f), f.L(1.2f), Hex(0xFFF0A8), Hex(0xE39A00)), f.L(0.1f));
    // Ring and bar are see-through and do not touch, so neither darkens the other: the bar's
    // corners lie 0.36 from the centre, inside the ring's inner 0.54.
    c.Fill(Path::Ring(f.P(0, 0), f.L(0.64f), f.L(0.54f)), Hex(0xB36F00, 0.8f));
    c.Fill(Path::Rectangle(f.P(-0.12f, -0.34f), f.P(0.12f, 0.34f)), Hex(0xB36F00, 0.8f));
    return c.ToImage();
}

Image Gem(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Path gem =
        Path::Polygon(f.Map({{-0.5f, -0.7f}, {0.5f, -0.7f}, {0.9f, -0.22f}, {0, 0.88f}, {-0.9f, -0.22f}}));
    Shape(c, {gem}, Vertical(f.P(0, -0.7f).y, f.P(0, 0.88f).y, {{0, Hex(0xA8F4FF)}, {1, Hex(0x1F7FC4)}}),
          f.L(0.1f));
    // Two lighter facets that meet along y = -0.22; sharing that edge keeps them from overlapping.
    c.Fill(Path::Polygon(f.Map({{-0.5f, -0.7f}, {0.5f, -0.7f}, {0.25f, -0.22f}, {-0.25f, -0.22f}})),
           Hex(0xFFFFFF, 0.35f));
    c.Fill(Path::Polygon(f.Map({{-0.25f, -0.22f}, {0.25f, -0.22f}, {0, 0.88f}})), Hex(0xFFFFFF, 0.15f));
    return c.ToImage();
}

Image Shield(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    // Only the right half is listed, top to bottom, with both ends on x = 0 where the halves meet.
    const Path shield =
        f.Symmetric({{0, -0.88f}, {0.72f, -0.62f}, {0.7f, 0.08f}, {0.42f, 0.55f}, {0, 0.88f}});
    Shape(c, {shield}, Vertical(f.P(0, -0.88f).y, f.P(0, 0.88f).y, {{0, Hex(0x9CF6D5)}, {1, Hex(0x049C74)}}),
          f.L(0.1f));
    c.Fill(f.Symmetric({{0, -0.62f}, {0.22f, -0.52f}, {0.2f, 0.2f}, {0, 0.5f}}), Hex(0xFFFFFF, 0.3f));
    return c.ToImage();
}

Image Bolt(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Path bolt = Path::Polygon(f.Map({{0.18f, -0.92f},
                                           {-0.56f, 0.1f},
                                           {-0.06f, 0.1f},
                                           {-0.22f, 0.92f},
                                           {0.56f, -0.16f},
                                           {0.06f, -0.16f}}));
    c.Glow(f.P(0, 0), f.L(1), WithAlpha(LILAC, 0.35f));
    Shape(c, {bolt}, Vertical(f.P(0, -0.92f).y, f.P(0, 0.92f).y, {{0, Hex(0xF3E8FF)}, {1, Hex(0x8A5CE6)}}),
          f.L(0.1f));
    return c.ToImage();
}

// A deep blue sky with two soft lights and scattered stars, painted small
// and stretched over the whole screen.
Image Backdrop(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    c.FillAll(Vertical(0, h, {{0, Hex(0x0A0F2C)}, {0.55f, Hex(0x101743)}, {1, Hex(0x1B1240)}}));
    c.Glow({w * 0.15f, h * 0.12f}, w * 0.75f, WithAlpha(SKY, 0.16f), 1.6f);
    c.Glow({w * 0.9f, h * 0.85f}, w * 0.85f, WithAlpha(LILAC, 0.14f), 1.6f);
    std::uint32_t seed = 0x9E3779B9u;  // fixed, so every run paints the same sky
    const auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on; signed overflow
        // would be undefined.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 110; ++i) {
        // Braces evaluate left to right, so x takes the first draw and y the second. Each star
        // uses four draws, the others being radius and alpha; adding one changes every star after
        // it.
        const Vector2 at{next() * w, next() * h};
        const float radius = 0.4f + next() * 0.8f;
        c.Fill(Path::Circle(at, radius), Hex(0xFFFFFF, 0.3f + next() * 0.6f));
    }
    return c.ToImage();
}

Image Meter(int width, int height) {
    return Pill(width, height, {{0, CORAL}, {0.3f, AMBER}, {0.55f, MINT}, {0.8f, SKY}, {1, LILAC}},
                Hex(0x10122A), 2, true);
}

struct Piece {
    std::string name;
    Image image;
};

std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    for (CardSize size : CARD_SIZES)
        pieces.push_back({CardSprite(size), Card(size.width / CARD_SCALE, size.height / CARD_SCALE)});
    pieces.push_back({"Button", Button(240, 88, Hex(0x7FE9FF), Hex(0x2C8BD8), Hex(0x0E3A66))});
    pieces.push_back({"ButtonQuiet", Button(200, 60, Hex(0xD9E1F5), Hex(0x8C99B8), Hex(0x2A3352))});
    pieces.push_back({"Box", Frame(56, 56, 12, Hex(0x121A3F), Hex(0x0C1230), SKY, 3)});
    pieces.push_back({"Check", Check(56)});
    pieces.push_back(
        {"Track", Pill(440, 28, {{0, Hex(0x0B1029)}, {1, Hex(0x0B1029)}}, Hex(0x34417E), 1.5f, false)});
    pieces.push_back(
        {"BarFill", Pill(440, 28, {{0, CORAL}, {0.5f, AMBER}, {1, MINT}}, Hex(0x10122A), 0, true)});
    pieces.push_back(
        {"SliderTrack", Pill(440, 16, {{0, Hex(0x0B1029)}, {1, Hex(0x0B1029)}}, Hex(0x34417E), 1.5f, false)});
    pieces.push_back({"SliderFill", Pill(440, 16, {{0, SKY}, {1, LILAC}}, Hex(0x10122A), 0, false)});
    pieces.push_back({"Knob", Knob(52)});
    pieces.push_back({"Field", Frame(440, 76, 16, Hex(0x0D1333), Hex(0x090E28), LILAC, 2)});
    pieces.push_back({"Cell", Frame(68, 68, 8, Hex(0x2A3774), Hex(0x1B2452), Hex(0x45559E), 1)});
    // White, so each row tints its own stripe.
    pieces.push_back({"Stripe", Frame(225, 26, 8, Color::White(), Color::White(), Color::White(), 0.5f)});
    pieces.push_back({"Star", Star(80)});
    pieces.push_back({"Heart", Heart(80)});
    pieces.push_back({"Coin", Coin(80)});
    pieces.push_back({"Gem", Gem(80)});
    pieces.push_back({"Shield", Shield(80)});
    pieces.push_back({"Bolt", Bolt(80)});
    pieces.push_back({"Ship", ArtFactory::PlayerShip(88)});
    pieces.push_back({"Raider", ArtFactory::EnemyShip(88)});
    pieces.push_back({"Orb", ArtFactory::EnemyBullet(64)});
    return pieces;
}

void CopyInto(Image& sheet, const Image& piece, int x, int y) {
    // Row by row, since the sheet's rows are longer than the piece's. Pixels are 4 bytes, and
    // nothing is clipped, so the place must lie inside the sheet.
    for (int row = 0; row < piece.height; ++row)
        std::memcpy(sheet.Pixel(x, y + row), piece.Pixel(0, row), static_cast<std::size_t>(piece.width) * 4);
}

// Packs the pieces in shelves, left to right, into one sheet and cuts it into sprites.
void RegisterAtlas() {
    std::vector<Piece> pieces = Pieces();
    std::vector<Rect> places;
    int x = ATLAS_PADDING, y = ATLAS_PADDING, shelf = 0;
    for (const Piece& piece : pieces) {
        // A shelf breaks when the piece and its padding would pass the right edge. Three 440-wide
        // pieces in a row would start at 2, 444 and 886; the third would end past 1024, so it goes
        // to x = 2 on a new shelf.
        if (x + piece.image.width + ATLAS_PADDING > ATLAS_WIDTH) {
            x = ATLAS_PADDING;
            y += shelf + ATLAS_PADDING;
            shelf = 0;
        }
        places.emplace_back(static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(piece.image.width), static_cast<float>(piece.image.height));
        x += piece.image.width + ATLAS_PADDING;
        shelf = std::max(shelf, piece.image.height);
    }
    // Placing comes first because the sheet's height is known only after the last shelf.
    Image sheet(ATLAS_WIDTH, y + shelf + ATLAS_PADDING);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        CopyInto(sheet, pieces[i].image, static_cast<int>(places[i].x), static_cast<int>(places[i].y));
    const TextureId texture = Textures::Create(ATLAS_TEXTURE, std::move(sheet));
    SpriteAtlas& atlas = Sprites::CreateAtlas(ATLAS_NAME, texture);
    // Sprites and pixels share places by index, so pieces must keep its order between the two
    // loops.
    for (std::size_t i = 0; i < pieces.size(); ++i) atlas.Add(pieces[i].name, places[i]);
}

}  // namespace

void RegisterPictures() {
    // The atlas stands for all three textures: while it exists the backdrop and the meter are not
    // painted again either.
    if (Sprites::FindAtlas(ATLAS_NAME) != nullptr) return;  // painted once per process
    RegisterAtlas();
    Textures::Create(BACKDROP_TEXTURE, Backdrop(360, 640));
    Textures::Create(METER_TEXTURE, Meter(440, 36));
}

}  // namespace quelvar::content::gallery
