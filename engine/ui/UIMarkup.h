#pragma once
// The inline colour markup of labels: "[RRGGBB]" or "[RRGGBBAA]" starts a
// coloured stretch, "[-]" returns to the colour before it (colours nest).
// Anything else in brackets, a tag with the wrong number of digits, a digit
// that is not hexadecimal or a tag without its closing bracket is ordinary
// text and is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

// A stretch of text in one colour. Untinted spans use the label's colour.
struct UITextSpan {
    std::string text;  // UTF-8, markup removed
    bool tinted = false;
    Color color;
    bool operator==(const UITextSpan&) const = default;
};

namespace uimarkup {

// Splits `text` into spans; neighbouring spans always differ in colour.
std::vector<UITextSpan> Parse(std::string_view text);
// The same into `out`, reusing its spans: no allocation once `out` has held
// text of this shape and length.
void ParseInto(std::string_view text, std::vector<UITextSpan>& out);
// The text without markup.
std::string Strip(std::string_view text);
// "[RRGGBB]" / "[RRGGBBAA]" for a colour (alpha written only when not 1).
std::string EncodeColor(Color color);

}  // namespace uimarkup
}  // namespace qv
