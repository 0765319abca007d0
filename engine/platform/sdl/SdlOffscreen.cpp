/*
 * Builds a software renderer over a memory surface and reads the result back as an Image. The
 * constructor works in stages and makes the backend last, so a failure at any stage leaves Valid()
 * false and Backend() must not be called. RenderToImage checks this, then sets the screen size
 * before building the frame for it.
 */
#include "engine/platform/sdl/SdlOffscreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlVideo.h"
#include "engine/render/RenderSystem.h"

namespace qv {

SdlOffscreenTarget::SdlOffscreenTarget(int w, int h) : width(w), height(h) {
    if (w <= 0 || h <= 0) {
        Log::Error("[SdlOffscreen] A target needs a positive size");
        return;
    }
    // Taken before the backend, which holds fonts, and given back last in the destructor.
    textStarted = SdlVideo::AcquireText();
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error(std::string("[SdlOffscreen] Cannot create a surface: ") + SDL_GetError());
        return;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        Log::Error(std::string("[SdlOffscreen] Cannot create a software renderer: ") + SDL_GetError());
        return;
    }
    backend = std::make_unique<SdlRenderBackend>(renderer);
}

SdlOffscreenTarget::~SdlOffscreenTarget() {
    backend.reset();  // its textures belong to the renderer
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (textStarted) SdlVideo::ReleaseText();
}

Image SdlOffscreenTarget::ReadImage() {
    if (renderer == nullptr) return {};
    Image image(width, height);
    // The pitch is four bytes a pixel with no row padding, so a width of 1080 gives 4320.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
        Log::Error(std::string("[SdlOffscreen] Cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return image;
}

Image RenderToImage(World& world, int width, int height, SdlFrameStats* stats) {
    SdlOffscreenTarget target(width, height);
    if (!target.Valid()) return {};
    Screen::SetSize(width, height);
    target.Backend().Draw(world.System<RenderSystem>().BuildFrame(width, height));
    if (stats != nullptr) *stats = target.Backend().LastFrame();
    return target.ReadImage();
}

}  // namespace qv
