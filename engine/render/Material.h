#pragma once
// How a line or trail is filled: a texture tinted by a colour, with tiling
// (textureScale) and an offset that scrolls it (a beam moves its offset every
// frame). Textures repeat: u = along the line, v = across it.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace qv {

struct Material {
    std::string name;
    TextureId texture = 0;
    Color color = Color::White();
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    BlendMode blend = BlendMode::Alpha;
};

}  // namespace qv
