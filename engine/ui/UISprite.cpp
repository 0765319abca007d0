#include "engine/ui/UISprite.h"

#include "engine/render/Sprite.h"

namespace qv {

const Sprite* UISprite::GetSprite() const {
    if (spriteName.empty()) return nullptr;
    if (!atlasName.empty()) {
        const SpriteAtlas* atlas = Sprites::FindAtlas(atlasName);
        return atlas != nullptr ? atlas->Find(spriteName) : nullptr;
    }
    return Sprites::Find(spriteName);
}

void UISprite::MakePixelPerfect() {
    if (const Sprite* sprite = GetSprite()) SetDimensions(sprite->rect.width, sprite->rect.height);
}

}  // namespace qv
