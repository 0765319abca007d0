#pragma once
// Draws a world's particle systems. Every active system with a sprite adds
// one quad per live particle, oldest first, on its sorting layer and order:
// the particle's size is the quad's width (the height follows the sprite's
// shape), turned by its rotation and tinted by its colour (particles faded to
// nothing, in size or alpha, are left out). A system is drawn
// additively when its object carries a ParticleBlend asking for it.
//
// It reads each system's drawn columns (ParticleSystem::Drawn): the seven
// values a quad needs, the colour already packed, so one frame's particles
// are read once, not as whole Particle records.
//
// The world's ParticleWorld owns one and registers it with the RenderSystem,
// so particles are drawn wherever they are stepped. Drawing allocates nothing
// once the draw list has grown to the frame's size.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/ParticleBlend.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderSource.h"

namespace qv {

class ParticleSystem;
class ParticleWorld;
class RenderSystem;
struct Sprite;

class ParticleRenderSource final : public IRenderSource {
public:
    ParticleRenderSource(ParticleWorld& particles, RenderSystem& render);
    ~ParticleRenderSource() override;
    ParticleRenderSource(const ParticleRenderSource&) = delete;
    ParticleRenderSource& operator=(const ParticleRenderSource&) = delete;

    void SubmitDraws(DrawList& list) override;
    // Particles added by the last SubmitDraws.
    int LastParticleCount() const { return lastCount; }

private:
    void Submit(DrawList& list, const ParticleSystem& system);
    void ReportMissingSprite(const std::string& name);

    // What a sprite name and a layer name were last found to be, and the
    // quad shape worked out from that sprite, kept while the sprites,
    // textures and layers stay as they were: a frame draws dozens of systems
    // of a few kinds, and a lookup by name walks every atlas. Each system
    // keeps the entry its names matched last, so a frame compares its names
    // once. The names sit in fixed buffers, so the cache never allocates;
    // longer names, and kinds past the last entry, are looked up every time.
    struct Found {
        std::array<char, 48> sprite{};
        std::array<char, 32> layer{};
        std::uint8_t spriteLength = 0, layerLength = 0;
        const Sprite* found = nullptr;
        int layerId = 0;
        ParticleQuadShape shape;    // of `found`
        TextureId texture = 0;  // the texture `shape`'s uv was worked out on
        bool Is(std::string_view spriteName, std::string_view layerName) const {
            return spriteName.size() == spriteLength && layerName.size() == layerLength &&
                   SameBytes(spriteName.data(), sprite.data(), spriteLength) &&
                   SameBytes(layerName.data(), layer.data(), layerLength);
        }
    };
    // Whether `n` bytes at `a` and `b` are the same, compared a word at a
    // time in line: every drawn system's names are compared each frame, and
    // they are a few words long, shorter than a library compare's set-up.
    static bool SameBytes(const char* a, const char* b, std::size_t n) {
        auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        auto half = [](const char* p) {
            std::uint32_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        // The last word read overlaps the one before it, so nothing past `n` is read.
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8) {
                if (word(a + i) != word(b + i)) return false;
            }
            return word(a + n - 8) == word(b + n - 8);
        }
        if (n >= 4) return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    Found& Find(const ParticleSystem& system);
    void RefreshFound();
    static void LookUp(Found& f, std::string_view spriteName, std::string_view layerName);
    static void Shape(Found& f);
    std::array<Found, 32> found;
    std::size_t foundCount = 0;
    Found uncached;
    std::uint32_t foundSprites = 0, foundShapes = 0, foundTextures = 0;
    unsigned foundLayers = 0;

    ParticleWorld& particles;
    RenderSystem& render;
    std::vector<std::string> reported;  // sprite names already logged as missing
    int lastCount = 0;
};

}  // namespace qv
