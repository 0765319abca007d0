#pragma once
// Turns SDL events into the world's input and application events: the left
// mouse button is finger 0, touch fingers take the lowest free finger ids,
// positions become screen pixels with the origin bottom-left; Escape and the
// Android back key are the back key; minimise / restore pause and resume,
// focus changes are reported, and quit is passed on.
#include <SDL.h>

#include <array>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace qv {

class SdlInput {
public:
    // The window's size in SDL window coordinates and in pixels (they differ
    // on dense screens).
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Called before the events of each new frame: finger ids freed during the
    // previous batch become free to take again. (Within one frame an id that
    // just ended is not reused, as the touch is still ending there.)
    void BeginEvents();
    // Applies one event. Returns true when it was one of ours.
    bool Handle(const SDL_Event& event, World& world);

    bool QuitRequested() const { return quitRequested; }
    bool Paused() const { return paused; }

private:
    Vector2 WindowToScreen(float x, float y) const;
    int FingerSlot(SDL_FingerID id) const;
    int TakeFingerSlot(SDL_FingerID id);
    void SetPaused(World& world, bool value);

    int windowWidth = 540, windowHeight = 960;
    int pixelWidth = 540, pixelHeight = 960;
    bool mouseDown = false;
    // Finger 0 is the mouse's unless a touch holds it.
    std::array<SDL_FingerID, 10> fingerIds{};
    std::array<bool, 10> fingerUsed{};
    std::array<bool, 10> fingerEnding{};
    bool quitRequested = false;
    bool paused = false;
};

}  // namespace qv
