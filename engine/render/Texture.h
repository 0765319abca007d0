#pragma once
// Textures: pictures the renderer can draw, each with a stable id and a unique
// name. The pixels stay here on the CPU side; a backend uploads a texture the
// first time it draws it and again whenever its version moves on.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace qv {

// 0 names no texture: the item is filled with its colour alone.
using TextureId = std::uint32_t;

enum class TextureFilter : std::uint8_t { Linear, Nearest };

struct Texture {
    TextureId id = 0;
    std::string name;
    Image image;
    std::uint32_t version = 1;  // moves on whenever the pixels change
    TextureFilter filter = TextureFilter::Linear;

    int Width() const { return image.width; }
    int Height() const { return image.height; }
};

// The process-wide set of textures (content registers its pictures at start-up).
class Textures {
public:
    // Registers a picture under a name. A name already in use keeps its id and
    // takes the new pixels, so sprites and renderers that hold it follow.
    static TextureId Create(std::string name, Image image);
    // Replaces the pixels of an existing texture; false for an unknown id.
    static bool Update(TextureId id, Image image);
    static const Texture* Get(TextureId id);
    static const Texture* Find(std::string_view name);
    static TextureId IdOf(std::string_view name);  // 0 when unknown
    static std::size_t Count();
    // Forgets every texture (tests). Ids are never reused, so a backend's
    // cached copies of forgotten textures can never be mistaken for new ones.
    static void Clear();
    // Moves on whenever any texture is added, given new pixels or forgotten,
    // so values worked out from texture sizes (sprite texture coordinates)
    // can tell with one comparison that they still hold.
    static std::uint32_t Epoch() { return epoch; }

private:
    static inline std::uint32_t epoch = 1;
};

}  // namespace qv
