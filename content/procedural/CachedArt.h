#pragma once
// Pictures drawn by the toolkit, kept in the generated-asset cache between
// runs (GeneratedCache.h): the first run draws and stores them, later runs
// of the same build read them back.
#include <functional>
#include <string>

#include "engine/render/Image.h"

namespace qv::procedural {

// Bump when a picture's drawing changes without the binary changing.
inline constexpr int PICTURE_GENERATOR_VERSION = 1;

// `recipe` names the picture and everything it is drawn from ("Button_Start 360x120").
Image CachedImage(const std::string& recipe, const std::function<Image()>& draw);

}  // namespace qv::procedural
