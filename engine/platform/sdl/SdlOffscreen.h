#pragma once
// Drawing without a display: SDL's software renderer on a memory surface,
// read back as an Image (screenshots, tests, the render benchmark).
#include <SDL.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/render/Image.h"

namespace qv {

class SdlOffscreenTarget {
public:
    SdlOffscreenTarget(int width, int height);
    ~SdlOffscreenTarget();
    SdlOffscreenTarget(const SdlOffscreenTarget&) = delete;
    SdlOffscreenTarget& operator=(const SdlOffscreenTarget&) = delete;

    bool Valid() const { return backend != nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }
    SdlRenderBackend& Backend() { return *backend; }
    // What has been drawn so far.
    Image ReadImage();

private:
    int width, height;
    bool textStarted = false;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
};

// Draws the world as it stands (without stepping it) for a screen of the
// given size, which becomes the screen size. An empty image on failure.
Image RenderToImage(World& world, int width, int height, SdlFrameStats* stats = nullptr);

}  // namespace qv
