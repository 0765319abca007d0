#pragma once
// Lays out a text run and rasterises it with SDL_ttf: the text is cut into
// pieces by font face (see SdlFonts), into lines at line breaks and, with a
// wrap width, between words (between letters for Thai, which has no spaces),
// and each line is aligned. The picture is white with alpha; colour is given
// when it is drawn, so one picture serves every colour.
#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/SdlFonts.h"
#include "engine/render/DrawList.h"

namespace qv {

class SdlTextLayout {
public:
    explicit SdlTextLayout(SdlFonts& fonts) : fonts(fonts) {}

    // The block's size in pixels.
    Vector2 Measure(std::string_view utf8, const TextStyle& style);
    // A new ARGB8888 surface (the caller frees it), with `margin` empty pixels
    // round the block; with `outline` > 0 the glyphs are drawn outlined by that
    // many pixels, placed so that they line up with the plain picture of the
    // same margin. nullptr for empty text or without fonts.
    SDL_Surface* Render(std::string_view utf8, const TextStyle& style, int margin, int outline);

private:
    struct Piece {
        std::size_t begin, end;  // bytes
        int face;
    };
    struct Line {
        std::size_t begin, end;
        float width;
    };
    void Layout(std::string_view utf8, const TextStyle& style);
    float MeasureSpan(std::string_view utf8, std::size_t begin, std::size_t end, int size);
    int PixelSize(const TextStyle& style) const;

    SdlFonts& fonts;
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    std::vector<std::size_t> breaks;
    // Single characters measured before, by code point and pixel size: the UI
    // toolkit measures labels one character at a time.
    std::unordered_map<std::uint64_t, Vector2> characterSizes;
    std::string scratch;
    float lineHeight = 0, ascent = 0, blockWidth = 0;
};

}  // namespace qv
