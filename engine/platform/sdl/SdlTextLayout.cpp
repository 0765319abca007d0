/*
 * Turns a styled UTF-8 run into lines of measured text, and those into one white picture. Layout
 * does the shared work for Measure and Render: it cuts the text into pieces of one font face,
 * collects break positions, then fills lines paragraph by paragraph using MeasureSpan. Its results
 * stay in members that the next Layout overwrites, so they must be used before another run is laid
 * out. Pieces and lines are byte ranges cut independently; whoever needs a piece of a line
 * intersects the two.
 */
#include "engine/platform/sdl/SdlTextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextMeasure.h"
#include "engine/core/Utf8.h"

namespace qv {
namespace {

// Vowel signs and tone marks that sit above or below the preceding consonant. A break before one
// would tear it from its letter.
bool IsThaiMark(char32_t cp) {
    return cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E);
}
bool IsThai(char32_t cp) {
    return cp >= 0x0E00 && cp <= 0x0E7F;
}

// Copies white-with-alpha glyphs into the canvas, keeping the stronger alpha
// where pieces touch (a plain blit onto a transparent canvas would darken the
// glyph edges).
void Composite(SDL_Surface* glyphs, SDL_Surface* canvas, int dx, int dy) {
    // The pixel loop reads alpha from the top byte, so other formats are converted first; the
    // nested call then finds the right format and goes no deeper.
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (converted == nullptr) return;
        Composite(converted, canvas, dx, dy);
        SDL_FreeSurface(converted);
        return;
    }
    SDL_LockSurface(glyphs);
    for (int y = 0; y < glyphs->h; ++y) {
        const int cy = y + dy;
        if (cy < 0 || cy >= canvas->h) continue;
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(glyphs->pixels) + y * glyphs->pitch);
        auto* dst =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(canvas->pixels) + cy * canvas->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            const int cx = x + dx;
            if (cx < 0 || cx >= canvas->w) continue;
            const std::uint32_t a = src[x] >> 24;
            // Alpha 0x40 over 0x80 leaves 0x80, while 0xC0 replaces it. Colour is always written
            // as white, and the canvas must be locked by the caller.
            if (a > (dst[cx] >> 24)) dst[cx] = a << 24 | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(glyphs);
}

}  // namespace

int SdlTextLayout::PixelSize(const TextStyle& style) const {
    return std::clamp(static_cast<int>(std::lround(style.fontSize)), SdlFonts::MIN_SIZE, SdlFonts::MAX_SIZE);
}

// Adds up the widths of the parts of the span that fall in each piece, so pieces must be those of
// the same text. A piece without a font adds nothing. The copy into scratch is needed because
// SDL_ttf wants a terminated string, which a view does not promise.
float SdlTextLayout::MeasureSpan(std::string_view utf8, std::size_t begin, std::size_t end, int size) {
    float width = 0;
    for (const Piece& p : pieces) {
        const std::size_t b = std::max(begin, p.begin), e = std::min(end, p.end);
        if (b >= e) continue;
        TTF_Font* font = fonts.Get(p.face, size);
        if (font == nullptr) continue;
        scratch.assign(utf8.substr(b, e - b));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) == 0) width += static_cast<float>(w);
    }
    return width;
}

void SdlTextLayout::Layout(std::string_view utf8, const TextStyle& style) {
    const int size = PixelSize(style);
    pieces.clear();
    lines.clear();
    blockWidth = 0;

    // Pieces by face; break opportunities are found on the way.
    breaks.clear();
    int face = -1;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (cp == '\n') {
            breaks.push_back(at);
            continue;
        }
        const int f = fonts.FaceFor(cp, face);
        // A newline does not end a piece: "ab\ncd" in one face is a single piece 0 to 5. That is
        // harmless because lines never include the newline, and pieces are clipped to lines.
        if (pieces.empty() || f != face) pieces.push_back({at, pos, f});
        pieces.back().end = pos;
        face = f;
        // A break is the byte where the next line may start: after a space, before a Thai letter.
        // Positions are pushed in ascending order, which the binary search below relies on.
        if (cp == ' ')
            breaks.push_back(pos);
        else if (IsThai(cp) && !IsThaiMark(cp))
            breaks.push_back(at);
    }

    lineHeight = 0;
    ascent = 0;
    for (int f = 0; f < fonts.FaceCount(); ++f) {
        // Only faces in use count, and the tallest sets one height and baseline for all lines.
        // Text with no pieces, empty or just newlines, takes its height from face 0.
        bool used = pieces.empty() ? f == 0 : std::any_of(pieces.begin(), pieces.end(), [f](const Piece& p) {
            return p.face == f;
        });
        TTF_Font* font = used ? fonts.Get(f, size) : nullptr;
        if (font == nullptr) continue;
        lineHeight = std::max(lineHeight, static_cast<float>(TTF_FontLineSkip(font)));
        ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(font)));
    }
    lineHeight *= style.lineSpacing;

    auto trimmed = [&](std::size_t begin, std::size_t end) {
        while (end > begin && utf8[end - 1] == ' ') --end;
        return end;
    };
    auto push = [&](std::size_t begin, std::size_t end) {
        end = trimmed(begin, end);
        const float w = MeasureSpan(utf8, begin, end, size);
        lines.push_back({begin, end, w});
        blockWidth = std::max(blockWidth, w);
    };

    std::size_t paragraph = 0;
    // The <= lets an empty last paragraph through: "a\n" gives two lines, and empty text gives one
    // of width 0.
    while (paragraph <= utf8.size()) {
        std::size_t paragraphEnd = utf8.find('\n', paragraph);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = utf8.size();
        if (style.wrapWidth <= 0) {
            push(paragraph, paragraphEnd);
        } else {
            std::size_t lineStart = paragraph;
            std::size_t lastFit = std::string_view::npos;
            // Starts past the paragraph's first byte, since a break there, as before a leading
            // Thai letter, would only cut off an empty line.
            auto next = std::lower_bound(breaks.begin(), breaks.end(), paragraph + 1);
            for (;;) {
                const bool atEnd = next == breaks.end() || *next >= paragraphEnd;
                const std::size_t candidate = atEnd ? paragraphEnd : *next;
                // Say each character is 10 wide and the wrap is 55. In "aa bb cc" the breaks are 3
                // and 6; "aa" (20) and "aa bb" (50) fit, the whole (80) does not, so the line is
                // cut at 6 and "cc" starts the next. Trailing spaces are left out of the width.
                const bool fits =
                    MeasureSpan(utf8, lineStart, trimmed(lineStart, candidate), size) <= style.wrapWidth;
                if (fits) {
                    if (atEnd) {
                        push(lineStart, paragraphEnd);
                        break;
                    }
                    // After a run of spaces is skipped, a remaining break can lie at or before
                    // lineStart. Its span is empty and fits, so the cut below accepts lastFit only
                    // when it is past lineStart; otherwise the loop could cut without moving on.
                    lastFit = candidate;
                    ++next;
                    continue;
                }
                // Too long: end the line at the last place that fitted, or, for
                // a single word wider than the wrap, let it stick out.
                std::size_t cut =
                    lastFit != std::string_view::npos && lastFit > lineStart ? lastFit : candidate;
                push(lineStart, cut);
                lineStart = cut;
                while (lineStart < paragraphEnd && utf8[lineStart] == ' ') ++lineStart;
                lastFit = std::string_view::npos;
                if (cut == candidate) {
                    if (atEnd) break;
                    ++next;
                }
                if (lineStart >= paragraphEnd) break;
            }
        }
        paragraph = paragraphEnd + 1;
    }
}

Vector2 SdlTextLayout::Measure(std::string_view utf8, const TextStyle& style) {
    if (fonts.FaceCount() == 0) return TextMeasure::Estimate(utf8, style);
    std::size_t end = 0;
    const char32_t first = utf8.empty() ? 0 : DecodeUtf8(utf8, end);
    const bool single = !utf8.empty() && end == utf8.size() && first != '\n';
    // Code point in the upper half, pixel size from bit 8, line spacing in sixteenths in the low
    // byte: size 20 at spacing 1 gives 20 * 256 + 16 = 5136 below the code point. Wrap width is
    // left out because one character cannot be split.
    const std::uint64_t key = static_cast<std::uint64_t>(first) << 32 |
                              static_cast<std::uint32_t>(PixelSize(style)) << 8 |
                              static_cast<std::uint32_t>(std::lround(style.lineSpacing * 16) & 0xFF);
    if (single) {
        if (auto it = characterSizes.find(key); it != characterSizes.end()) return it->second;
    }
    if (single && (first == U' ' || first == U'\t' || first == U'\u00A0')) {
        // Line layout trims trailing white space, so a lone space would measure
        // 0; callers that add up characters need its advance: "x x" - "xx".
        Vector2 size{0, lineHeight};
        if (TTF_Font* font = fonts.Get(0, PixelSize(style))) {
            int spaced = 0, joined = 0, h = 0;
            std::string probe;
            probe.reserve(utf8.size() + 2);
            probe.push_back('x');
            probe.append(utf8);
            probe.push_back('x');
            if (TTF_SizeUTF8(font, probe.c_str(), &spaced, &h) == 0 && TTF_SizeUTF8(font, "xx", &joined, &h) == 0) {
                size = {static_cast<float>(spaced - joined), static_cast<float>(TTF_FontLineSkip(font))};
            }
        }
        characterSizes.emplace(key, size);
        return size;
    }
    Layout(utf8, style);
    const Vector2 size{blockWidth, lineHeight * static_cast<float>(lines.size())};
    if (single) characterSizes.emplace(key, size);
    return size;
}

SDL_Surface* SdlTextLayout::Render(std::string_view utf8, const TextStyle& style, int margin, int outline) {
    if (utf8.empty() || fonts.FaceCount() == 0) return nullptr;
    Layout(utf8, style);
    const int size = PixelSize(style);
    const int width = static_cast<int>(std::ceil(blockWidth)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(lineHeight * lines.size())) + 2 * margin;
    // Text of nothing but spaces is trimmed to width 0 and yields no picture.
    if (width <= 2 * margin || height <= 2 * margin) return nullptr;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) {
        Log::Error(std::string("[SdlTextLayout] Cannot create a text surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, 0);
    SDL_LockSurface(canvas);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float x = static_cast<float>(margin);
        // In a block 100 wide, a line of 60 starts 20 further right when centred and 40 when
        // right-aligned.
        if (style.align == TextAlign::Center) x += (blockWidth - line.width) * 0.5f;
        if (style.align == TextAlign::Right) x += blockWidth - line.width;
        const float top = margin + lineHeight * static_cast<float>(i);
        for (const Piece& p : pieces) {
            const std::size_t b = std::max(line.begin, p.begin), e = std::min(line.end, p.end);
            if (b >= e) continue;
            TTF_Font* plain = fonts.Get(p.face, size);
            // The outlined font only draws; ascent and advance come from the plain one, so both
            // pictures place their glyphs alike. The outlined glyph image starts `outline` pixels
            // further up and left, hence the subtraction below. A margin smaller than the outline
            // would let Composite clip the edges.
            TTF_Font* drawn = outline > 0 ? fonts.Get(p.face, size, outline) : plain;
            if (plain == nullptr || drawn == nullptr) continue;
            scratch.assign(utf8.substr(b, e - b));
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(drawn, scratch.c_str(), white)) {
                // Lowers faces with a smaller ascent onto the common baseline: 20 for the block
                // and 15 for the piece moves it down 5.
                const float y = top + ascent - static_cast<float>(TTF_FontAscent(plain));
                Composite(glyphs, canvas, static_cast<int>(std::lround(x)) - outline,
                          static_cast<int>(std::lround(y)) - outline);
                SDL_FreeSurface(glyphs);
            }
            // Advances even when drawing failed, so later pieces keep their measured places.
            int w = 0, h = 0;
            if (TTF_SizeUTF8(plain, scratch.c_str(), &w, &h) == 0) x += static_cast<float>(w);
        }
    }
    SDL_UnlockSurface(canvas);
    return canvas;
}

}  // namespace qv
