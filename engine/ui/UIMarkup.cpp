#include "engine/ui/UIMarkup.h"

#include <cmath>
#include <cstdio>

namespace qv::uimarkup {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(std::string_view digits, Color& out) {
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
        const int hi = HexDigit(digits[i * 2]), lo = HexDigit(digits[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

enum class TagKind { None, Push, Pop };

// Recognises a tag at text[pos] ('['); `length` is the tag's length.
TagKind ReadTag(std::string_view text, std::size_t pos, std::size_t& length, Color& color) {
    if (text.compare(pos, 3, "[-]") == 0) {
        length = 3;
        return TagKind::Pop;
    }
    for (std::size_t digits : {6u, 8u}) {
        if (pos + digits + 1 < text.size() && text[pos + digits + 1] == ']' &&
            ParseHexColor(text.substr(pos + 1, digits), color)) {
            length = digits + 2;
            return TagKind::Push;
        }
    }
    return TagKind::None;
}

}  // namespace

void ParseInto(std::string_view text, std::vector<UITextSpan>& out) {
    // Labels parse again whenever their text changes (a score every kill): the
    // spans already in `out` are written over in place so that their strings
    // keep their buffers, and the colour stack is kept between calls.
    static thread_local std::vector<Color> stack;  // pushed colours, innermost last
    stack.clear();
    std::size_t used = 0;
    UITextSpan* current = nullptr;  // the span the next character joins
    auto open = [&]() -> UITextSpan& {
        const bool tinted = !stack.empty();
        const Color color = tinted ? stack.back() : Color{};
        // Tags that change nothing (a colour pushed twice, an empty stretch)
        // must not split one colour in two: join the last span then.
        if (used > 0) {
            UITextSpan& last = out[used - 1];
            if (last.tinted == tinted && (!tinted || last.color == color)) return last;
        }
        if (used == out.size()) out.emplace_back();
        UITextSpan& span = out[used++];
        span.text.clear();
        span.tinted = tinted;
        span.color = color;
        return span;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == '[') {
            std::size_t length = 0;
            Color color;
            const TagKind kind = ReadTag(text, pos, length, color);
            if (kind != TagKind::None) {
                if (kind == TagKind::Push) {
                    stack.push_back(color);
                } else if (!stack.empty()) {
                    stack.pop_back();
                }
                current = nullptr;
                pos += length;
                continue;
            }
        }
        if (current == nullptr) current = &open();
        current->text += text[pos++];
    }
    out.resize(used);
}

std::vector<UITextSpan> Parse(std::string_view text) {
    std::vector<UITextSpan> spans;
    ParseInto(text, spans);
    return spans;
}

std::string Strip(std::string_view text) {
    std::string out;
    for (const auto& span : Parse(text)) out += span.text;
    return out;
}

std::string EncodeColor(Color color) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v < 0 ? 0 : (v > 1 ? 255 : v * 255))); };
    char buffer[16];
    if (byte(color.a) == 255) {
        std::snprintf(buffer, sizeof buffer, "[%02X%02X%02X]", byte(color.r), byte(color.g), byte(color.b));
    } else {
        std::snprintf(buffer, sizeof buffer, "[%02X%02X%02X%02X]", byte(color.r), byte(color.g),
                      byte(color.b), byte(color.a));
    }
    return buffer;
}

}  // namespace qv::uimarkup
