/*
 * Encodes one code point at a time as UTF-8 and cuts text at code point boundaries, leaving the
 * decoding to the render layer.
 */
#include "engine/ui/UIUtf8.h"

namespace qv::utf8 {

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte takes the top bits, each later byte six more: 0xE9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string_view Prefix(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    // The walk also stops when the text runs out, so too large a count gives all of it.
    for (std::size_t i = 0; i < count && pos < text.size(); ++i) DecodeUtf8(text, pos);
    return text.substr(0, pos);
}

}  // namespace qv::utf8
