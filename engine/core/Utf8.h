#pragma once
// The engine's one UTF-8 helper: reading code points (malformed bytes read as
// U+FFFD and advance by one byte, so broken text still shows, as replacement
// marks), writing them, cutting text after a number of them, and checking
// that text is well-formed (stores refuse what is not).
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
std::size_t CountCodePoints(std::string_view text);

namespace utf8 {

void Append(std::string& out, char32_t codePoint);
// The first `count` code points of `text`.
std::string_view Prefix(std::string_view text, std::size_t count);
// No malformed sequence, overlong form, surrogate or value past U+10FFFF.
bool IsValid(std::string_view text);

}  // namespace utf8
}  // namespace qv
