#pragma once
// Starting and stopping SDL's video and SDL_ttf for the engine. With no
// display (no DISPLAY or WAYLAND_DISPLAY and no driver chosen by the user),
// SDL is pointed at its dummy driver (else its offscreen one), so windows
// and screenshots still work on machines without a screen.
namespace qv {

class SdlVideo {
public:
    // Reference counted; false (and logged) when SDL video cannot start.
    static bool Acquire();
    static void Release();
    // SDL_ttf alone (offscreen drawing needs no video subsystem).
    static bool AcquireText();
    static void ReleaseText();
    // True when no display is reachable, so a hidden driver is used.
    static bool Headless();
};

}  // namespace qv
