#pragma once
// Turns SDL events into the world's input and application events: the left
// mouse button is finger 0, touch fingers take the lowest free finger ids,
// positions become screen pixels of the letterboxed game area (Letterbox.h)
// with the origin bottom-left, and a press on the bars outside it is no
// touch; Escape, Backspace and the Android back key are the back key;
// minimise / restore and focus loss / gain pause and resume (the battle's
// pause path), focus changes are reported, and quit is passed on.
// Arrows/WASD, a game controller's left stick and d-pad hold a direction
// (GameControls); Space/Enter and the pad's A submit, P and Start pause,
// the pad's B is the back key. Controllers are opened as they are plugged in.
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/Letterbox.h"

namespace qv {

class SdlInput {
public:
    // The window's size in SDL window coordinates and in pixels (they differ
    // on dense screens).
    // Sets the screen to the game area's size.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    const GameArea& Area() const { return area; }

    // Called before the events of each new frame: finger ids freed during the
    // previous batch become free to take again. (Within one frame an id that
    // just ended is not reused, as the touch is still ending there.)
    void BeginEvents();
    // Applies one event. Returns true when it was one of ours.
    bool Handle(const SDL_Event& event, World& world);

    // Closes the game controllers opened (before SDL's controller subsystem goes).
    void CloseControllers();

    bool QuitRequested() const { return quitRequested; }
    // Minimised or hidden: no frames are drawn.
    bool Paused() const { return minimised; }
    bool Focused() const { return focused; }

private:
    Vector2 WindowToScreen(float x, float y) const;
    bool InGameArea(float x, float y) const;
    int FingerSlot(SDL_FingerID id) const;
    int TakeFingerSlot(SDL_FingerID id);
    bool HandleKey(const SDL_KeyboardEvent& key, World& world);
    bool HandleController(const SDL_Event& event, World& world);
    void ReleaseHeld(World& world);
    void SetMinimised(World& world, bool value);
    void SetFocused(World& world, bool value);
    // The application is paused while minimised or without focus.
    void UpdatePause(World& world);

    int windowWidth = 540, windowHeight = 960;
    int pixelWidth = 540, pixelHeight = 960;
    GameArea area{0, 0, 540, 960};
    bool mouseDown = false;
    // Finger 0 is the mouse's unless a touch holds it.
    std::array<SDL_FingerID, 10> fingerIds{};
    std::array<bool, 10> fingerUsed{};
    std::array<bool, 10> fingerEnding{};
    bool quitRequested = false;
    // Held direction keys: left, right, down, up (arrows and WASD alike).
    std::array<bool, 4> keysHeld{};
    std::array<bool, 4> padHeld{};
    Vector2 stick;
    std::vector<SDL_GameController*> controllers;
    bool minimised = false;
    bool focused = true;
    bool paused = false;  // as last told to the world
};

}  // namespace qv
