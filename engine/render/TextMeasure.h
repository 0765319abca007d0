#pragma once
// The size a text run takes when drawn, for layout (the UI toolkit sizes
// labels with it). A backend with real fonts installs its own measurer; until
// then, and headless, an estimate from the character count is used, so
// layout works the same everywhere apart from exact glyph widths.
#include <functional>
#include <string_view>

#include "engine/render/DrawList.h"

namespace qv {

class TextMeasure {
public:
    // Width and height in pixels of the laid-out block (wrapped at style.wrapWidth).
    using Measurer = std::function<Vector2(std::string_view utf8, const TextStyle& style)>;

    static Vector2 Measure(std::string_view utf8, const TextStyle& style);
    // An empty measurer restores the estimate. A backend keeps the one it
    // replaced (Current) and puts it back when it goes, so backends that come
    // and go in nested order leave the right one installed.
    static void SetMeasurer(Measurer measurer);
    // Moves on with every SetMeasurer, so text laid out with the old
    // measurer knows to lay itself out again.
    static int Version();
    static const Measurer& Current();
    // 0.55 em per character, 1.2 em per line.
    static Vector2 Estimate(std::string_view utf8, const TextStyle& style);
};

}  // namespace qv
