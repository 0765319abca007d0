#include "engine/platform/sdl/SdlInput.h"

#include <cmath>

#include "engine/core/Screen.h"

namespace qv {

void SdlInput::SetWindowSize(int ww, int wh, int pw, int ph) {
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
    windowWidth = ww;
    windowHeight = wh;
    pixelWidth = pw;
    pixelHeight = ph;
}

Vector2 SdlInput::WindowToScreen(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth) / windowWidth;
    const float sy = static_cast<float>(pixelHeight) / windowHeight;
    return {x * sx, static_cast<float>(pixelHeight) - y * sy};
}

void SdlInput::BeginEvents() {
    fingerEnding.fill(false);
}

int SdlInput::FingerSlot(SDL_FingerID id) const {
    for (std::size_t i = 0; i < fingerIds.size(); ++i) {
        if (fingerUsed[i] && fingerIds[i] == id) return static_cast<int>(i);
    }
    return -1;
}

int SdlInput::TakeFingerSlot(SDL_FingerID id) {
    for (std::size_t i = 0; i < fingerIds.size(); ++i) {
        if (i == 0 && mouseDown) continue;
        if (!fingerUsed[i] && !fingerEnding[i]) {
            fingerUsed[i] = true;
            fingerIds[i] = id;
            return static_cast<int>(i);
        }
    }
    return -1;  // more fingers than the input keeps
}

void SdlInput::SetPaused(World& world, bool value) {
    if (paused == value) return;
    paused = value;
    world.SendApplicationPause(value);
}

bool SdlInput::Handle(const SDL_Event& e, World& world) {
    InputState& input = world.Input();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const Vector2 p = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown || (down && (fingerUsed[0] || fingerEnding[0]))) return true;
            mouseDown = down;
            if (down) {
                input.QueueTouchDown(0, p);
            } else {
                input.QueueTouchUp(0, p);
                fingerEnding[0] = true;
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            if (mouseDown) {
                input.QueueTouchMove(
                    0, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 p = WindowToScreen(e.tfinger.x * windowWidth, e.tfinger.y * windowHeight);
            if (e.type == SDL_FINGERDOWN) {
                const int slot = TakeFingerSlot(e.tfinger.fingerId);
                if (slot >= 0) input.QueueTouchDown(slot, p);
                return true;
            }
            const int slot = FingerSlot(e.tfinger.fingerId);
            if (slot < 0) return true;
            if (e.type == SDL_FINGERMOTION) {
                input.QueueTouchMove(slot, p);
            } else {
                input.QueueTouchUp(slot, p);
                fingerUsed[slot] = false;
                fingerEnding[slot] = true;
            }
            return true;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                input.QueueBackKey();
                return true;
            }
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Keep the pixel density the window had; the platform
                    // corrects it from the renderer when it can.
                    const float density = static_cast<float>(pixelWidth) / windowWidth;
                    SetWindowSize(e.window.data1, e.window.data2,
                                  static_cast<int>(std::lround(e.window.data1 * density)),
                                  static_cast<int>(std::lround(e.window.data2 * density)));
                    Screen::SetSize(pixelWidth, pixelHeight);
                    return true;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(world, true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetPaused(world, false);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world.SendApplicationFocus(true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    world.SendApplicationFocus(false);
                    return true;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(world, true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(world, false);
            return true;
        case SDL_QUIT:
            if (!quitRequested) {
                quitRequested = true;
                world.SendApplicationQuit();
            }
            return true;
        default:
            return false;
    }
}

}  // namespace qv
