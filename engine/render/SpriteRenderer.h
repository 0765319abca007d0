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
    const Sprite* GetSprite() const { return draw.sprite; }
    void SetSprite(const Sprite* value) {
        draw.sprite = value;
        DrawChanged();
    }
    // Looks the sprite up by name (atlases, then whole textures); an unknown
    // name is logged, clears the sprite and returns false.
    bool SetSpriteByName(std::string_view name);
    // Shows a whole texture.
    void SetTexture(TextureId texture) { SetSprite(Sprites::OfTexture(texture)); }

    Color GetColor() const { return draw.color; }
    void SetColor(Color value) {
        draw.color = value;
        DrawChanged();
    }
    bool FlipX() const { return draw.flipX; }
    void SetFlipX(bool value) {
        draw.flipX = value;
        DrawChanged();
    }
    bool FlipY() const { return draw.flipY; }
    void SetFlipY(bool value) {
        draw.flipY = value;
        DrawChanged();
    }

    // The drawn size in world units before the object's scale: the sprite's
    // own size unless set.
    Vector2 Size() const { return draw.DrawnSize(); }
    void SetSize(Vector2 value) {
        draw.size = value;
        draw.hasSize = true;
        DrawChanged();
    }
    void ResetSize() {
        draw.hasSize = false;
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
    SpriteDraw draw;  // transform and layer are filled in when it is read
};

}  // namespace qv
