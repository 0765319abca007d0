#pragma once
// The first set laid out as a little battle scene over the background: a
// quick way to judge the pictures together (contrast, scale, palette) in a
// screenshot or in the docs.
#include "engine/render/Image.h"

namespace qv::procedural {

Image FirstSetContactSheet(int width = 512, int height = 512);

}  // namespace qv::procedural
