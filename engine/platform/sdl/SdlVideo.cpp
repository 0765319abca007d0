/*
 * Shares SDL video and SDL_ttf among several users through two separate counts. The first
 * successful acquire starts a library and the last release stops it. The counts are plain integers
 * without locking, so calls from several threads need outside ordering.
 */
#include "engine/platform/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace qv {
namespace {
int videoUsers = 0;
int textUsers = 0;

bool DriverAvailable(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        if (std::string(SDL_GetVideoDriver(i)) == name) return true;
    }
    return false;
}
}  // namespace

bool SdlVideo::Headless() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0');
}

// A failed start is not counted, so only a call that returned true should be paired with Release.
bool SdlVideo::Acquire() {
    if (videoUsers > 0) {
        ++videoUsers;
        return true;
    }
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // The hint must be set before SDL_InitSubSystem, which picks the driver. An empty variable
    // counts as unset, here and in Headless.
    if ((chosen == nullptr || *chosen == '\0') && Headless()) {
        // The dummy driver's windows draw with the software renderer into
        // memory; the offscreen one would start EGL just to do the same.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, DriverAvailable("dummy") ? "dummy" : "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("[SdlVideo] Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    ++videoUsers;
    return true;
}

void SdlVideo::Release() {
    // From 2 the count drops to 1 and SDL stays up; from 1 it reaches 0 and SDL stops. At 0 a call
    // does nothing.
    if (videoUsers == 0 || --videoUsers > 0) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlVideo::AcquireText() {
    if (textUsers == 0 && TTF_Init() != 0) {
        Log::Error(std::string("[SdlVideo] Cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    ++textUsers;
    return true;
}

// Fonts must be closed before the last user leaves, as SDL_ttf does not allow closing them after
// TTF_Quit.
void SdlVideo::ReleaseText() {
    if (textUsers == 0 || --textUsers > 0) return;
    TTF_Quit();
}

}  // namespace qv
