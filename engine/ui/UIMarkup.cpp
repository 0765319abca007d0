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

std::vector<UITextSpan> Parse(std::string_view text) {
    std::vector<UITextSpan> spans;
    std::vector<Color> stack;  // pushed colours, innermost last
    UITextSpan current;
    auto startSpan = [&]() {
        if (!current.text.empty()) spans.push_back(current);
        current = {};
        current.tinted = !stack.empty();
        if (current.tinted) current.color = stack.back();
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
                startSpan();
                pos += length;
                continue;
            }
        }
        current.text += text[pos++];
    }
    if (!current.text.empty()) spans.push_back(current);
    // Tags that change nothing (a colour pushed twice, an empty stretch) leave
    // neighbours of one colour: merge them.
    std::vector<UITextSpan> merged;
    for (auto& span : spans) {
        if (!merged.empty() && merged.back().tinted == span.tinted &&
            (!span.tinted || merged.back().color == span.color)) {
            merged.back().text += span.text;
        } else {
            merged.push_back(std::move(span));
        }
    }
    return merged;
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
