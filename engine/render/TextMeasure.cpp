/*
 * Gives the size of a text block, either from a measurer a backend installed or from an estimate
 * by character count. Measure asks the installed function first and turns to Estimate while that
 * slot is empty. SetMeasurer fills the slot and moves a version number on, which text laid out
 * earlier can compare with its own.
 */
#include "engine/render/TextMeasure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"

namespace qv {
namespace {
TextMeasure::Measurer& Installed() {
    static TextMeasure::Measurer measurer;
    return measurer;
}
}  // namespace

Vector2 TextMeasure::Measure(std::string_view utf8, const TextStyle& style) {
    const Measurer& m = Installed();
    return m ? m(utf8, style) : Estimate(utf8, style);
}

namespace {
int measurerVersion = 0;
}

void TextMeasure::SetMeasurer(Measurer measurer) {
    Installed() = std::move(measurer);
    ++measurerVersion;
}

int TextMeasure::Version() { return measurerVersion; }

// This refers to the slot itself, not to a snapshot: copy it before calling SetMeasurer if the old
// measurer is to be put back later.
const TextMeasure::Measurer& TextMeasure::Current() {
    return Installed();
}

Vector2 TextMeasure::Estimate(std::string_view utf8, const TextStyle& style) {
    const float advance = 0.55f * style.fontSize;
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    // With <=, empty text still counts as one line, and a closing newline adds an empty one. The
    // last pass sets start to size + 1, which ends the loop.
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const float width = static_cast<float>(CountCodePoints(utf8.substr(start, end - start))) * advance;
        // Wrapping goes by width alone, not by words. At font size 20 a character is 11 wide, so
        // 30 of them take 330; with wrapWidth 100 that is ceil(3.3) = 4 lines, 100 wide.
        if (style.wrapWidth > 0 && width > style.wrapWidth) {
            lines += static_cast<int>(std::ceil(width / style.wrapWidth));
            widest = std::max(widest, style.wrapWidth);
        } else {
            lines += 1;
            widest = std::max(widest, width);
        }
        start = end + 1;
    }
    return {widest, lines * style.fontSize * 1.2f * style.lineSpacing};
}

}  // namespace qv
