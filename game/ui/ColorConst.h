#pragma once
// The caption colours of selected and unselected tabs (the shop, mailbox and
// ranking tabs share them).
#include "engine/core/Math.h"

namespace quelvar {

// A colour from 0-255 channels, as the designers pick them.
constexpr qv::Color ColorFromBytes(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

struct ColorConst {
    static constexpr qv::Color LabelColorGreen = ColorFromBytes(175, 248, 96, 255);
    static constexpr qv::Color LabelColorEffect = ColorFromBytes(29, 91, 0, 255);
    static constexpr qv::Color LabelColorGray = ColorFromBytes(133, 133, 133, 255);
    static constexpr qv::Color Transparent = ColorFromBytes(0, 0, 0, 0);
};

}  // namespace quelvar
