/*
 * Resolves the sprite and atlas names to a Sprite and draws it or takes its size, with GetSprite
 * as the cached lookup behind both.
 */
#include "engine/ui/UISprite.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace qv {

const Sprite* UISprite::GetSprite() const {
    const std::uint32_t generation = Sprites::Generation(), epoch = Textures::Epoch();
    // The cached pointer is used only while both counters stand where they stood at the lookup. A
    // miss is cached as well, so an unknown name isn't searched for again until a counter or a
    // name changes.
    if (foundValid && generation == foundGeneration && epoch == foundEpoch) return found;
    found = nullptr;
    if (!spriteName.empty() && !atlasName.empty()) {
        const SpriteAtlas* atlas = Sprites::FindAtlas(atlasName);
        found = atlas != nullptr ? atlas->Find(spriteName) : nullptr;
    } else if (!spriteName.empty()) {
        found = Sprites::Find(spriteName);
    }
    foundGeneration = generation, foundEpoch = epoch, foundValid = true;
    return found;
}

void UISprite::Draw(const UIDrawContext& context) const {
    if (const Sprite* sprite = GetSprite()) DrawPicture(context, sprite->texture, sprite->UvRect());
}

void UISprite::MakePixelPerfect() {
    if (const Sprite* sprite = GetSprite()) SetDimensions(sprite->rect.width, sprite->rect.height);
}

}  // namespace qv
