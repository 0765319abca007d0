/*
 * Resolves names to sprites and keeps the sprites' addresses stable, so that renderers can hold
 * plain pointers. A lookup walks the atlases from newest to oldest and then falls back to a sprite
 * made on demand for a whole texture. Two counters shared by the atlases and the lookup tell
 * callers what went stale: one for which sprite a name gives, the other for shapes changed in
 * place. Sprites live until Clear, which moves both.
 */
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace qv {

Rect Sprite::UvRect() const {
    const std::uint32_t epoch = Textures::Epoch();
    // The rectangle and texture are public fields that change without notice, so the values the
    // cache was made from are compared at every call.
    if (uvCacheEpoch != epoch || uvCacheTexture != texture || !(uvCacheRect == rect)) {
        uvCache = ComputeUvRect();
        uvCacheRect = rect;
        uvCacheTexture = texture;
        uvCacheEpoch = epoch;
    }
    return uvCache;
}

Rect Sprite::ComputeUvRect() const {
    const Texture* t = Textures::Get(texture);
    // An unknown or empty texture gives the full range, which also avoids dividing by zero.
    if (t == nullptr || t->Width() <= 0 || t->Height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    // A rectangle {32, 0, 32, 64} on a 128 by 64 texture gives {0.25, 0, 0.25, 1}.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {
std::uint32_t generation = 1;
std::uint32_t shapeGeneration = 1;
}  // namespace

const Sprite* SpriteAtlas::Add(std::string name, Rect pixelRect, Vector2 pivot, float pixelsPerUnit) {
    // A known name is redefined in place: pointers already handed out see the new values, and as
    // lookups still give the same sprite, only the shape counter moves.
    if (auto it = byName.find(name); it != byName.end()) {
        Sprite* s = it->second;
        ++shapeGeneration;
        s->rect = pixelRect;
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
    ++generation;  // the new name may hide an older atlas' sprite
    Sprite& s = sprites.emplace_back();
    s.name = name;
    s.texture = atlasTexture;
    s.rect = pixelRect;
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    byName.emplace(std::move(name), &s);
    return &s;
}

void SpriteAtlas::SetTexture(TextureId texture) {
    // Kept for the atlas too, so that sprites added later get the new texture.
    atlasTexture = texture;
    for (Sprite& s : sprites) s.texture = texture;
    ++generation;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it != byName.end() ? it->second : nullptr;
}

namespace {

struct SpriteTable {
    std::vector<std::unique_ptr<SpriteAtlas>> atlases;
    std::map<TextureId, std::unique_ptr<Sprite>> wholeTextures;
};

SpriteTable& Table() {
    static SpriteTable table;
    return table;
}

}  // namespace

SpriteAtlas& Sprites::CreateAtlas(std::string name, TextureId texture) {
    ++generation;
    auto& atlases = Table().atlases;
    for (auto& atlas : atlases) {
        // Kept, not replaced: renderers may hold its sprites.
        if (atlas->Name() == name) {
            atlas->SetTexture(texture);
            return *atlas;
        }
    }
    atlases.push_back(std::make_unique<SpriteAtlas>(std::move(name), texture));
    return *atlases.back();
}

SpriteAtlas* Sprites::FindAtlas(std::string_view name) {
    for (auto& atlas : Table().atlases) {
        if (atlas->Name() == name) return atlas.get();
    }
    return nullptr;
}

const Sprite* Sprites::Find(std::string_view name) {
    auto& atlases = Table().atlases;
    // Atlases are stored in order of creation, and one that is re-pointed keeps its old place, so
    // it does not become the newest.
    for (auto it = atlases.rbegin(); it != atlases.rend(); ++it) {
        if (const Sprite* s = (*it)->Find(name)) return s;
    }
    return OfTexture(Textures::IdOf(name));
}

const Sprite* Sprites::OfTexture(TextureId texture) {
    const Texture* t = Textures::Get(texture);
    if (t == nullptr) return nullptr;
    auto& whole = Table().wholeTextures;
    auto it = whole.find(texture);
    if (it == whole.end()) {
        auto s = std::make_unique<Sprite>();
        s->name = t->name;
        s->texture = texture;
        it = whole.emplace(texture, std::move(s)).first;
    }
    // The texture may have been given pixels of another size since.
    const Rect full{0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
    // Compared first, so that an unchanged size does not make callers rework every shape they
    // kept. The size is checked only here: a held pointer sees a new one after the next lookup of
    // that texture.
    if (!(it->second->rect == full)) {
        it->second->rect = full;
        ++shapeGeneration;
    }
    return it->second.get();
}

void Sprites::Clear() {
    Table().atlases.clear();
    Table().wholeTextures.clear();
    // The counters run on rather than restart, so a value kept from before does not match again.
    ++generation;
    ++shapeGeneration;
}

std::uint32_t Sprites::Generation() {
    return generation;
}

std::uint32_t Sprites::ShapeGeneration() {
    return shapeGeneration;
}

}  // namespace qv
