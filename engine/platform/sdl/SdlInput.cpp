/*
 * Turns SDL events into queued touches, held directions, button presses and application signals
 * for the world. Handle dispatches each event and returns true when the event belongs to this
 * class, even if it is then ignored. Mouse and fingers share the touch slots, with the mouse on
 * slot 0, and BeginEvents must run before each batch of events to free the slots that ended in the
 * previous one. Positions pass from window units through output pixels to the game area that
 * SetWindowSize computes. Minimising and focus are tracked separately and combined into one pause
 * state.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameControls.h"
#include "engine/core/Screen.h"

namespace qv {
namespace {
// The values index keysHeld and padHeld. LEFT is 0, so callers test for >= 0, with -1 meaning no
// direction.
enum Way { LEFT, RIGHT, DOWN, UP };

int KeyWay(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
        case SDLK_a: return LEFT;
        case SDLK_RIGHT:
        case SDLK_d: return RIGHT;
        case SDLK_DOWN:
        case SDLK_s: return DOWN;
        case SDLK_UP:
        case SDLK_w: return UP;
        default: return -1;
    }
}

int PadWay(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return RIGHT;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return UP;
        default: return -1;
    }
}

// Opposite directions cancel: left and right together give x = 0. Up and right give (1, 1), which
// is not normalised here.
Vector2 Held(const std::array<bool, 4>& ways) {
    return {(ways[RIGHT] ? 1.0f : 0.0f) - (ways[LEFT] ? 1.0f : 0.0f),
            (ways[UP] ? 1.0f : 0.0f) - (ways[DOWN] ? 1.0f : 0.0f)};
}

// The lowest value, -32768, divides to slightly below -1, hence the max. Values outside the dead
// zone pass through without rescaling.
float StickAxis(Sint16 value) {
    const float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    return std::fabs(v) < GameControls::STICK_DEAD_ZONE ? 0.0f : v;
}
}  // namespace

// A size of zero or less is ignored and the previous one stays, which keeps zero out of the
// divisions by window size. The game is told the area's size, not the window's, so bars are not
// part of its screen.
void SdlInput::SetWindowSize(int ww, int wh, int pw, int ph) {
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
    windowWidth = ww;
    windowHeight = wh;
    pixelWidth = pw;
    pixelHeight = ph;
    area = letterbox::Fit(pw, ph);
    Screen::SetSize(area.width, area.height);
}

// With a 540x960 window and 1080x1920 output there are no bars, so (270, 240) scales to (540, 480)
// and flips to (540, 1440).
Vector2 SdlInput::WindowToScreen(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth) / windowWidth;
    const float sy = static_cast<float>(pixelHeight) / windowHeight;
    return area.OutputToScreen(x * sx, y * sy);
}

bool SdlInput::InGameArea(float x, float y) const {
    return area.Contains(x * pixelWidth / windowWidth, y * pixelHeight / windowHeight);
}

// Slots released in the previous batch become available again from here on.
void SdlInput::BeginEvents() {
    fingerEnding.fill(false);
}

// Released slots keep their old id, so fingerUsed has to be checked as well.
int SdlInput::FingerSlot(SDL_FingerID id) const {
    for (std::size_t i = 0; i < fingerIds.size(); ++i) {
        if (fingerUsed[i] && fingerIds[i] == id) return static_cast<int>(i);
    }
    return -1;
}

// Skips slot 0 while the mouse holds it, and slots released in this batch, so a touch's release
// and another touch's press never share a slot within one batch.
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

void SdlInput::CloseControllers() {
    for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
    controllers.clear();
}

// The local arrays must be cleared along with GameControls. Otherwise the next key or pad event
// would combine with stale entries and send the old direction again.
void SdlInput::ReleaseHeld(World& world) {
    keysHeld.fill(false);
    padHeld.fill(false);
    stick = {};
    world.System<GameControls>().ReleaseAll();
}

bool SdlInput::HandleKey(const SDL_KeyboardEvent& key, World& world) {
    GameControls& controls = world.System<GameControls>();
    const SDL_Keycode sym = key.keysym.sym;
    const bool down = key.type == SDL_KEYDOWN;
    // Directions follow both press and release. Repeats are harmless because they store the same
    // state again.
    if (const int way = KeyWay(sym); way >= 0) {
        keysHeld[way] = down;
        controls.SetHeld(ControlSource::Keys, Held(keysHeld));
        return true;
    }
    // The remaining keys act once per press, so their releases and auto-repeats are left
    // unhandled.
    if (!down || key.repeat != 0) return false;
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_BACKSPACE:
            world.Input().QueueBackKey();
            return true;
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            controls.QueuePress(ControlButton::Submit);
            return true;
        case SDLK_p:
            controls.QueuePress(ControlButton::Pause);
            return true;
        default:
            return false;
    }
}

// All pads write into one shared set of held directions and one stick, so removing any pad clears
// them for the others too, until their next event.
bool SdlInput::HandleController(const SDL_Event& e, World& world) {
    GameControls& controls = world.System<GameControls>();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is an instance
            // id, so the search below compares joystick instance ids.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers.begin(); it != controllers.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    controllers.erase(it);
                    break;
                }
            }
            // A pad pulled out mid-press must not leave the ship drifting.
            padHeld.fill(false);
            stick = {};
            controls.SetHeld(ControlSource::DPad, {});
            controls.SetHeld(ControlSource::Stick, {});
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // An event carries one axis. The other component keeps its last value, and both are
            // sent together.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = StickAxis(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -StickAxis(e.caxis.value);  // SDL's y is down
            else return false;
            controls.SetHeld(ControlSource::Stick, stick);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (const int way = PadWay(e.cbutton.button); way >= 0) {
                padHeld[way] = down;
                controls.SetHeld(ControlSource::DPad, Held(padHeld));
                return true;
            }
            if (!down) return false;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: controls.QueuePress(ControlButton::Submit); return true;
                case SDL_CONTROLLER_BUTTON_B: world.Input().QueueBackKey(); return true;
                case SDL_CONTROLLER_BUTTON_START: controls.QueuePress(ControlButton::Pause); return true;
                default: return false;
            }
        }
        default:
            return false;
    }
}

// Hidden windows and mobile background events come through here as well. Repeated values need no
// check because UpdatePause compares the combined result.
void SdlInput::SetMinimised(World& world, bool value) {
    minimised = value;
    UpdatePause(world);
}

void SdlInput::SetFocused(World& world, bool value) {
    if (focused == value) return;
    focused = value;
    // Pause first on the way out and resume last on the way back, so the
    // focus callbacks see the application in its new state.
    if (!value) {
        ReleaseHeld(world);  // their key-up events go to the window that has focus now
        UpdatePause(world);
    }
    world.SendApplicationFocus(value);
    if (value) UpdatePause(world);
}

// Sends a pause or resume only when the combined state changes. If minimising is followed by a
// loss of focus, the second event sends no second pause, and regaining focus does not resume while
// the window is still minimised.
void SdlInput::UpdatePause(World& world) {
    const bool value = minimised || !focused;
    if (paused == value) return;
    paused = value;
    // Ducking comes first, so the world's pause handlers run with the audio already switched.
    world.System<AudioSystem>().SetDucked(value);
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
            // Drops a release that has no accepted press, and a press while a finger holds slot 0
            // or has left it in this batch.
            if (down == mouseDown || (down && (fingerUsed[0] || fingerEnding[0]))) return true;
            // Only presses are tested against the area. A drag that began inside may continue over
            // the bars, where its position is clamped to the edge.
            if (down && !InGameArea(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) return true;
            mouseDown = down;
            if (down) {
                input.QueueTouchDown(0, p);
            } else {
                input.QueueTouchUp(0, p);
                // Reserves slot 0 until the next BeginEvents, so neither a finger nor a new click
                // reuses it in this batch.
                fingerEnding[0] = true;
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Movement without an accepted press is swallowed, so hovering produces no touch.
            if (mouseDown) {
                input.QueueTouchMove(
                    0, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first and then take the same path as the mouse.
            const Vector2 p = WindowToScreen(e.tfinger.x * windowWidth, e.tfinger.y * windowHeight);
            if (e.type == SDL_FINGERDOWN) {
                if (!InGameArea(e.tfinger.x * windowWidth, e.tfinger.y * windowHeight)) return true;
                const int slot = TakeFingerSlot(e.tfinger.fingerId);
                if (slot >= 0) input.QueueTouchDown(slot, p);
                return true;
            }
            const int slot = FingerSlot(e.tfinger.fingerId);
            // A finger that landed on the bars or found no free slot has none here, so its
            // movement and release are ignored.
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
        case SDL_KEYUP:
            return HandleKey(e.key, world);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return HandleController(e, world);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Keep the pixel density the window had; the platform
                    // corrects it from the renderer when it can.
                    const float density = static_cast<float>(pixelWidth) / windowWidth;
                    // The density comes from the old width and serves both axes: at 1080 pixels
                    // for 540 units it is 2, so a 600x900 window gives 1200x1800 pixels.
                    SetWindowSize(e.window.data1, e.window.data2,
                                  static_cast<int>(std::lround(e.window.data1 * density)),
                                  static_cast<int>(std::lround(e.window.data2 * density)));
                    return true;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetMinimised(world, true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetMinimised(world, false);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocused(world, true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocused(world, false);
                    return true;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            SetMinimised(world, true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SetMinimised(world, false);
            return true;
        case SDL_QUIT:
            // SDL can report quitting more than once, but the world gets the signal a single time.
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
