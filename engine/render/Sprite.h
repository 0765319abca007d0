#pragma once
// Sprites: named rectangles of a texture. An atlas is one texture cut into
// many named sprites, so that everything drawn from it can go out in one
// batch. A texture registered on its own is also a sprite of the same name.
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace qv {

struct Sprite {
    std::string name;
    TextureId texture = 0;
    Rect rect;                  // texture pixels, origin top-left
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rectangle, origin bottom-left
    float pixelsPerUnit = 100;  // the camera draws 100 screen pixels per world unit

    // The size in world units at scale 1.
    Vector2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // The texture coordinates of the rectangle (0..1, origin top-left),
    // worked out again only when the rectangle, the texture or its size changes.
    Rect UvRect() const;

private:
    Rect ComputeUvRect() const;
    mutable Rect uvCache;
    mutable Rect uvCacheRect;
    mutable TextureId uvCacheTexture = 0;
    mutable std::uint32_t uvCacheEpoch = 0;  // 0: nothing cached (texture epochs start at 1)
};

class SpriteAtlas {
public:
    SpriteAtlas(std::string name, TextureId texture) : atlasName(std::move(name)), atlasTexture(texture) {}
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    const std::string& Name() const { return atlasName; }
    TextureId GetTexture() const { return atlasTexture; }
    // Points every sprite of the atlas at another texture (a redrawn sheet).
    void SetTexture(TextureId texture);
    // Adds (or redefines) a named sprite; its address stays valid for the atlas' life.
    const Sprite* Add(std::string name, Rect pixelRect, Vector2 pivot = {0.5f, 0.5f},
                      float pixelsPerUnit = 100);
    const Sprite* Find(std::string_view name) const;
    std::size_t Count() const { return sprites.size(); }

private:
    std::string atlasName;
    TextureId atlasTexture;
    std::deque<Sprite> sprites;  // a deque keeps addresses stable as it grows
    std::map<std::string, Sprite*, std::less<>> byName;
};

// The process-wide set of atlases, and sprite lookup by name across them.
class Sprites {
public:
    // A new atlas; an existing one of that name is kept (its sprites stay
    // valid) and pointed at the texture.
    static SpriteAtlas& CreateAtlas(std::string name, TextureId texture);
    static SpriteAtlas* FindAtlas(std::string_view name);
    // A sprite by name: atlases first (the newest atlas wins), then a whole
    // texture of that name. Nullptr when neither exists.
    static const Sprite* Find(std::string_view name);
    // The sprite covering a whole texture (nullptr for an unknown id).
    static const Sprite* OfTexture(TextureId texture);
    // Forgets every atlas and sprite (tests); renderers must not hold any.
    static void Clear();
    // Changes whenever Find may answer differently or a sprite found before
    // may be gone (an atlas or sprite added, a sheet re-pointed, Clear), so a
    // caller may keep what Find gave it while this and Textures::Epoch() (for
    // whole-texture sprites) stay the same. A sprite's rectangle, pivot and
    // texture are still read at every use: they may be redefined in place.
    static std::uint32_t Generation();
    // Changes whenever a sprite's rectangle, pivot or pixels per unit may
    // have changed in place (a redefinition through its atlas, a whole
    // texture found at another size) or sprites went away, so a caller may
    // keep what it worked out from a sprite's shape (a quad's corners)
    // while this stays the same.
    static std::uint32_t ShapeGeneration();
};

}  // namespace qv
