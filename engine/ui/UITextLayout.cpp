/*
 * Works in two passes over one flat list of glyphs. LayoutInto decodes the spans into code points,
 * each with its advance and the index of its span, and BreakLines cuts that list into index ranges
 * without looking at spans, so a word coloured in two parts still wraps as one. LayoutInto then
 * turns each range back into UTF-8 runs.
 */
#include "engine/ui/UITextLayout.h"

#include "engine/ui/UITextMetrics.h"
#include "engine/core/Utf8.h"

namespace qv {

std::string UITextLine::Text() const {
    std::string out;
    for (const auto& run : runs) out += run.text;
    return out;
}

namespace uitext {
namespace {

struct Glyph {
    char32_t codePoint;
    std::size_t span;
    float advance;
};

struct LineRange {
    std::size_t begin, end;
};

// Slightly generous so that text measured exactly at the limit still fits.
constexpr float FIT_TOLERANCE = 1e-3f;

// Greedy: glyphs join the line that began at `start` until one would overflow. `width` must stay
// the sum of the advances from start up to i, so each move of start resets or recounts it. Ranges
// exclude their end, and the newline or space that caused a break lies in none of them.
void BreakLines(const std::vector<Glyph>& glyphs, float maxWidth, std::vector<LineRange>& lines) {
    lines.clear();
    const bool wrap = maxWidth > 0;
    const std::size_t none = static_cast<std::size_t>(-1);
    std::size_t start = 0, lastSpace = none;
    float width = 0;
    auto widthOf = [&](std::size_t from, std::size_t to) {
        float w = 0;
        for (std::size_t k = from; k < to; ++k) w += glyphs[k].advance;
        return w;
    };
    auto skipSpaces = [&](std::size_t from) {
        while (from < glyphs.size() && glyphs[from].codePoint == U' ') ++from;
        return from;
    };
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.codePoint == U'\n') {
            lines.push_back({start, i});
            start = i + 1;
            width = 0;
            lastSpace = none;
            continue;
        }
        const bool overflows = wrap && width + g.advance > maxWidth + FIT_TOLERANCE;
        if (g.codePoint == U' ') {
            if (overflows) {  // the space itself is the break
                lines.push_back({start, i});
                start = skipSpaces(i);
                // The loop's ++i then lands on start, the first glyph after the spaces. skipSpaces
                // passes at least the space at i, so start - 1 can't wrap below zero.
                i = start - 1;
                width = 0;
                lastSpace = none;
                continue;
            }
            lastSpace = i;
            width += g.advance;
            continue;
        }
        // With a limit of 5 and advances of 1, "ab cdef" overflows at e: the line closes as "ab",
        // start moves to c, width is recounted as 2 for "cd", and e joins it. A glyph at the start
        // of a line is accepted even if it's wider than the limit, as breaking before it would
        // only leave an empty line.
        if (overflows && i > start) {
            if (lastSpace != none) {
                lines.push_back({start, lastSpace});
                start = lastSpace + 1;
                lastSpace = none;
                width = widthOf(start, i);
            }
            // What is left of the word may still be too wide: break inside it.
            if (width + g.advance > maxWidth + FIT_TOLERANCE && i > start) {
                lines.push_back({start, i});
                start = i;
                width = 0;
            }
        }
        width += g.advance;
    }
    // Runs even when nothing is left, so empty text gives one empty line, and text ending in "\n"
    // gets an empty last line.
    lines.push_back({start, glyphs.size()});
    // Spaces before a break are not part of the line's width.
    for (auto& line : lines) {
        while (line.end > line.begin && glyphs[line.end - 1].codePoint == U' ') --line.end;
    }
}

}  // namespace

void LayoutInto(const std::vector<UITextSpan>& spans, const UITextLayoutSettings& settings,
                std::vector<UITextLine>& out) {
    // Kept between calls, like the lines and runs written over in place: a
    // label relaid with text of the same shape touches no heap.
    static thread_local std::vector<Glyph> glyphs;
    static thread_local std::vector<LineRange> ranges;
    glyphs.clear();
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string& text = spans[s].text;
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t cp = DecodeUtf8(text, pos);
            glyphs.push_back({cp, s, UITextMetrics::Advance(cp, settings.fontSize, settings.font)});
        }
    }
    BreakLines(glyphs, settings.maxWidth, ranges);
    std::size_t usedLines = 0;
    for (const LineRange& range : ranges) {
        // Lines past the limit are dropped, not merged into the last one.
        if (settings.maxLines > 0 && static_cast<int>(usedLines) == settings.maxLines) break;
        if (usedLines == out.size()) out.emplace_back();
        UITextLine& line = out[usedLines++];
        std::size_t usedRuns = 0;
        float x = 0;
        for (std::size_t k = range.begin; k < range.end; ++k) {
            const Glyph& g = glyphs[k];
            // A run starts at the line's start and wherever the span changes, so a span wrapped
            // over two lines gives a run in each. Testing k == range.begin first keeps glyphs[k -
            // 1] from being read at k = 0.
            if (k == range.begin || glyphs[k - 1].span != g.span) {
                const UITextSpan& span = spans[g.span];
                if (usedRuns == line.runs.size()) line.runs.emplace_back();
                UITextRun& run = line.runs[usedRuns++];
                run.text.clear();
                run.tinted = span.tinted;
                run.color = span.color;
                run.x = x;
                run.width = 0;
            }
            UITextRun& run = line.runs[usedRuns - 1];
            utf8::Append(run.text, g.codePoint);
            run.width += g.advance;
            x += g.advance;
        }
        // Reused lines may hold more runs than this text needs; the old ones must go, or they
        // would show up after the new ones.
        line.runs.resize(usedRuns);
        line.width = x;
    }
    out.resize(usedLines);
}

std::vector<UITextLine> Layout(const std::vector<UITextSpan>& spans, const UITextLayoutSettings& settings) {
    std::vector<UITextLine> lines;
    LayoutInto(spans, settings, lines);
    return lines;
}

// A "\n" adds nothing, since its advance is 0, so text of several lines measures as their sum
// rather than the widest.
float Measure(std::string_view text, float fontSize, std::string_view font) {
    float width = 0;
    for (std::size_t pos = 0; pos < text.size();)
        width += UITextMetrics::Advance(DecodeUtf8(text, pos), fontSize, font);
    return width;
}

}  // namespace uitext
}  // namespace qv
