#pragma once
// A widget showing a named sprite, from a named atlas or, with no atlas
// name, from any atlas (see Sprites::Find).
#include <string>

#include "engine/ui/UIBasicSprite.h"

namespace qv {

struct Sprite;

class UISprite : public UIBasicSprite {
public:
    const std::string& AtlasName() const { return atlasName; }
    void SetAtlasName(std::string value) { atlasName = std::move(value); }
    const std::string& SpriteName() const { return spriteName; }
    void SetSpriteName(std::string value) { spriteName = std::move(value); }

    // The sprite shown, nullptr when the name is unknown (nothing is drawn).
    const Sprite* GetSprite() const;
    void MakePixelPerfect() override;
    void Draw(const UIDrawContext& context) const override;

private:
    std::string atlasName;
    std::string spriteName;
};

}  // namespace qv
