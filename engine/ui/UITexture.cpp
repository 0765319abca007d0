/*
 * Draws the named texture through DrawPicture and sizes the widget to its pixels.
 */
#include "engine/ui/UITexture.h"

namespace qv {

TextureId UITexture::GetTextureId() const {
    return textureName.empty() ? 0 : Textures::IdOf(textureName);
}

void UITexture::Draw(const UIDrawContext& context) const {
    DrawPicture(context, GetTextureId(), uvRect);
}

void UITexture::MakePixelPerfect() {
    if (const Texture* texture = Textures::Find(textureName)) {
        // A 256 x 128 texture with a uvRect 0.5 wide and 1 high gives 128 x 128. An unknown name
        // leaves the size alone.
        SetDimensions(static_cast<float>(texture->Width()) * uvRect.width,
                      static_cast<float>(texture->Height()) * uvRect.height);
    }
}

}  // namespace qv
