#pragma once
// Reading UTF-8 one code point at a time. Malformed bytes read as U+FFFD and
// advance by one byte, so broken text still shows (as replacement marks).
#include <cstddef>
#include <string_view>

namespace qv {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
std::size_t CountCodePoints(std::string_view text);

}  // namespace qv
