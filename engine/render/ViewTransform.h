#pragma once
// How world units map to screen pixels for one frame: an orthographic camera
// centred on `center`, showing `orthographicSize` world units from the middle
// of the screen to its top edge. Screen pixels have their origin bottom-left.
#include "engine/core/Math.h"

namespace qv {

struct ViewTransform {
    Vector2 center;
    float orthographicSize = 9.6f;
    int screenWidth = 1080;
    int screenHeight = 1920;

    // One world unit is 100 screen pixels when orthographicSize = height / 200.
    static constexpr float PixelPerfectSize(int screenHeightPixels) { return screenHeightPixels / 200.0f; }

    float PixelsPerUnit() const {
        return orthographicSize > 0 ? screenHeight / (2.0f * orthographicSize) : 100.0f;
    }
    Vector2 WorldToScreen(Vector2 world) const {
        const float ppu = PixelsPerUnit();
        return {(world.x - center.x) * ppu + screenWidth * 0.5f,
                (world.y - center.y) * ppu + screenHeight * 0.5f};
    }
    Vector2 ScreenToWorld(Vector2 screen) const {
        const float ppu = PixelsPerUnit();
        return {(screen.x - screenWidth * 0.5f) / ppu + center.x,
                (screen.y - screenHeight * 0.5f) / ppu + center.y};
    }
};

}  // namespace qv
