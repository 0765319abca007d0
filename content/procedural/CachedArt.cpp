/*
 * Returns a picture from the generated-asset cache, or draws and stores it. An entry holds width
 * and height as two 32-bit numbers, then the RGBA bytes; one that doesn't fit this layout is drawn
 * again.
 */
#include "content/procedural/CachedArt.h"

#include <cstring>

#include "content/procedural/GeneratedCache.h"

namespace qv::procedural {
namespace {
constexpr const char* KIND = "picture";
}

Image CachedImage(const std::string& recipe, const std::function<Image()>& draw) {
    const cache::Key key = cache::MakeKey(KIND, recipe, recipe, PICTURE_GENERATOR_VERSION);
    if (auto bytes = cache::Read(KIND, key); bytes && bytes->size() >= 8) {
        std::uint32_t size[2];
        std::memcpy(size, bytes->data(), sizeof size);
        const std::size_t pixels = static_cast<std::size_t>(size[0]) * size[1] * 4;
        // The length must match exactly: a 2 by 3 picture takes 8 + 24 = 32 bytes. The side limit
        // stops a damaged header from requesting a huge image.
        if (size[0] > 0 && size[1] > 0 && size[0] <= 16384 && size[1] <= 16384 && bytes->size() == 8 + pixels) {
            Image image(static_cast<int>(size[0]), static_cast<int>(size[1]));
            std::memcpy(image.rgba.data(), bytes->data() + 8, pixels);
            return image;
        }
    }
    Image image = draw();
    // An empty picture is returned but not stored, since the check above would reject it.
    if (image.width > 0 && image.height > 0) {
        std::vector<std::uint8_t> bytes(8 + image.rgba.size());
        const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height)};
        std::memcpy(bytes.data(), size, sizeof size);
        std::memcpy(bytes.data() + 8, image.rgba.data(), image.rgba.size());
        cache::Write(KIND, key, bytes);
    }
    return image;
}

}  // namespace qv::procedural
