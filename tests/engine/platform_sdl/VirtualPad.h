#pragma once
// A virtual game controller (SDL's virtual joystick), opened through SDL's
// game-controller API as a real pad would be once its arrival is polled.
#include <SDL.h>

namespace qv::test {

class VirtualPad {
public:
    VirtualPad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        started = true;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualPad() {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Ready() const { return index >= 0; }
    SDL_Joystick* Joystick() {
        if (joystick == nullptr) joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        return joystick;
    }
    // Holds (true) or lets go of a button; the next poll of events sees it.
    void SetButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(Joystick(), button, down ? 1 : 0);
        SDL_JoystickUpdate();
    }

    int index = -1;
    bool started = false;
    SDL_Joystick* joystick = nullptr;
};

}  // namespace qv::test
