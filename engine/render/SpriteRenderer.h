#pragma once
// Draws a sprite at its object's position, rotation and scale, tinted by a
// colour (alpha included), optionally mirrored. While enabled, its drawing
// data lives in the render system's dense array (SpriteDraw); every setter
// writes through to it.
#include <string_view>

#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"

namespace qv {

class SpriteRenderer final : public Renderer {
public:
    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* value) {
        sprite = value;
        DrawChanged();
    }
    // Looks the sprite up by name (atlases, then whole textures); an unknown
    // name is logged, clears the sprite and returns false.
    bool SetSpriteByName(std::string_view name);
    // Shows a whole texture.
    void SetTexture(TextureId texture) { SetSprite(Sprites::OfTexture(texture)); }

    Color GetColor() const { return color; }
    void SetColor(Color value) {
        color = value;
        DrawChanged();
    }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) {
        flipX = value;
        DrawChanged();
    }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) {
        flipY = value;
        DrawChanged();
    }

    // The drawn size in world units before the object's scale: the sprite's
    // own size unless set.
    Vector2 Size() const {
        if (hasSize) return size;
        return sprite != nullptr ? sprite->WorldSize() : Vector2{};
    }
    void SetSize(Vector2 value) {
        size = value;
        hasSize = true;
        DrawChanged();
    }
    void ResetSize() {
        hasSize = false;
        DrawChanged();
    }
    // The world-space box around the drawn quad (empty at the object's
    // position without a sprite).
    Rect Bounds() const;

    void SubmitDraws(DrawList& list) override;

protected:
    bool FillSpriteDraw(SpriteDraw& out) const override;

private:
    SpriteDraw Current() const;
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    Vector2 size;
    bool hasSize = false;
    bool flipX = false, flipY = false;
};

}  // namespace qv
