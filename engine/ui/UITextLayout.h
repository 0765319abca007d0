#pragma once
// Breaks coloured text into lines no wider than a limit. Lines break at
// spaces (the breaking space is dropped); a word wider than the limit on its
// own is broken between characters; "\n" always starts a new line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIMarkup.h"

namespace qv {

struct UITextRun {
    std::string text;  // UTF-8
    bool tinted = false;
    Color color;
    float x = 0;  // from the start of the line
    float width = 0;
};

struct UITextLine {
    std::vector<UITextRun> runs;
    float width = 0;  // without trailing spaces
    std::string Text() const;
};

struct UITextLayoutSettings {
    float fontSize = 16;
    std::string_view font;  // read during the call only
    float maxWidth = 0;  // 0: no wrapping
    int maxLines = 0;    // 0: no limit
};

namespace uitext {

std::vector<UITextLine> Layout(const std::vector<UITextSpan>& spans, const UITextLayoutSettings& settings);
// The same into `out`, writing over its lines and runs in place: no allocation
// once `out` has held text of this shape and length.
void LayoutInto(const std::vector<UITextSpan>& spans, const UITextLayoutSettings& settings,
                std::vector<UITextLine>& out);
// The width of unbroken text.
float Measure(std::string_view text, float fontSize, std::string_view font);

}  // namespace uitext
}  // namespace qv
