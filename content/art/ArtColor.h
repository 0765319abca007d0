#pragma once
// Colours of the drawn pictures are written as 8-bit RGB, as designers pick them.
#include "engine/core/Math.h"

namespace quelvar::content {

inline qv::Color Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

}  // namespace quelvar::content
