#pragma once
// PNG files for screenshots: 8-bit RGBA, written with our own deflate (no
// image library). Reading covers what this writer produces, which is enough
// for tests and tools to check a screenshot; other encoders' files are
// reported as unsupported, never misread.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace qv {

struct PngInfo {
    bool valid = false;  // signature, IHDR and every chunk's CRC are right
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;  // 6: RGBA
    std::string error;  // why not valid
};

std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

std::vector<std::uint8_t> EncodePng(const Image& image);
// Logs and returns false when the file cannot be written.
bool SavePng(const Image& image, const std::string& path);

PngInfo ReadPngInfo(std::span<const std::uint8_t> file);
PngInfo ReadPngInfo(const std::string& path);
// Decodes an 8-bit RGBA file; false (with a logged reason) otherwise.
bool LoadPng(const std::string& path, Image& out);
bool DecodePng(std::span<const std::uint8_t> file, Image& out);

}  // namespace qv
