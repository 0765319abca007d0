#pragma once
// The SDL run loop the app calls: a resizable portrait window with SDL's
// accelerated renderer (the software renderer when there is none), events
// turned into input, the world stepped by real time and presented, with a
// frame cap from Application::TargetFrameRate(). RunOffscreen draws frames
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
    int width = 540;  // 9:16, half a 1080 x 1920 phone
    int height = 960;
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
    void CapFrame(Uint64 frameStart, bool vsynced);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
    SdlInput input;
    bool videoStarted = false;
    bool textStarted = false;
    bool accelerated = false;
    bool vsync = false;
    bool quitRequested = false;
    World* lastWorld = nullptr;  // the world of the last Run, for screenshots
};

}  // namespace qv
