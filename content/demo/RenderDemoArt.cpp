#include "content/demo/RenderDemoArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "content/procedural/ArtFactory.h"
#include "content/procedural/SoundFactory.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace quelvar::content::render_demo {
namespace {

using qv::Image;
using qv::procedural::ArtFactory;

constexpr int ATLAS_WIDTH = 512;
constexpr int ATLAS_HEIGHT = 256;
constexpr int PADDING = 2;  // keeps linear filtering from bleeding neighbours in
constexpr int PANEL_SIZE = 8;
// Painted at half a 1080-pixel screen's width: the strip is soft deep space,
// so stretching it loses nothing that shows.
constexpr int BACKGROUND_WIDTH = 540;
constexpr int BACKGROUND_HEIGHT = 1080;
constexpr int BEAM_LENGTH = 128;
constexpr int BEAM_THICKNESS = 32;
constexpr int BEAM_PULSES = 2;  // bright bands along one texture length; whole, so it tiles

struct Placed {
    const char* name;
    Image image;
    int x = 0, y = 0;
};

Image Panel() {
    Image image(PANEL_SIZE, PANEL_SIZE);
    std::fill(image.rgba.begin(), image.rgba.end(), std::uint8_t{255});
    return image;
}

// Light along u, brightest in the middle across v; u wraps, so the beam can
// scroll and tile without a seam.
Image Beam() {
    Image image(BEAM_LENGTH, BEAM_THICKNESS);
    for (int y = 0; y < BEAM_THICKNESS; ++y) {
        const float across = std::fabs((y + 0.5f) / BEAM_THICKNESS * 2 - 1);  // 0 centre, 1 edge
        const float core = std::pow(1 - across, 3.0f);
        const float halo = std::pow(1 - across, 1.2f) * 0.55f;
        for (int x = 0; x < BEAM_LENGTH; ++x) {
            const float u = (x + 0.5f) / BEAM_LENGTH;
            const float pulse = 0.75f + 0.25f * std::sin(u * BEAM_PULSES * 2 * qv::math::PI);
            const float light = std::min(1.0f, (core + halo) * pulse);
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(std::lround(255 * std::min(1.0f, 0.45f + core)));
            p[1] = static_cast<std::uint8_t>(std::lround(255 * std::min(1.0f, 0.85f + core)));
            p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(255 * light));
        }
    }
    return image;
}

void Blit(Image& target, const Image& source, int x0, int y0) {
    for (int y = 0; y < source.height; ++y) {
        std::memcpy(target.Pixel(x0, y0 + y), source.Pixel(0, y), static_cast<std::size_t>(source.width) * 4);
    }
}

struct Pictures {
    Image atlas;
    std::array<Placed, 7> placed;
    Image background;
    Image beam;
};

// Painted once: a shelf of pictures left to right, wrapping to a new row.
const Pictures& Painted() {
    static const Pictures pictures = [] {
        Pictures p;
        p.placed = {{{DemoArt::PLAYER_SHIP, ArtFactory::PlayerShip(160)},
                     {DemoArt::ENEMY_SHIP, ArtFactory::EnemyShip(128)},
                     {DemoArt::EXPLOSION, ArtFactory::ExplosionParticle(64)},
                     {DemoArt::GLOW, ArtFactory::Glow(64)},
                     {DemoArt::PLAYER_BOLT, ArtFactory::PlayerBullet(24, 64)},
                     {DemoArt::ENEMY_ORB, ArtFactory::EnemyBullet(32)},
                     {DemoArt::PANEL, Panel()}}};
        p.atlas = Image(ATLAS_WIDTH, ATLAS_HEIGHT);
        int x = PADDING, y = PADDING, rowHeight = 0;
        for (Placed& piece : p.placed) {
            if (x + piece.image.width + PADDING > ATLAS_WIDTH) {
                x = PADDING;
                y += rowHeight + PADDING;
                rowHeight = 0;
            }
            piece.x = x;
            piece.y = y;
            Blit(p.atlas, piece.image, x, y);
            x += piece.image.width + PADDING;
            rowHeight = std::max(rowHeight, piece.image.height);
        }
        p.background = ArtFactory::BackgroundStrip(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
        p.beam = Beam();
        return p;
    }();
    return pictures;
}

}  // namespace

void RegisterDemoArt() {
    const Pictures& p = Painted();
    // Tests clear the registries between cases; registering again is cheap
    // and keeps ids stable while they live (a known name keeps its id).
    if (qv::Sprites::Find(DemoArt::PANEL) == nullptr ||
        qv::Textures::Find(DemoArt::ATLAS_TEXTURE) == nullptr) {
        const qv::TextureId atlasTexture = qv::Textures::Create(DemoArt::ATLAS_TEXTURE, p.atlas);
        qv::SpriteAtlas& atlas = qv::Sprites::CreateAtlas(DemoArt::ATLAS, atlasTexture);
        for (const Placed& piece : p.placed) {
            atlas.Add(piece.name,
                      {static_cast<float>(piece.x), static_cast<float>(piece.y),
                       static_cast<float>(piece.image.width), static_cast<float>(piece.image.height)});
        }
    }
    if (qv::Textures::Find(DemoArt::BACKGROUND_TEXTURE) == nullptr)
        qv::Textures::Create(DemoArt::BACKGROUND_TEXTURE, p.background);
    if (qv::Textures::Find(DemoArt::BEAM_TEXTURE) == nullptr)
        qv::Textures::Create(DemoArt::BEAM_TEXTURE, p.beam);
}

const DemoSounds& Sounds() {
    static const DemoSounds sounds{qv::procedural::SoundFactory::MusicLoop(),
                                   qv::procedural::SoundFactory::Shot(),
                                   qv::procedural::SoundFactory::Explosion()};
    return sounds;
}

}  // namespace quelvar::content::render_demo
