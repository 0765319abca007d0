#pragma once
// PNG files through libpng: screenshots are written as 8-bit RGBA, and any
// ordinary PNG (grey, palette, 16-bit, with or without alpha, interlaced)
// reads back as 8-bit RGBA. Damaged files are reported, never misread.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace qv {

struct PngInfo {
    bool valid = false;  // a whole, undamaged PNG (every chunk's CRC checked)
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;  // as in the file's header: 6 is RGBA
    std::string error;  // why not valid
};

std::vector<std::uint8_t> EncodePng(const Image& image);
// Logs and returns false when the file cannot be written.
bool SavePng(const Image& image, const std::string& path);

PngInfo ReadPngInfo(std::span<const std::uint8_t> file);
PngInfo ReadPngInfo(const std::string& path);
// Decodes any PNG to 8-bit RGBA; false (with a logged reason) otherwise.
bool LoadPng(const std::string& path, Image& out);
bool DecodePng(std::span<const std::uint8_t> file, Image& out);

}  // namespace qv
