#pragma once
// The SDL run loop the app calls: a resizable window with SDL's
// accelerated renderer (the software renderer when there is none), events
// turned into input, the world stepped by real time and presented, with a
// frame cap from Application::TargetFrameRate(). The portrait game area is
// letterboxed into the window's shape (Letterbox.h), drawing and input
// alike; F11 and Alt+Enter switch desktop fullscreen. RunOffscreen draws frames
// without any window and keeps a screenshot of the last one.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlRenderBackend.h"

namespace qv {

struct SdlWindowOptions {
    std::string title = "Quelvar";
    // 0: fitted to the display the window opens on (letterbox::FirstWindow).
    int width = 0;
    int height = 0;
    bool fullscreen = false;  // desktop fullscreen
    bool resizable = true;
    bool vsync = true;
    bool forceSoftware = false;
};

class SdlPlatform {
public:
    // Without vsync or a target frame rate, frames are held to this rate.
    static constexpr int DEFAULT_FRAME_RATE = 60;
    // A longer frame (a stall, a debugger) counts as this long.
    static constexpr float MAX_FRAME_SECONDS = 0.1f;

    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window and its renderer; false (logged) when there is no way to.
    bool Open(const SdlWindowOptions& options = {});
    void Close();
    bool IsOpen() const { return renderer != nullptr; }
    bool Accelerated() const { return accelerated; }
    const char* RendererName() const;

    // Runs frames until the window is closed, RequestQuit is called, or
    // `maxFrames` frames have run (0: no limit). Returns the frames run.
    int Run(World& world, int maxFrames = 0);
    void RequestQuit() { quitRequested = true; }
    void SetFullscreen(bool value);
    bool Fullscreen() const;
    // Applies pending events to the world; false once quitting.
    bool PollEvents(World& world);
    // Saves the last frame Run drew, at the window's pixel size (the world of
    // that Run must still exist).
    bool SaveScreenshot(const std::string& path);

    // Steps the world `frames` times at 1/60 s (or the target frame rate),
    // drawn offscreen at the given size, and saves the last frame as a PNG
    // (no window or display needed). False when drawing or saving fails.
    static bool RunOffscreen(World& world, int frames, const std::string& screenshotPath, int width = 1080,
                             int height = 1920);

    SdlRenderBackend* Backend() { return backend.get(); }
    SdlInput& Input() { return input; }

private:
    void RefreshSize();
    // F11 and Alt+Enter; true when the event was one of them.
    bool HandleFullscreenKey(const SDL_Event& event);
    void CapFrame(Uint64 frameStart, bool vsynced);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
    SdlInput input;
    bool videoStarted = false;
    bool textStarted = false;
    bool padsStarted = false;
    bool accelerated = false;
    bool vsync = false;
    bool quitRequested = false;
    World* lastWorld = nullptr;  // the world of the last Run, for screenshots
};

}  // namespace qv
