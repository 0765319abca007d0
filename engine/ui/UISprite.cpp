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

void UISprite::Draw(const UIDrawContext& context) const {
    if (const Sprite* sprite = GetSprite()) DrawPicture(context, sprite->texture, sprite->UvRect());
}

void UISprite::MakePixelPerfect() {
    if (const Sprite* sprite = GetSprite()) SetDimensions(sprite->rect.width, sprite->rect.height);
}

}  // namespace qv
