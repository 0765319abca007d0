#include "engine/ui/UITextMetrics.h"

#include <string>
#include <utility>

#include "engine/render/TextMeasure.h"
#include "engine/core/Utf8.h"

namespace qv {
namespace {
UITextMetrics::AdvanceFunction& CurrentFunction() {
    static UITextMetrics::AdvanceFunction function;
    return function;
}
int version = 0;
}  // namespace

float UITextMetrics::Advance(char32_t codePoint, float fontSize, std::string_view font) {
    if (codePoint == U'\n') return 0.0f;
    const auto& function = CurrentFunction();
    if (function) return function(codePoint, fontSize, font);
    std::string glyph;
    utf8::Append(glyph, codePoint);
    TextStyle style;
    style.fontSize = fontSize;
    return TextMeasure::Measure(glyph, style).x;
}

void UITextMetrics::SetAdvanceFunction(AdvanceFunction function) {
    CurrentFunction() = std::move(function);
    ++version;
}

int UITextMetrics::Version() {
    // Without an advance function of its own the toolkit measures through the
    // render layer, so a new measurer there (a real font) also changes layouts.
    return version + TextMeasure::Version();
}

}  // namespace qv
