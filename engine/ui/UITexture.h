#pragma once
// A widget showing a whole texture (by name), or a part of it (uvRect).
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/UIBasicSprite.h"

namespace qv {

class UITexture : public UIBasicSprite {
public:
    const std::string& TextureName() const { return textureName; }
    void SetTextureName(std::string value) { textureName = std::move(value); }
    // 0 when no texture of that name is registered (nothing is drawn).
    TextureId GetTextureId() const;
    Rect UvRect() const { return uvRect; }
    void SetUvRect(Rect value) { uvRect = value; }

    void MakePixelPerfect() override;
    void Draw(const UIDrawContext& context) const override;

private:
    std::string textureName;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace qv
