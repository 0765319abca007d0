#pragma once
// A widget showing a named sprite, from a named atlas or, with no atlas
// name, from any atlas (see Sprites::Find).
#include <cstdint>
#include <string>

#include "engine/ui/UIBasicSprite.h"

namespace qv {

struct Sprite;

class UISprite : public UIBasicSprite {
public:
    const std::string& AtlasName() const { return atlasName; }
    void SetAtlasName(std::string value) { atlasName = std::move(value), foundValid = false; }
    const std::string& SpriteName() const { return spriteName; }
    void SetSpriteName(std::string value) { spriteName = std::move(value), foundValid = false; }

    // The sprite shown, nullptr when the name is unknown (nothing is drawn).
    const Sprite* GetSprite() const;
    void MakePixelPerfect() override;
    void Draw(const UIDrawContext& context) const override;

private:
    std::string atlasName;
    std::string spriteName;
    // What the names found last, kept while no lookup could answer
    // differently (Sprites::Generation, Textures::Epoch): a widget is drawn
    // every frame, and a search by name through every atlas costs more than
    // the drawing.
    mutable const Sprite* found = nullptr;
    mutable std::uint32_t foundGeneration = 0, foundEpoch = 0;
    mutable bool foundValid = false;
};

}  // namespace qv
