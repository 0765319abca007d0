/*
 * Works out a centred portrait rectangle inside the renderer's output and a first window size, and
 * GameArea turns output positions into the game's upward-growing coordinates.
 */
#include "engine/platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Subtracts the bars, clamps, then flips y, so the area's top edge gives y = height.
Vector2 GameArea::OutputToScreen(float px, float py) const {
    const float sx = std::clamp(px - static_cast<float>(x), 0.0f, static_cast<float>(width));
    const float sy = std::clamp(py - static_cast<float>(y), 0.0f, static_cast<float>(height));
    return {sx, static_cast<float>(height) - sy};
}

namespace letterbox {

// For 1920x1080 the shape 1.78 exceeds WIDEST, so the width becomes 607.5 rounded to 608 and x is
// (1920 - 608) / 2 = 656. A size of zero or less gives an empty area.
GameArea Fit(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    const float shape = static_cast<float>(outputWidth) / static_cast<float>(outputHeight);
    GameArea area{0, 0, outputWidth, outputHeight};
    if (shape > WIDEST) {
        area.width = std::max(1, static_cast<int>(std::lround(outputHeight * WIDEST)));
    } else if (shape < NARROWEST) {
        area.height = std::max(1, static_cast<int>(std::lround(outputWidth / NARROWEST)));
    }
    area.x = (outputWidth - area.width) / 2;
    area.y = (outputHeight - area.height) / 2;
    return area;
}

Size FirstWindow(int displayWidth, int displayHeight) {
    if (displayWidth <= 0 || displayHeight <= 0) return {540, 960};
    int height = static_cast<int>(displayHeight * FIRST_WINDOW_HEIGHT);
    int width = static_cast<int>(std::lround(height * WIDEST));
    const int widest = static_cast<int>(displayWidth * FIRST_WINDOW_HEIGHT);
    if (width > widest) {
        width = widest;
        height = static_cast<int>(std::lround(width / WIDEST));
    }
    return {std::max(width, 90), std::max(height, 160)};
}

}  // namespace letterbox
}  // namespace qv
