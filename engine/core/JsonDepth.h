#pragma once
// Outside JSON (settings files, automation commands, preference files, stored
// profiles) is checked for nesting depth before it is parsed: a document nested
// a million levels deep would otherwise exhaust the stack of whatever walks it
// recursively (printing, copying, comparing). The check is a linear scan that
// skips strings; it does not validate anything else.
#include <cstddef>
#include <string_view>

namespace qv {

// The deepest our own documents go is a handful of levels; this leaves room.
inline constexpr std::size_t MAX_JSON_DEPTH = 64;

// True when no array or object in the text is nested deeper than maxDepth.
bool JsonDepthWithin(std::string_view text, std::size_t maxDepth = MAX_JSON_DEPTH);

}  // namespace qv
