#pragma once
// Textures: pictures the renderer can draw, each with a stable id and a unique
// name. The pixels stay here on the CPU side; a backend uploads a texture the
// first time it draws it and again whenever its version moves on.
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The process-wide set of textures (content registers its pictures at
// start-up). Used from the main thread only; CreateLater's drawings are the
// one part that runs elsewhere.
class Textures {
public:
    // Registers a picture under a name. A name already in use keeps its id and
    // takes the new pixels, so sprites and renderers that hold it follow.
    static TextureId Create(std::string name, Image image);
    // Registers a picture that `draw` makes on a worker thread, for pictures
    // the first frames do not show. The name and id are there at once; the
    // pixels come when the drawing is done. Whoever reads the texture (Get,
    // Find) waits for them, so a texture is never read half made; FinishReady
    // takes in the finished ones without waiting. `draw` runs on another
    // thread: it draws from what it captured and touches no registry or world.
    // A drawing that fails leaves the texture empty and is logged.
    static TextureId CreateLater(std::string name, std::function<Image()> draw);
    // Takes in every picture whose drawing is done; never waits.
    static void FinishReady();
    // Waits for every picture still being drawn.
    static void FinishAll();
    // Pictures from CreateLater not taken in yet, and all asked for since the last Clear.
    static std::size_t Pending();
    static std::size_t AskedLater();
    // Replaces the pixels of an existing texture; false for an unknown id.
    static bool Update(TextureId id, Image image);
    static const Texture* Get(TextureId id);
    static const Texture* Find(std::string_view name);
    static TextureId IdOf(std::string_view name);  // 0 when unknown
    static std::size_t Count();
    // Forgets every texture (tests). Ids are never reused, so a backend's
    // cached copies of forgotten textures can never be mistaken for new ones.
    // Drops the drawings not begun and waits for the running ones; the
    // textures they were for stay empty. A program calls it before it
    // returns from main; the next CreateLater starts the workers again.
    static void StopDrawing();
    // Pictures still being drawn are dropped (StopDrawing).
    static void Clear();
    // Moves on whenever any texture is added, given new pixels or forgotten,
    // so values worked out from texture sizes (sprite texture coordinates)
    // can tell with one comparison that they still hold.
    static std::uint32_t Epoch() { return epoch; }

private:
    static inline std::uint32_t epoch = 1;
};

}  // namespace qv
