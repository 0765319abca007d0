#pragma once
// Shared set-up for the SDL tests: no display (as on CI), a solid-colour
// texture maker and a pixel probe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace qv::test {

class NoDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        Sprites::Clear();
        Textures::Clear();
        Screen::SetSize(1080, 1920);
    }
};

inline TextureId SolidTexture(const std::string& name, int size, std::uint8_t r, std::uint8_t g,
                              std::uint8_t b) {
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
    return Textures::Create(name, std::move(image));
}

// Pixels in a rectangle (image rows, origin top-left) that differ from `background`.
inline int CountDiffering(const Image& image, int x0, int y0, int w, int h,
                          const std::uint8_t (&background)[3]) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                    std::abs(p[2] - background[2]) >
                24)
                ++n;
        }
    }
    return n;
}

}  // namespace qv::test
