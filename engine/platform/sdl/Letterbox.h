#pragma once
// Where the portrait game area sits inside a window of any shape, and how
// window positions map into it.
//
// The game is laid out for phones: between 9:16 and 9:21 (width:height) it
// fills the window, as a phone's screen would. A wider window gets bars at
// the sides (pillarbox), a taller one bars at top and bottom (letterbox); the
// area is scaled to fit and centred. Output pixels are the renderer's (the
// window's size times the display's pixel density), origin top-left; screen
// pixels are the game's, origin bottom-left, with the game area's size.
#include "engine/core/Math.h"

namespace qv {

struct GameArea {
    int x = 0, y = 0;  // top-left corner in output pixels
    int width = 0, height = 0;

    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    // An output pixel position as a screen position (clamped into the area).
    Vector2 OutputToScreen(float px, float py) const;
};

namespace letterbox {
// The widest and the narrowest shapes the game fills whole.
constexpr float WIDEST = 9.0f / 16.0f;
constexpr float NARROWEST = 9.0f / 21.0f;
// Share of the display's height the first window takes.
constexpr float FIRST_WINDOW_HEIGHT = 0.9f;

GameArea Fit(int outputWidth, int outputHeight);

struct Size {
    int width = 0, height = 0;
};
// The first window for a display of this (usable) size: 9:16, at most 90 %
// of its height and of its width.
Size FirstWindow(int displayWidth, int displayHeight);
}  // namespace letterbox

}  // namespace qv
