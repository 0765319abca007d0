#pragma once
// Draws a sprite at its object's position, rotation and scale, tinted by a
// colour (alpha included), optionally mirrored.
#include <string_view>

#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace qv {

class SpriteRenderer final : public Renderer {
public:
    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* value) { sprite = value; }
    // Looks the sprite up by name (atlases, then whole textures); an unknown
    // name is logged, clears the sprite and returns false.
    bool SetSpriteByName(std::string_view name);
    // Shows a whole texture.
    void SetTexture(TextureId texture) { sprite = Sprites::OfTexture(texture); }

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }

    // The drawn size in world units before the object's scale: the sprite's
    // own size unless set.
    Vector2 Size() const;
    void SetSize(Vector2 value) {
        size = value;
        hasSize = true;
    }
    void ResetSize() { hasSize = false; }
    // The world-space box around the drawn quad (empty at the object's
    // position without a sprite).
    Rect Bounds() const;

    void SubmitDraws(DrawList& list) override;

private:
    // The quad's corners in world space: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(Vector2 (&corners)[4]) const;

    const Sprite* sprite = nullptr;
    // A component's transform never changes: kept to spare the object a visit every frame.
    mutable const Transform* drawnTransform = nullptr;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    bool hasSize = false;
    Vector2 size;
};

}  // namespace qv
