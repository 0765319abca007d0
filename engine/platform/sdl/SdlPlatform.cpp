/*
 * Owns the window, renderer and subsystems, and runs the world in them. Open acquires these in
 * order and Close undoes it, also after a partly failed Open. Run lends the render system the
 * backend and the audio system a local device, then repeats polling, stepping, presenting and
 * pacing, and takes both back before it returns. Size changes, from the window or from fullscreen
 * switches, go through RefreshSize, so that input and drawing share one game area. RunOffscreen
 * needs none of this state and steps the world at a fixed rate.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ApplicationControl.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlVideo.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"

namespace qv {

SdlPlatform::~SdlPlatform() {
    Close();
}

bool SdlPlatform::Open(const SdlWindowOptions& options) {
    // A second Open keeps the existing window and ignores the new options.
    if (IsOpen()) return true;
    // Touches come as finger events only; the back button reaches us as a key.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Acquired and started parts are remembered in flags, so Close gives back just what this
    // object took.
    videoStarted = SdlVideo::Acquire();
    if (!videoStarted) return false;
    textStarted = SdlVideo::AcquireText();
    // Pads are optional: a machine without the subsystem plays with keys and mouse.
    padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted) Log::Message(std::string("[SdlPlatform] No game controllers: ") + SDL_GetError());

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = options.width, height = options.height;
    // If either dimension is missing, both are replaced, so a width given alone is not kept.
    if (width <= 0 || height <= 0) {
        // Fitted to the display the window opens on, bars and panels excluded.
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        const letterbox::Size size = letterbox::FirstWindow(usable.w, usable.h);
        width = size.width;
        height = size.height;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
    if (window == nullptr) {
        Log::Error(std::string("[SdlPlatform] Cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    // The renderer is still null after this block when software was forced or the accelerated one
    // failed, and both cases fall through to the software attempt below.
    if (!options.forceSoftware) {
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    }
    if (renderer == nullptr) {
        if (!options.forceSoftware)
            Log::Message("[SdlPlatform] No accelerated renderer; using the software one");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        Log::Error(std::string("[SdlPlatform] Cannot create a renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    // Asks what was really created, since it can differ from the options. Run relies on this vsync
    // value to decide whether the display paces the frames.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    backend = std::make_unique<SdlRenderBackend>(renderer);
    // Needs window, renderer and backend to exist, as it passes the first game area to the
    // backend.
    RefreshSize();
    // Clears a request left from an earlier session of this object. The quit flags in the input
    // and in ApplicationControl are not touched here.
    quitRequested = false;
    ApplicationControl::SetURLOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Error("[SdlPlatform] Cannot open " + url + ": " + SDL_GetError());
        return false;
    });
    Log::Message(std::string("[SdlPlatform] Window open, renderer ") + RendererName());
    return true;
}

void SdlPlatform::Close() {
    ApplicationControl::SetURLOpener(nullptr);
    // The order matters: the backend's textures go before their renderer, controllers before their
    // subsystem, the renderer before its window, and text and video last. Pointers and flags are
    // reset along the way, so calling Close again, as the destructor does, releases nothing twice.
    backend.reset();
    input.CloseControllers();
    if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted = false;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    if (textStarted) SdlVideo::ReleaseText();
    if (videoStarted) SdlVideo::Release();
    textStarted = videoStarted = false;
}

const char* SdlPlatform::RendererName() const {
    if (renderer == nullptr) return "none";
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name;
}

void SdlPlatform::RefreshSize() {
    // Events carry window coordinates while drawing uses pixels, and on a dense screen the two
    // differ, for example 540 by 960 against 1080 by 1920. Input gets both and works out the area
    // that the backend then draws into.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    input.SetWindowSize(ww, wh, pw, ph);
    if (backend) backend->SetGameArea(input.Area());
}

void SdlPlatform::SetFullscreen(bool value) {
    // SDL's window flags are the only record of the mode, so there is no separate state to keep in
    // step.
    if (window == nullptr || value == Fullscreen()) return;
    if (SDL_SetWindowFullscreen(window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("[SdlPlatform] Cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    RefreshSize();
}

bool SdlPlatform::Fullscreen() const {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlPlatform::HandleFullscreenKey(const SDL_Event& e) {
    // Key repeats are ignored, otherwise holding F11 would flip the mode over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !altEnter) return false;
    SetFullscreen(!Fullscreen());
    return true;
}

bool SdlPlatform::PollEvents(World& world) {
    SDL_Event e;
    // Must come once before the batch, so that finger ids which ended in the previous frame can be
    // taken again.
    input.BeginEvents();
    while (SDL_PollEvent(&e) != 0) {
        // A fullscreen key is consumed here, so Alt+Enter does not also reach the input as a
        // submit.
        if (HandleFullscreenKey(e)) continue;
        input.Handle(e, world);
        // SIZE_CHANGED is sent for resizes by the user and by the program alike. Refreshing at
        // once means later events in the same batch are mapped with the new size.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
    }
    // Any one of three sources ends the loop: a quit event, RequestQuit on this object, or the
    // application-wide request.
    return !input.QuitRequested() && !quitRequested && !ApplicationControl::IsQuitRequested();
}

void SdlPlatform::CapFrame(Uint64 frameStart, bool vsynced) {
    int target = Application::TargetFrameRate();
    if (target <= 0) {
        if (vsynced) return;  // the display paces us
        target = DEFAULT_FRAME_RATE;
    }
    // Seconds allowed for the frame, counted from its start, so time spent stepping and presenting
    // is included. At 60 frames a second this is about 16.7 ms; after 6.7 ms of work about 10 ms
    // are left, and the first sleep asks for 9 ms.
    const double budget = 1.0 / target;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        const double left = budget - elapsed;
        // A frame already over budget returns at once, and the lost time is not made up by later
        // frames.
        if (left <= 0) return;
        // Sleep most of the rest; the last millisecond is waited out precisely.
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        else
            SDL_Delay(0);
    }
}

int SdlPlatform::Run(World& world, int maxFrames) {
    if (!IsOpen()) {
        Log::Error("[SdlPlatform] Run called without an open window");
        return 0;
    }
    RenderSystem& render = world.System<RenderSystem>();
    // World::Step draws through this backend, so it has to be attached before the first step.
    render.SetBackend(backend.get());
    // Sound for the length of the run: the device is detached (which closes
    // it) before Run returns, so the world never holds a dead device. One that
    // will not open leaves the world on its silent null device.
    SdlAudioDevice audio;
    AudioSystem& sound = world.System<AudioSystem>();
    sound.AttachDevice(&audio);
    lastWorld = &world;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    // Events are polled before the limit is tested, so they are handled once more after the last
    // allowed frame. Passes spent paused do not count towards maxFrames.
    while (PollEvents(world) && (maxFrames <= 0 || frames < maxFrames)) {
        if (input.Paused()) {
            // Minimised or in the background: no frames until we are back.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarts the clock, so the time spent paused is not passed to the world as one long
            // step.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        // A stall of 0.25 s steps the world by 0.1 s, and the remaining 0.15 s is dropped because
        // last moves to the real start time.
        const float dt = std::min(static_cast<float>((start - last) / frequency), MAX_FRAME_SECONDS);
        last = start;
        world.Step(dt);
        SDL_RenderPresent(renderer);
        ++frames;
        CapFrame(start, vsync);
    }
    // Both pointers refer to things that can go before the world does: the device is local to this
    // call, and the backend goes with Close.
    sound.AttachDevice(nullptr);
    render.SetBackend(nullptr);
    return frames;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    if (!IsOpen()) return false;
    // After a present the back buffer's content is undefined, so the last
    // frame's list is drawn again (not presented) before it is read.
    if (lastWorld != nullptr) {
        if (RenderSystem* render = lastWorld->FindSystem<RenderSystem>()) backend->Draw(render->LastList());
    }
    // Read the whole window, bars included: SDL reads the viewport's part only.
    SDL_RenderSetViewport(renderer, nullptr);
    // Sized in output pixels rather than window coordinates, to match what is read back.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Image image(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        Log::Error(std::string("[SdlPlatform] Cannot read the window's pixels: ") + SDL_GetError());
        return false;
    }
    return SavePng(image, path);
}

bool SdlPlatform::RunOffscreen(World& world, int frames, const std::string& screenshotPath, int width,
                               int height) {
    SdlOffscreenTarget target(width, height);
    if (!target.Valid()) return false;
    Screen::SetSize(width, height);
    RenderSystem& render = world.System<RenderSystem>();
    render.SetBackend(&target.Backend());
    // A fixed step makes the run independent of real time: 120 frames at the default rate advance
    // the world by two seconds, however long they take to draw.
    const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : DEFAULT_FRAME_RATE;
    for (int i = 0; i < frames; ++i) world.Step(1.0f / rate);
    // Detached before the target leaves scope. The single picture below is therefore drawn by
    // calling the target's backend directly.
    render.SetBackend(nullptr);
    // No frames asked for: a picture of the world as it stands.
    if (frames <= 0) target.Backend().Draw(render.BuildFrame(width, height));
    if (screenshotPath.empty()) return true;
    const Image image = target.ReadImage();
    // A failed read gives an empty image, which the width test catches before anything is written.
    return image.width > 0 && SavePng(image, screenshotPath);
}

}  // namespace qv
