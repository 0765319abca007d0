#pragma once
// How wide a character is drawn, for breaking label text into lines. Unless
// an advance function is installed, the render layer's TextMeasure answers
// for each code point: headless that is its estimate (0.55 x the font size
// per code point), so layouts are the same on every machine, and a backend
// that installs real font metrics there serves labels too. Labels lay
// themselves out again when an advance function is installed (Version()
// moves on); a backend installs its measurer before the UI is built.
#include <functional>
#include <string_view>

namespace qv {

class UITextMetrics {
public:
    // Advance of one code point at a font size, for a font name ("" = default).
    using AdvanceFunction = std::function<float(char32_t codePoint, float fontSize, std::string_view font)>;

    static float Advance(char32_t codePoint, float fontSize, std::string_view font);
    // An empty function returns to TextMeasure.
    static void SetAdvanceFunction(AdvanceFunction function);
    static int Version();
};

}  // namespace qv
